// What every tosser importer shares: reading a tosser's file with a bound,
// taking text fields and address table entries out of records without
// ever reading past them, and handing a finished record to the area list.
//
// Tosser files come from other programs and old disks. Every offset,
// index and count read from one is checked here before it is used, so a
// damaged file can only lose areas, never make the editor read outside
// its buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/addrmisc.h"
#include "editor/config/area.h"

namespace tosser {

using Bytes = std::span<const std::uint8_t>;

// Largest tosser file read; what lies beyond is not looked at.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Reads at most maxBytes of the regular file at path (found ignoring case)
// into out. False, with language text 132 naming the file, when it cannot
// be opened or read.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes = kMaxFileBytes);

// The words of a Unix tosser's configuration line: blanks and tabs
// separate them; a word that begins with a double quote runs to the next
// one (quotes dropped), so it may hold blanks and commas.
std::vector<std::string> blankWords(std::string_view line);

// Language text 132: the file at path cannot be read.
void cannotRead(std::string_view path);

// dir + "/" + name.
std::string inDir(std::string_view dir, std::string_view name);

// The text of a NUL-terminated field of size bytes at off; a field without
// its NUL ends at the field's end, and a field running past the data ends
// with the data.
std::string fieldText(Bytes data, std::size_t off, std::size_t size);

// A length-prefixed text field of size bytes at off (length byte, then the
// characters): at most size - 1 characters, and never past the data.
std::string prefixedText(Bytes data, std::size_t off, std::size_t size);

// Little-endian numbers at off; 0 when they would run past the data.
std::uint8_t byteAt(Bytes data, std::size_t off);
std::uint16_t get16(Bytes data, std::size_t off);
std::uint32_t get32(Bytes data, std::size_t off);

// Zone, net, node and point as four signed 16-bit numbers at off.
aka akaAt(Bytes data, std::size_t off);

// The first entry of the address list, or the zero address.
address firstAddress();

// Entry index of an address table of count entries, entrySize bytes each,
// at off: an index past the table, or a table running past the data, gives
// the first entry of the address list instead.
address tableAddress(Bytes data, std::size_t off, std::size_t entrySize, std::size_t count, std::size_t index);

// Where a record came from, for the messages about it.
struct Source {
  std::string_view file;
  unsigned where = 0;  // line or record number, from 1
};

// Hands an imported area to the area list: one without a tag is dropped
// silently; the trailing path separator is stripped, an origin text gets
// source 2, the default settings block is set. A Hudson area whose board
// is not 1-200 is refused with language text 24 (file, board, where), like
// a defined one. True when added.
bool addImportedArea(AreaRecord area, const Source& from);

// The tosser's netmail area "NETMAIL" (*.MSG) with its description, path,
// address and group: a number, or a character.
void addNetmailArea(std::string_view description, std::string_view path, const address& addr, int group,
                    bool numericGroup);

}  // namespace tosser
