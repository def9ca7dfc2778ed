/*
 * Handles the import keyword. The format word is hashed with valueHash and looked up in a fixed
 * table, and its path is expanded; directory formats use expandedDir. The include form reads a
 * further configuration file, the description form sets descriptions of areas already listed, and
 * every other format calls its tosser importer. importFormats hands out the table's hashes in
 * table order.
 */
#include "editor/config/imports.h"

#include <array>

#include "common/crc.h"
#include "common/tokenize.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/import/importers.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/linereader.h"
#include "editor/config/reader.h"
#include "editor/config/values.h"

namespace {

// An importer: reads the tosser configuration at path (expanded; a
// directory without trailing separator for the directory formats) and adds
// its areas. line names the import line.
using Importer = void (*)(const std::string& path, const CfgLine& line);

// crc is the valueHash of the format word as written on the import line.
struct Format {
  std::uint16_t crc;
  bool directory;      // a directory: its trailing separator is stripped
  Importer importer;   // none for the include form and the description file
};

// findFormat scans this table front to back, so with a duplicate hash the first entry wins. The
// order here is also the order importFormats returns.
constexpr std::array<Format, 14> kFormats{{
    {importformat::kAreasBbs, false, importAreasBbs},
    {importformat::kBbtArea, true, importBbtArea},
    {importformat::kTextTosser, false, importTextTosser},
    {importformat::kDescriptions, false, nullptr},
    {importformat::kWaterGate, true, importWaterGate},
    {importformat::kFrontDoor, true, importFrontDoor},
    {importformat::kFMail, true, importFMail},
    {importformat::kFastEcho, false, importFastEcho},
    {importformat::kInclude, false, nullptr},
    {importformat::kGEcho, true, importGEcho},
    {importformat::kSquish, false, importSquish},
    {importformat::kIMail, true, importIMail},
    {importformat::kFidoConfig, false, importFidoConfig},
    {importformat::kCrashmail, false, importCrashmail},
}};

const Format* findFormat(std::uint16_t crc) {
  for (const Format& f : kFormats) {
    if (f.crc == crc) return &f;
  }
  return nullptr;
}

}  // namespace

// The hash array is built once, on first call, and later calls return the same storage.
std::span<const std::uint16_t> importFormats() {
  static const auto words = [] {
    std::array<std::uint16_t, kFormats.size()> w{};
    for (std::size_t i = 0; i < kFormats.size(); ++i) w[i] = kFormats[i].crc;
    return w;
  }();
  return words;
}

void readAreaDescriptions(const std::string& path) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return;
  const bool utf8 = in.isUtf8();
  // The line number stays 0; this CfgLine only carries the file's UTF-8 flag so that conv.text
  // converts the descriptions.
  const CfgLine conv{path, 0, {}, {}, utf8};
  std::string raw;
  while (in.next(raw)) {
    std::string_view line = raw;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') continue;
    // The tag ends at the first blank or tab. For example, "  MYTAG   Some text" gives tag "MYTAG"
    // and description "Some text".
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) continue;
    std::string_view desc = line.substr(blank + 1);
    while (!desc.empty() && (desc.front() == ' ' || desc.front() == '\t')) desc.remove_prefix(1);
    if (desc.empty()) continue;
    // A tag that matches no listed area gives a negative index, and the line is dropped.
    const int index = findArea(line.substr(0, blank));
    if (index >= 0) areaList().areas[static_cast<std::size_t>(index)].description = conv.text(desc);
  }
}

void importKeyword(const CfgLine& line) {
  const auto fields = splitWords(line.args, 3);
  // Exactly two words are accepted: the format word and the path.
  if (fields.size() != 2) return line.badFieldCount();
  const Format* format = findFormat(valueHash(fields[0]));
  if (format == nullptr) return line.badValue(fields[0]);
  const std::string path = format->directory ? expandedDir(fields[1]) : expanded(fields[1]);
  // The two table entries without an importer are handled here, so format->importer is only called
  // for entries that have one.
  if (format->crc == importformat::kInclude) {
    readConfigFile(path);
  } else if (format->crc == importformat::kDescriptions) {
    readAreaDescriptions(path);
  } else {
    format->importer(path, line);
  }
}
