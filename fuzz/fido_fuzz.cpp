// Arbitrary bytes as a *.MSG file for the reader, and as text lines for the
// control-line parser and the subject rules. Nothing may crash, hang or
// write past a field.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/fido/fido.h"
#include "editor/msgbase/subject.h"
#include "editor/msgbase/textlines.h"
#include "fuzz/fuzz_support.h"

namespace {

// Each fixed-size field must keep a terminating zero inside its array, and strnlen reaching sizeof
// means it was filled completely.
void checkFields(const MsgRecord& r) {
  if (::strnlen(r.from, sizeof r.from) >= sizeof r.from) ::abort();
  if (::strnlen(r.subject, sizeof r.subject) >= sizeof r.subject) ::abort();
  if (::strnlen(r.msgId, sizeof r.msgId) >= sizeof r.msgId) ::abort();
  if (::strnlen(r.charset, sizeof r.charset) >= sizeof r.charset) ::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& dir = fuzz::scratchDir("kvfidofuzz");
  fuzz::writeFile(dir + "/2.msg", data, size);
  // The base reads the scratch directory, where the input was just written as 2.msg.
  MsgBaseFido base(dir, "lastread", 0);
  if (base.open()) {
    for (std::int32_t pos = 1; pos <= base.msgCount(); ++pos) {
      if (!base.selectMsg(pos)) continue;
      // Each position is read with the key flag, then the text flag, and only a successful text
      // read reaches the parsers.
      base.readMsg(readflag::kKey);
      if (base.readMsg(readflag::kText)) {
        // All four parse modes run on the same body before the fields are checked.
        for (int mode = 1; mode <= 4; ++mode) parseControlLines(base.record, base.record.bodyLines.head(), mode);
        checkFields(base.record);
        headerAttrText(base.record.attr);
        headerDateText(base.record.written);
      }
      base.releaseMsg();
    }
    base.close();
  }

  // The same bytes as lines of text.
  LineList lines = textToLines(std::span(data, size));
  MsgRecord rec;
  // The first byte picks mode 1 to 4, e.g. byte 6 gives 1 + 6 % 4 = 3, and empty input uses 1.
  const int mode = size ? 1 + data[0] % 4 : 1;
  parseControlLines(rec, lines.head(), mode);
  checkFields(rec);
  parseControlLine(rec, bytes, mode);
  checkFields(rec);
  const ParsedSubject p = parseReplyPrefix(bytes);
  // The parsed rest must lie inside the input string.
  if (p.rest.data() < bytes.data() || p.rest.data() + p.rest.size() > bytes.data() + bytes.size()) ::abort();
  replySubject(bytes, true);
  stripReplyPrefix(bytes);
  attrFromText(bytes);
  return 0;
}
