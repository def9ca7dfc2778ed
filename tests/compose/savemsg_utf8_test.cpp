// Saving in an area whose write charset is UTF-8: what every format stores
// (names and subject cut at a character boundary within their bytes), what
// kvmsg shows of it, and a reply that reads back the characters it quoted.
#include <gtest/gtest.h>

#include <string>

#include "common/codepage.h"
#include "editor/compose/readtext.h"
#include "editor/compose/savemsg.h"
#include "editor/config/charmaps.h"
#include "tests/compose/reader_support.h"
#include "tests/e2e/process_run.h"
#include "tests/msgbase/testutil.h"

namespace {

class CodePageScope {
 public:
  explicit CodePageScope(CodePage page) : old_(displayCodePage()) { setDisplayCodePage(page); }
  ~CodePageScope() { setDisplayCodePage(old_); }

 private:
  CodePage old_;
};

struct Format {
  int format;
  const char* name;
};
constexpr Format kFormats[] = {{baseformat::kFido, "msg"},
                               {baseformat::kHudson, "hudson"},
                               {baseformat::kJam, "jam"},
                               {baseformat::kSquish, "squish"}};

TEST(SaveUtf8, StoredInUtf8AndReadBackInEveryFormat) {
  CodePageScope scope(CodePage::k866);
  // "Привет" in CP866.
  const std::string privet = "\x8F\xE0\xA8\xA2\xA5\xE2";
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    kvtest::TempDir tmp;
    MsgBaseOptions options;
    options.notify.jamNotifyDir = tmp.path();
    options.notify.squishNotifyFile = tmp.file("echotoss.log");
    options.hudsonSysDir = tmp.path();
    AfterWriteSetup after;
    std::uint8_t bits = 0;
    after.options = &options;
    after.exitBits = &bits;
    const std::string path = f.format == baseformat::kHudson ? tmp.path() : tmp.file("area");
    const AreaRecord area = readertest::makeArea("RU.TEST", path, f.format, areakind::kEcho);
    readertest::fill(area, options, {readertest::Msg{}});
    auto base = readertest::openArea(area, options);
    ASSERT_TRUE(base);

    ComposedMessage m;
    // 34 bytes of name, then a letter of two bytes in UTF-8: it does not fit.
    m.fromName = std::string(33, 'a') + " \x88";
    setparsedaddress(m.from, "2:5020/49.1", aka{});
    m.toName = "\x88\xA2\xA0\xAD \xF0\xAB\xAA\xA8\xAD";  // Иван Ёлкин
    m.subject = privet + " \xC4\xC4 \xFC" "5";
    m.origin = "Moscow";
    m.written.tm_year = 126;
    m.written.tm_mon = 11;
    m.written.tm_mday = 16;
    SaveOptions so;
    so.control.areaKind = areakind::kEcho;
    so.writeCharset = "UTF-8";
    so.after = &after;
    LineList body;
    body.append(privet + ", \xA2\xE1\xA5\xAC!\n");
    const SaveResult saved = saveComposed(*base, area, m, std::move(body), so);
    ASSERT_TRUE(saved.written);

    ASSERT_TRUE(base->selectMsg(2));
    ASSERT_TRUE(base->readMsg(readflag::kChain | readflag::kText));
    MsgRecord& r = base->record;
    EXPECT_EQ(fieldView(r.from), std::string(33, 'a') + " ");
    EXPECT_EQ(fieldView(r.to), "Иван Ёлкин");
    EXPECT_EQ(fieldView(r.subject), "Привет ── №5");
    std::string all;
    for (const LineList* lines : {&r.controlLines, &r.bodyLines})
      for (const LINE* l = lines->head(); l; l = l->next) all += l->text;
    EXPECT_NE(all.find("\x01" "CHRS: UTF-8 4"), std::string::npos) << all;
    EXPECT_NE(all.find("Привет, всем!"), std::string::npos) << all;
    EXPECT_NE(all.find("Moscow"), std::string::npos) << all;

    // Read back for a reply: the same CP866 bytes the message was written in.
    MsgRecord copy;
    setField(copy.to, fieldView(r.to));
    setField(copy.charset, fieldView(r.charset));  // JAM and Squish keep the CHRS line apart
    copy.bodyLines = std::move(r.bodyLines);
    ReadTextRules rules;
    rules.kind = areakind::kEcho;
    const ReadText shown = processText(copy, rules);
    EXPECT_EQ(fieldView(copy.to), "\x88\xA2\xA0\xAD \xF0\xAB\xAA\xA8\xAD");
    std::string text;
    for (const LINE* l = shown.text.head(); l; l = l->next) text += l->text;
    EXPECT_NE(text.find(privet + ", \xA2\xE1\xA5\xAC!\n"), std::string::npos) << text;
    base->releaseMsg();

    if (f.format == baseformat::kFido) {
      e2e::ProcessSetup setup;
      setup.scratch = tmp.path();
      const e2e::ProcessResult shownJson =
          e2e::runProcess(std::string(KORVANE_BIN_DIR) + "/kvmsg", {"show", "--json", "msg:" + path, "2"}, setup);
      ASSERT_EQ(shownJson.exitCode, 0) << shownJson.err;
      // kvmsg shows stored bytes; the UTF-8 of "И" is D0 98.
      EXPECT_NE(shownJson.out.find("\"to\":\"\\u00d0\\u0098"), std::string::npos) << shownJson.out;
      EXPECT_NE(shownJson.out.find("CHRS: UTF-8 4"), std::string::npos) << shownJson.out;
    }
  }
}

}  // namespace
