/*
 * Converts the fixed-layout records of the charset map files. decode and encodeTo handle one
 * 288-byte record, the header helpers check and write the 12-byte file header, and parseMapFile
 * checks the header and then walks the file record by record. Names pass through unpadName on
 * reading and putName on writing, so a round trip keeps at most 8 characters and drops trailing
 * blanks.
 */
#include "editor/config/charmap_file.h"

#include <algorithm>

#include "common/le.h"

namespace cmf = charmapfile;

std::string unpadName(std::span<const std::uint8_t> field) {
  std::string name;
  for (const std::uint8_t c : field) {
    // A NUL ends the name even when other bytes follow it inside the field.
    if (c == 0) break;
    name.push_back(static_cast<char>(c));
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool CharMap::decode(std::span<const std::uint8_t> in, CharMap& out) {
  if (in.size() < cmf::kRecordSize) return false;
  out.level = le::get16(in.data() + cmf::kLevelOffset);
  out.source = unpadName(in.subspan(cmf::kSourceOffset, cmf::kNameSize));
  out.target = unpadName(in.subspan(cmf::kTargetOffset, cmf::kNameSize));
  // Copies all 256 entry bytes at offsets 32 to 287, which the size check above guarantees are
  // present.
  std::copy_n(in.data() + cmf::kEntriesOffset, out.entries.size(), out.entries.begin());
  return true;
}

namespace {

void putName(std::uint8_t* field, std::string_view name) {
  // Always writes exactly 8 bytes: "LATIN-1" gives seven characters and one NUL, and a longer name
  // is cut at 8.
  for (std::size_t i = 0; i < cmf::kNameSize; ++i)
    field[i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
}

}  // namespace

void CharMap::encodeTo(std::vector<std::uint8_t>& out) const {
  const std::size_t at = out.size();
  // Zero fill leaves the uninterpreted bytes 0-5 and 8-15 as zeros.
  out.resize(at + cmf::kRecordSize, 0);
  std::uint8_t* rec = out.data() + at;
  le::put16(rec + cmf::kLevelOffset, level);
  putName(rec + cmf::kSourceOffset, source);
  putName(rec + cmf::kTargetOffset, target);
  std::copy(entries.begin(), entries.end(), rec + cmf::kEntriesOffset);
}

bool mapHeaderValid(std::span<const std::uint8_t> header) {
  if (header.size() < cmf::kHeaderSize) return false;
  // Only the five bytes of "IBMPC" at offset 4 are compared, so anything in the three bytes after
  // them still passes.
  return std::equal(cmf::kLocalCharset.begin(), cmf::kLocalCharset.end(), header.data() + 4);
}

void encodeMapHeader(std::vector<std::uint8_t>& out) {
  const std::size_t at = out.size();
  out.resize(at + cmf::kHeaderSize, 0);
  putName(out.data() + at + 4, cmf::kLocalCharset);
}

bool parseMapFile(std::span<const std::uint8_t> file, std::vector<CharMap>& level1,
                  std::vector<CharMap>& level2) {
  if (!mapHeaderValid(file)) return false;
  // The subtraction cannot wrap: at starts at 12, which mapHeaderValid confirmed, and grows only
  // while a whole record remains. A trailing piece under 288 bytes ends the loop.
  for (std::size_t at = cmf::kHeaderSize; file.size() - at >= cmf::kRecordSize;
       at += cmf::kRecordSize) {
    CharMap map;
    // The loop condition guarantees 288 bytes here, so decode's result needs no check.
    CharMap::decode(file.subspan(at, cmf::kRecordSize), map);
    if (map.level == 1) level1.push_back(std::move(map));
    else if (map.level == 2) level2.push_back(std::move(map));
  }
  return true;
}
