// MsgBaseHudson: reading a message into the record.
#include <algorithm>
#include <array>

#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/textlines.h"

using namespace hudson;

namespace {

// Blocks read at once.
constexpr std::size_t kChunkBlocks = 8;

// Key of a recipient that matches no name: name keys keep only 31 bits.
constexpr std::uint32_t kNoNameKey = 0xFFFFFFFFu;

// The number in two characters of a date or time text, as atoi reads it:
// a leading blank skipped, then digits up to the first other character.
int twoDigits(const std::string& s, std::size_t at) {
  int v = 0;
  std::size_t i = at;
  const std::size_t end = std::min(s.size(), at + 2);
  if (i < end && s[i] == ' ') ++i;
  for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

int MsgBaseHudson::readHeader(std::uint32_t rec, HeaderRecord& out) {
  std::array<std::uint8_t, kHeaderSize> buf{};
  if (!hdrFile_.readAt(std::uint64_t(rec) * kHeaderSize, buf)) return msgerr::kRead;
  out.decode(buf);
  return 0;
}

void MsgBaseHudson::headerToRecord(const HeaderRecord& h) {
  MsgRecord& r = record;
  setField(r.from, h.from);
  setField(r.to, h.to);
  setField(r.subject, h.subject);
  r.number = h.number;
  r.replyTo = h.replyTo;
  r.replies[0] = h.nextReply;
  r.timesRead = h.timesRead;
  r.cost = h.cost;
  r.orig.this_aka = {std::int16_t(h.origZone), static_cast<std::int16_t>(h.origNet),
                     static_cast<std::int16_t>(h.origNode), 0};
  r.dest.this_aka = {std::int16_t(h.destZone), static_cast<std::int16_t>(h.destNet),
                     static_cast<std::int16_t>(h.destNode), 0};
  r.written.tm_hour = twoDigits(h.time, 0);
  r.written.tm_min = twoDigits(h.time, 3);
  // A damaged month must not index past the month names of the screens.
  r.written.tm_mon = std::clamp(twoDigits(h.date, 0) - 1, 0, 11);
  r.written.tm_mday = twoDigits(h.date, 3);
  r.written.tm_year = twoDigits(h.date, 6);
  r.written.tm_sec = 0;
  r.arrivedValid = 0;
  r.attr = attrFromWord(h.attr, areaKind);
  r.position = current;
}

int MsgBaseHudson::readText(const HeaderRecord& h) {
  LineBuilder builder;
  std::int32_t length = 0;
  std::array<std::uint8_t, kChunkBlocks * kBlockSize> chunk{};
  for (std::uint32_t done = 0; done < h.numBlocks;) {
    const std::uint32_t n = std::min<std::uint32_t>(kChunkBlocks, h.numBlocks - done);
    std::span<std::uint8_t> part(chunk.data(), n * kBlockSize);
    if (!txtFile_.readAt((std::uint64_t(h.firstBlock) + done) * kBlockSize, part)) return msgerr::kRead;
    for (std::uint32_t b = 0; b < n; ++b) {
      const std::span<const std::uint8_t> block = part.subspan(b * kBlockSize, kBlockSize);
      length += block[0];
      builder.feed(block.subspan(1, block[0]));
    }
    done += n;
  }
  record.bodyLines = builder.finish();
  record.textLength = length;
  return 0;
}

bool MsgBaseHudson::readMsg(int flags) {
  if (!hdrFile_.isOpen()) return fail(msgerr::kRead);
  if (current < 1 || current > msgCount()) return fail(msgerr::kRange);
  const Pair p = table_[std::size_t(current) - 1];
  if (flags == readflag::kKey) {
    // Without the to-index (or its record) the key matches nobody.
    std::array<std::uint8_t, kToIndexSize> buf{};
    record.toKey = kNoNameKey;
    if (toFile_.isOpen() && toFile_.readAt(std::uint64_t(p.record) * kToIndexSize, buf))
      record.toKey = nameHash(getPString(buf));
    return true;
  }
  HeaderRecord h;
  if (int rc = readHeader(p.record, h)) return fail(rc);
  record.reset();
  headerToRecord(h);
  if (readsHeaderOnly(flags)) return true;
  if (int rc = readText(h)) {
    record.bodyLines.reset();
    return fail(rc);
  }
  return true;
}
