#include "editor/config/imports.h"

#include <array>

#include "common/crc.h"
#include "common/tokenize.h"
#include "editor/config/arealist.h"
#include "editor/config/fault.h"
#include "editor/config/keywords.h"
#include "editor/config/kwactions.h"
#include "editor/config/linereader.h"
#include "editor/config/reader.h"
#include "editor/config/values.h"

namespace {

struct Format {
  std::uint16_t crc;
  bool directory;      // a directory: its trailing separator is stripped
  Importer importer;   // none until the importer is registered
};

std::array<Format, 12>& formats() {
  using namespace importformat;
  static std::array<Format, 12> table{{
      {kAreasBbs, false, nullptr},  {kBbtArea, true, nullptr},   {kTextTosser, false, nullptr},
      {kDescriptions, false, nullptr}, {kWaterGate, true, nullptr}, {kFrontDoor, true, nullptr},
      {kFMail, true, nullptr},      {kFastEcho, false, nullptr}, {kInclude, false, nullptr},
      {kGEcho, true, nullptr},      {kSquish, false, nullptr},   {kIMail, true, nullptr},
  }};
  return table;
}

Format* findFormat(std::uint16_t crc) {
  for (Format& f : formats()) {
    if (f.crc == crc) return &f;
  }
  return nullptr;
}

}  // namespace

void registerImporter(std::uint16_t format, Importer importer) {
  if (Format* f = findFormat(format)) f->importer = importer;
}

void readAreaDescriptions(const std::string& path) {
  ConfigLineReader in(path);
  if (!in.isOpen()) return;
  const bool utf8 = in.isUtf8();
  const CfgLine conv{path, 0, {}, {}, utf8};
  std::string raw;
  while (in.next(raw)) {
    std::string_view line = raw;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') continue;
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) continue;
    std::string_view desc = line.substr(blank + 1);
    while (!desc.empty() && (desc.front() == ' ' || desc.front() == '\t')) desc.remove_prefix(1);
    if (desc.empty()) continue;
    const int index = findArea(line.substr(0, blank));
    if (index >= 0) areaList().areas[static_cast<std::size_t>(index)].description = conv.text(desc);
  }
}

void importKeyword(const CfgLine& line) {
  const auto fields = splitWords(line.args, 3);
  if (fields.size() != 2) return line.badFieldCount();
  const Format* format = findFormat(valueHash(fields[0]));
  if (format == nullptr) return line.badValue(fields[0]);
  const std::string path = format->directory ? expandedDir(fields[1]) : expanded(fields[1]);
  if (format->crc == importformat::kInclude) {
    readConfigFile(path);
  } else if (format->crc == importformat::kDescriptions) {
    readAreaDescriptions(path);
  } else if (format->importer != nullptr) {
    format->importer(path, line);
  } else {
    showFaultText(127, {line.file, fields[0], line.number});
  }
}
