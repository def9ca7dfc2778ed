// The editor's own lastread state file, zephlast.dat in the data directory:
// what the area list knew about every area (flags, lastread position,
// counts) when the editor last ended, so that the next start shows counts
// without scanning.
//
// Record layout, one per non-separator area in list order:
//   [0]      tag length n (unsigned byte)
//   [1]      scanned flag, 0 or 1
//   [2]      unread flag, 0 or 1
//   [3]      tagged flag, 0 or 1
//   [4..7]   lastread position, signed, little-endian
//   [8..11]  message count, signed, little-endian
//   [12..15] personal-mail count, signed, little-endian
//   [16..]   the tag, n bytes, no terminating NUL
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/area.h"

inline constexpr char kLastreadStateName[] = "zephlast.dat";

// One record of the file.
struct LastreadState {
  static constexpr std::size_t kHeaderSize = 16;
  // Tags of this length or longer are never applied (they are skipped whole
  // on reading, so the records after them still line up).
  static constexpr std::size_t kMaxTag = 99;

  std::string tag;
  bool scanned = false;
  bool unread = false;
  bool tagged = false;
  std::int32_t lastread = 0;
  std::int32_t count = 0;
  std::int32_t personal = 0;
};

// The records of a file image, in file order. Reading stops at the end or
// at a record cut short; a record whose tag length is kMaxTag + 1 or more
// is skipped with its tag bytes.
std::vector<LastreadState> decodeLastreadState(std::string_view image);

// The file image for the non-separator areas in list order. An area whose
// tag does not fit the length byte (over 255 bytes) is left out.
std::string encodeLastreadState(const std::vector<AreaRecord>& areas);

// Applies records to the areas: each record whose tag names an area (case
// ignored, separators excluded) sets that area's scanned, unread and tagged
// flags, lastread, count and personal count, and its saved order (the
// number of records applied before it). Other records are skipped. Returns
// the number of records applied.
int applyLastreadState(const std::vector<LastreadState>& records, std::vector<AreaRecord>& areas);

// Reads "<dataDir>/zephlast.dat" into the areas. A missing, short or
// unreadable file leaves the areas as they are (a short file as far as it
// goes).
void readLastreadStateFile(const std::string& dataDir, std::vector<AreaRecord>& areas);

// Writes "<dataDir>/zephlast.dat" through a temporary file renamed into
// place, so a crash or a full disk leaves the previous file. False when
// it could not be written.
bool writeLastreadStateFile(const std::string& dataDir, const std::vector<AreaRecord>& areas);
