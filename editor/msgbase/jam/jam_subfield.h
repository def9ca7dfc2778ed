// JAM subfield: the variable part of a message header, stored directly
// after the 76 fixed bytes in ".jhr". Each subfield is
//
//   offset width field
//   0      2     identifier (see JamSubfieldId)
//   2      2     second identifier, written as 0
//   4      4     data length n
//   8      n     data, without terminator
//
// and the header's `subfieldLen` is the sum of (8 + n) over its subfields.
// Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Identifiers of the published layout that this program reads or writes.
namespace JamSubfieldId {
inline constexpr std::uint16_t kOAddress = 0;
inline constexpr std::uint16_t kDAddress = 1;
inline constexpr std::uint16_t kSenderName = 2;
inline constexpr std::uint16_t kReceiverName = 3;
inline constexpr std::uint16_t kMsgId = 4;
inline constexpr std::uint16_t kReplyId = 5;
inline constexpr std::uint16_t kSubject = 6;
inline constexpr std::uint16_t kPid = 7;
inline constexpr std::uint16_t kTrace = 8;
inline constexpr std::uint16_t kEnclFile = 9;
inline constexpr std::uint16_t kEnclFileWAlias = 10;
inline constexpr std::uint16_t kEnclFreq = 11;
inline constexpr std::uint16_t kEnclFileWc = 12;
inline constexpr std::uint16_t kEnclIndFile = 13;
inline constexpr std::uint16_t kEmbinDat = 1000;
inline constexpr std::uint16_t kFtsKludge = 2000;
inline constexpr std::uint16_t kSeenBy2D = 2001;
inline constexpr std::uint16_t kPath2D = 2002;
inline constexpr std::uint16_t kFlags = 2003;
inline constexpr std::uint16_t kTzUtcInfo = 2004;
}  // namespace JamSubfieldId

struct JamSubfieldHeader {
  static constexpr std::size_t kSize = 8;

  std::uint16_t id = 0;
  std::uint16_t id2 = 0;
  std::uint32_t length = 0;

  // Fills `out` from `in`; false when `in` is shorter than kSize.
  static bool decode(std::span<const std::uint8_t> in, JamSubfieldHeader& out);
  // Writes kSize bytes. REQUIRES: out.size() >= kSize.
  void encode(std::span<std::uint8_t> out) const;
};

// One subfield of a block in memory; `data` points into the block.
struct JamSubfield {
  std::uint16_t id = 0;
  std::span<const std::uint8_t> data;

  std::string_view text() const {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
  }
};

// Walks the subfields of one header's subfield block.
class JamSubfieldReader {
 public:
  enum class Step { kField, kEnd, kDamaged };

  // REQUIRES: `block` outlives the reader.
  explicit JamSubfieldReader(std::span<const std::uint8_t> block) : block_(block) {}

  // Yields the next subfield. kEnd when the block is used up exactly;
  // kDamaged when a subfield header or its data runs past the block's end
  // (the reader then stays damaged).
  Step next(JamSubfield& out);

 private:
  std::span<const std::uint8_t> block_;
  std::size_t pos_ = 0;
  bool damaged_ = false;
};

// Appends one subfield (header and data) to `block`.
void appendJamSubfield(std::vector<std::uint8_t>& block, std::uint16_t id,
                       std::string_view data);
