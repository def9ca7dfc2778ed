// MsgBaseJam: reading a message — header, reply links, subfields and text.
#include <algorithm>
#include <array>

#include "common/addrmisc.h"
#include "editor/msgbase/jam/jam.h"
#include "editor/msgbase/jam/jam_attr.h"
#include "editor/msgbase/jam/jam_date.h"
#include "editor/msgbase/jam/jam_kludge.h"
#include "editor/msgbase/jam/jam_subfield.h"
#include "editor/msgbase/textlines.h"

namespace {

constexpr int kMaxChain = 63;          // reply entries the chain may fill
constexpr std::size_t kTextChunk = 2048;
constexpr std::size_t kHeadRead = 1024;  // subfield bytes read in one go

// The first `n` bytes of a subfield as text, ending at a NUL.
std::string_view head(const JamSubfield& f, std::size_t n) {
  std::string_view t = f.text().substr(0, std::min(n, f.data.size()));
  return t.substr(0, t.find('\0'));
}

}  // namespace

bool MsgBaseJam::readMsg(int flags) {
  if (!isOpen_) return fail(msgerr::kRead);
  if (currentNumber_ == 0) return fail(msgerr::kRange);
  JamIndexRecord idx;
  if (!readIndex(currentNumber_, idx)) return false;
  if (flags == readflag::kKey) {
    record.toKey = idx.nameCrc;
    return true;
  }
  // The header and, mostly, its subfields in one read.
  std::vector<std::uint8_t> head(JamMsgHeader::kSize + kHeadRead);
  const std::ptrdiff_t got = jhr_.readAt(idx.hdrOffset, head);
  JamMsgHeader hdr;
  if (got < 0 || !JamMsgHeader::decode(std::span(head).first(static_cast<std::size_t>(got)), hdr))
    return fail(msgerr::kRead);
  head.resize(static_cast<std::size_t>(got));
  record.reset();
  record.replyTo = hdr.replyTo;
  record.msgIdCrc = hdr.msgIdCrc;
  record.replyCrc = hdr.replyCrc;
  readReplyEntries(hdr, (flags & readflag::kChain) != 0);
  if (flags == readflag::kChain) return true;

  const bool wantText = (flags & readflag::kText) != 0 && !readsHeaderOnly(flags);
  std::vector<std::string> before, after;
  if (!readSubfields(idx.hdrOffset, hdr, std::span(head).subspan(JamMsgHeader::kSize),
                     (flags & readflag::kText) != 0, before, after))
    return false;

  record.written = jam::timeToTm(hdr.dateWritten);
  const std::uint32_t arrived = hdr.dateReceived ? hdr.dateReceived : hdr.dateProcessed;
  if (arrived) {
    record.arrived = jam::timeToTm(arrived);
    record.arrivedValid = 1;
  }
  record.timesRead = static_cast<std::uint16_t>(std::min<std::uint32_t>(hdr.timesRead, UINT16_MAX));
  record.number = currentNumber_;
  record.position = current;
  record.attr = jam::attrToRecord(hdr.attribute);
  if (!wantText) return true;
  return readText(hdr, before, after);
}

// Reply entries: the first reply, with followChain the next replies of the
// replies one after another, then the message's own next reply (a sibling)
// in the entry after them, named by nextReplyIndex. The chain stops at a 0,
// at a message that cannot be read and after kMaxChain entries, so a loop
// of links cannot hang.
void MsgBaseJam::readReplyEntries(const JamMsgHeader& hdr, bool followChain) {
  int n = 0;
  if (hdr.reply1st != 0) record.replies[n++] = hdr.reply1st;
  if (followChain) {
    const int saved = lastError;
    std::uint32_t at = hdr.reply1st;
    while (at != 0 && n < kMaxChain) {
      JamIndexRecord idx;
      JamMsgHeader reply;
      if (!readIndex(at, idx) || !readHeader(idx.hdrOffset, reply) || reply.replyNext == 0) break;
      record.replies[n++] = at = reply.replyNext;
    }
    lastError = saved;
  }
  if (hdr.replyNext != 0) {
    record.replies[n] = hdr.replyNext;
    record.nextReplyIndex = n + 1;
  }
}

