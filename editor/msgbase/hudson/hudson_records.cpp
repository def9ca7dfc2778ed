// Hudson record codecs and the attribute mapping.
#include "editor/msgbase/hudson/hudson_records.h"

#include <algorithm>

#include "common/le.h"
#include "editor/msgbase/msgbase.h"

namespace hudson {

// The word for board b sits at byte 6+2(b-1), so board 200 ends at byte 405.
bool InfoRecord::decode(std::span<const std::uint8_t> in) {
  if (in.size() < kInfoSize) return false;
  low = le::get16(in.data());
  high = le::get16(in.data() + 2);
  total = le::get16(in.data() + 4);
  for (int b = 0; b < kBoards; ++b) active[std::size_t(b)] = le::get16(in.data() + 6 + 2 * b);
  return true;
}

// Nothing checks the size here, so the caller must pass at least 406 bytes.
void InfoRecord::encode(std::span<std::uint8_t> out) const {
  le::put16(out.data(), low);
  le::put16(out.data() + 2, high);
  le::put16(out.data() + 4, total);
  for (int b = 0; b < kBoards; ++b) le::put16(out.data() + 6 + 2 * b, active[std::size_t(b)]);
}

// The number is read as signed, so 0xFFFF becomes -1, which deleted() tests for.
void IndexRecord::decode(std::span<const std::uint8_t> in) {
  number = le::gets16(in.data());
  board = in[2];
}

void IndexRecord::encode(std::span<std::uint8_t> out) const {
  // The cast turns -1 back into the bytes FF FF.
  le::put16(out.data(), static_cast<std::uint16_t>(number));
  out[2] = board;
}

// The length byte is cut to the field: a 6-byte field whose length byte is 9 yields 5 characters.
// An empty field yields an empty string.
std::string getPString(std::span<const std::uint8_t> field) {
  if (field.empty()) return {};
  const std::size_t n = std::min<std::size_t>(field[0], field.size() - 1);
  return std::string(reinterpret_cast<const char*>(field.data() + 1), n);
}

// The whole field is zeroed first, so text left over from a longer earlier value never remains. 40
// characters put into a 36-byte field store length 35.
void putPString(std::span<std::uint8_t> field, std::string_view text) {
  if (field.empty()) return;
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  const std::size_t n = std::min(text.size(), field.size() - 1);
  field[0] = static_cast<std::uint8_t>(n);
  std::copy_n(text.begin(), n, field.begin() + 1);
}

// The network attribute byte at 25 is not read separately; it arrives as the high byte of the word
// at 24.
void HeaderRecord::decode(std::span<const std::uint8_t> in) {
  const std::uint8_t* p = in.data();
  number = le::get16(p);
  replyTo = le::get16(p + 2);
  nextReply = le::get16(p + 4);
  timesRead = le::get16(p + 6);
  firstBlock = le::get16(p + 8);
  numBlocks = le::get16(p + 10);
  destNet = le::get16(p + 12);
  destNode = le::get16(p + 14);
  origNet = le::get16(p + 16);
  origNode = le::get16(p + 18);
  destZone = p[20];
  origZone = p[21];
  cost = le::get16(p + 22);
  attr = le::get16(p + 24);
  board = p[26];
  time = getPString(in.subspan(27, 6));
  date = getPString(in.subspan(33, 9));
  to = getPString(in.subspan(42, 36));
  from = getPString(in.subspan(78, 36));
  subject = getPString(in.subspan(114, 73));
}

void HeaderRecord::encode(std::span<std::uint8_t> out) const {
  // The zero fill leaves the bytes after each string's length zero, as the file layout requires.
  std::fill_n(out.begin(), kHeaderSize, std::uint8_t{0});
  std::uint8_t* p = out.data();
  le::put16(p, number);
  le::put16(p + 2, replyTo);
  le::put16(p + 4, nextReply);
  le::put16(p + 6, timesRead);
  le::put16(p + 8, firstBlock);
  le::put16(p + 10, numBlocks);
  le::put16(p + 12, destNet);
  le::put16(p + 14, destNode);
  le::put16(p + 16, origNet);
  le::put16(p + 18, origNode);
  p[20] = destZone;
  p[21] = origZone;
  le::put16(p + 22, cost);
  le::put16(p + 24, attr);
  p[26] = board;
  putPString(out.subspan(27, 6), time);
  putPString(out.subspan(33, 9), date);
  putPString(out.subspan(42, 36), to);
  putPString(out.subspan(78, 36), from);
  putPString(out.subspan(114, 73), subject);
}

namespace {

// Word bits that map one to one onto record bits.
struct BitPair {
  std::uint16_t word;
  std::uint32_t rec;
};
// Word bits 0x0002, 0x0004 and 0x0020 are absent from this table. They are kExportBits, which are
// handled on their own, so they never map to record flags.
constexpr BitPair kBits[] = {
    {0x0001, attr::kDel}, {0x0008, attr::kPvt}, {0x0010, attr::kRcv}, {0x0040, attr::kLoc},
    {0x0080, attr::kHld}, {0x0100, attr::kKs},  {0x0200, attr::kSnt}, {0x0400, attr::kFil},
    {0x0800, attr::kCra}, {0x1000, attr::kRrq}, {0x2000, attr::kArq}, {0x4000, attr::kRrc},
    {0x8000, attr::kFrq},
};

// Local, neither sent nor received: a message still waiting for export.
bool waitingLocal(std::uint32_t rec) {
  return (rec & attr::kLoc) && !(rec & (attr::kSnt | attr::kRcv));
}

}  // namespace

// UNS is set only for a local message that is neither sent, received nor deleted, and that carries
// the export mark of its area kind. In an echo area, 0x0060 gives LOC and UNS, while 0x0260 (also
// sent) gives no UNS.
std::uint32_t attrFromWord(std::uint16_t word, int areaKind) {
  std::uint32_t rec = 0;
  for (const BitPair& b : kBits)
    if (word & b.word) rec |= b.rec;
  if (waitingLocal(rec) && !(rec & attr::kDel)) {
    const bool echo = areaKind == areakind::kEcho && (word & kAttrUnmovedEcho);
    const bool net = areaKind == areakind::kNet && (word & kAttrNetmail) && (word & kAttrUnmovedNet);
    if (echo || net) rec |= attr::kUns;
  }
  return rec;
}

// UNS has no word bit, so it is dropped here; callers add the export bits separately.
std::uint16_t wordFromAttr(std::uint32_t rec) {
  std::uint16_t word = 0;
  for (const BitPair& b : kBits)
    if (rec & b.rec) word = static_cast<std::uint16_t>(word | b.word);
  return word;
}

// A waiting local message gets 0x0020 in an echo area and 0x0006 in a net area. Any other message,
// or any other kind of area, gets 0.
std::uint16_t newExportBits(std::uint32_t rec, int areaKind) {
  if (!waitingLocal(rec)) return 0;
  if (areaKind == areakind::kEcho) return kAttrUnmovedEcho;
  if (areaKind == areakind::kNet) return kAttrUnmovedNet | kAttrNetmail;
  return 0;
}

}  // namespace hudson
