// Records of a Hudson message base and their byte layouts. One set of files
// in one directory holds up to 200 boards:
//
// msginfo.bbs (406 bytes)
//   [0..1] lowest message number  [2..3] highest  [4..5] total messages
//   [6..405] active messages per board, 200 words, board 1 first
// msgidx.bbs (3-byte records, record i describes header record i)
//   [0..1] message number, signed, -1 = deleted  [2] board
// msgtoidx.bbs (36-byte records): recipient, length-prefixed, up to 35;
//   "* Received *" once received, "* Deleted *" once deleted
// msghdr.bbs (187-byte records)
//   [0] number [2] reply to [4] next reply [6] times read [8] first text
//   block [10] block count [12] dest net [14] dest node [16] orig net
//   [18] orig node [20] dest zone (byte) [21] orig zone (byte) [22] cost
//   [24] message attributes [25] network attributes [26] board
//   [27] time "hh:mm" (6 bytes) [33] date "mm-dd-yy" (9 bytes)
//   [42] to (36) [78] from (36) [114] subject (73)
// msgtxt.bbs: 256-byte blocks, a length byte and up to 255 characters.
// lastread.bbs: 400 bytes per user, word b-1 = lastread number of board b.
//
// Strings are a length byte followed by the characters, the rest zero.
// All integers are little-endian words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hudson {

inline constexpr int kBoards = 200;
inline constexpr std::size_t kInfoSize = 406;
inline constexpr std::size_t kIndexSize = 3;
inline constexpr std::size_t kToIndexSize = 36;
inline constexpr std::size_t kHeaderSize = 187;
inline constexpr std::size_t kBlockSize = 256;
inline constexpr std::size_t kBlockText = 255;
inline constexpr std::size_t kLastreadSize = 400;
// Record numbers are signed words in other programs: at most 32767 records.
inline constexpr std::uint32_t kMaxRecords = 32767;
// Block numbers are words: the text file holds at most 65535 blocks.
inline constexpr std::uint32_t kMaxBlocks = 65535;
// Message numbers are signed words, -1 meaning deleted.
inline constexpr std::uint32_t kMaxNumber = 32767;
inline constexpr std::int16_t kDeletedNumber = -1;

inline constexpr std::string_view kReceived = "* Received *";
inline constexpr std::string_view kDeleted = "* Deleted *";

// True for a board number a base can hold (1-200).
constexpr bool validBoard(int board) { return board >= 1 && board <= kBoards; }

// msginfo.bbs.
struct InfoRecord {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  std::uint16_t total = 0;
  std::array<std::uint16_t, kBoards> active{};  // index board-1

  // False when in is shorter than kInfoSize.
  bool decode(std::span<const std::uint8_t> in);
  // REQUIRES: out.size() >= kInfoSize.
  void encode(std::span<std::uint8_t> out) const;
};

// One record of msgidx.bbs.
struct IndexRecord {
  std::int16_t number = 0;
  std::uint8_t board = 0;

  bool deleted() const { return number == kDeletedNumber; }
  // REQUIRES: in.size() >= kIndexSize.
  void decode(std::span<const std::uint8_t> in);
  // REQUIRES: out.size() >= kIndexSize.
  void encode(std::span<std::uint8_t> out) const;
};

// One record of msghdr.bbs. Strings hold the characters only, bounded by
// their fields on decoding and on encoding.
struct HeaderRecord {
  std::uint16_t number = 0;
  std::uint16_t replyTo = 0;
  std::uint16_t nextReply = 0;
  std::uint16_t timesRead = 0;
  std::uint16_t firstBlock = 0;
  std::uint16_t numBlocks = 0;
  std::uint16_t destNet = 0, destNode = 0, origNet = 0, origNode = 0;
  std::uint8_t destZone = 0, origZone = 0;
  std::uint16_t cost = 0;
  std::uint16_t attr = 0;  // message attributes low byte, network attributes high byte
  std::uint8_t board = 0;
  std::string time;     // "hh:mm", up to 5
  std::string date;     // "mm-dd-yy", up to 8
  std::string to;       // up to 35
  std::string from;     // up to 35
  std::string subject;  // up to 72

  // REQUIRES: in.size() >= kHeaderSize.
  void decode(std::span<const std::uint8_t> in);
  // Writes all kHeaderSize bytes; REQUIRES: out.size() >= kHeaderSize.
  void encode(std::span<std::uint8_t> out) const;
};

// Reads a length-prefixed string of a field of `width` bytes (length byte
// included); a length past the field is cut to it.
std::string getPString(std::span<const std::uint8_t> field);
// Writes a length-prefixed string into the whole field, the rest zero; the
// text is cut to the field.
void putPString(std::span<std::uint8_t> field, std::string_view text);

// Word bits of the attribute word that are not message flags of the record
// but the tosser's export marks: unmoved netmail, netmail, unmoved echomail.
inline constexpr std::uint16_t kAttrDeleted = 0x0001;
inline constexpr std::uint16_t kAttrUnmovedNet = 0x0002;
inline constexpr std::uint16_t kAttrNetmail = 0x0004;
inline constexpr std::uint16_t kAttrReceived = 0x0010;
inline constexpr std::uint16_t kAttrUnmovedEcho = 0x0020;
inline constexpr std::uint16_t kAttrLocal = 0x0040;
inline constexpr std::uint16_t kAttrSent = 0x0200;
inline constexpr std::uint16_t kExportBits = kAttrUnmovedNet | kAttrNetmail | kAttrUnmovedEcho;

// Record attribute bits of an attribute word; UNS derived for the area kind.
std::uint32_t attrFromWord(std::uint16_t word, int areaKind);
// Attribute word of record bits, export bits not included.
std::uint16_t wordFromAttr(std::uint32_t attr);
// Export bits a new message gets in an area of this kind.
std::uint16_t newExportBits(std::uint32_t attr, int areaKind);

}  // namespace hudson