// Reads the subfield block whole (bounded by the header's subfield length
// and the end of the file): addresses, names and subject go into the record;
// with wantLines the control subfields become lines before and after the
// text. Code 2 when the block runs past the file or a subfield past the
// block. Most blocks arrive with the header's own read: `read` holds the
// bytes that followed the header there.
bool MsgBaseJam::readSubfields(std::uint32_t offset, const JamMsgHeader& hdr,
                               std::span<const std::uint8_t> read, bool wantLines,
                               std::vector<std::string>& before, std::vector<std::string>& after) {
  const std::int64_t start = std::int64_t{offset} + JamMsgHeader::kSize;
  std::vector<std::uint8_t> block;
  if (hdr.subfieldLen <= read.size()) {
    block.assign(read.begin(), read.begin() + hdr.subfieldLen);
  } else {
    const std::int64_t size = jhr_.size();
    if (size < 0 || std::int64_t{hdr.subfieldLen} > size - start) return fail(msgerr::kRead);
    block.resize(hdr.subfieldLen);
    if (!jhr_.readExactAt(start, block)) return fail(msgerr::kRead);
  }

  namespace sf = JamSubfieldId;
  JamSubfieldReader reader(block);
  JamSubfield f;
  std::string line;
  JamSubfieldReader::Step step;
  while ((step = reader.next(f)) == JamSubfieldReader::Step::kField) {
    switch (f.id) {
      case sf::kOAddress: setaddress(record.orig, head(f, 100)); break;
      case sf::kDAddress: setaddress(record.dest, head(f, 100)); break;
      case sf::kSenderName: setField(record.from, head(f, 35)); break;
      case sf::kReceiverName: setField(record.to, head(f, 35)); break;
      case sf::kSubject: setField(record.subject, head(f, 71)); break;
      default:
        if (!wantLines) break;
        if (jam::subfieldLine(f.id, f.text(), line) == jam::LinePlace::kAfterText)
          after.push_back(line);
        else
          before.push_back(line);
    }
  }
  return step == JamSubfieldReader::Step::kEnd || fail(msgerr::kRead);
}

// The body: lines of the control subfields that go before the text, the
// text from ".jdt" in chunks, then the lines that go after it. Code 2 when
// the text reaches past the end of ".jdt".
bool MsgBaseJam::readText(const JamMsgHeader& hdr, const std::vector<std::string>& before,
                          const std::vector<std::string>& after) {
  // A text that reaches past the end of ".jdt" fails at its first short read.
  LineList lines;
  LINE* tail = nullptr;
  const auto add = [&](std::string text) {
    tail = tail ? tail->insert(std::move(text)) : lines.append(std::move(text));
  };
  for (const std::string& l : before) add(l);
  if (hdr.txtLen > 0 || (before.empty() && after.empty())) {
    LineBuilder builder;
    std::array<std::uint8_t, kTextChunk> chunk{};
    for (std::uint32_t done = 0; done < hdr.txtLen;) {
      const std::uint32_t n = std::min<std::uint32_t>(kTextChunk, hdr.txtLen - done);
      const auto part = std::span(chunk).first(n);
      if (!jdt_.readExactAt(std::int64_t{hdr.txtOffset} + done, part)) return fail(msgerr::kRead);
      builder.feed(part);
      done += n;
    }
    LINE* text = builder.finish(lines.head()).release();  // the subfields may name the charset
    if (tail) {
      tail->next = text;
      text->prev = tail;
    } else {
      lines.reset(text);
    }
    tail = text;
    while (tail->next) tail = tail->next;
  }
  for (const std::string& l : after) add(l);
  record.bodyLines = std::move(lines);
  record.textLength = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{hdr.txtLen} + hdr.subfieldLen, INT32_MAX));
  return true;
}
