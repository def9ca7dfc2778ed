// Fuzzes the tosser importers: the first byte picks the format (and whether
// the heads and checksums a format insists on are made right, so the
// fuzzer gets past them to the records), the next two where the bytes are
// split between the tosser's two files. No input may crash, read outside a
// buffer or hang, and every area it adds must be one the area list can hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/crc.h"
#include "common/le.h"
#include "editor/config/arealist.h"
#include "editor/config/reader.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Format {
  const char* word;
  const char* first;   // the file the input's first part goes to ("" : the import names it)
  const char* second;  // the file of its second part, if any
  bool directory;
};

// Paths below "sys/" are where the repaired heads send the importer.
constexpr Format kFormats[] = {
    {"AreasBbs", "areas.bbs", nullptr, false},   {"BbtArea", "bbtarea.ini", nullptr, true},
    {"FidoConf", "fido.cfg", nullptr, false},    {"Squish", "squish.cfg", nullptr, false},
    {"Husky", "config", "areas", false},         {"CrashMail", "crashmail.prefs", nullptr, false},
    {"FrontDoor", "setup.fd", "sys/folder.fd", true}, {"FastEcho", "fastecho.cfg", nullptr, false},
    {"FMail", "fmail.cfg", "fmail.ar", true},    {"GEcho", "setup.ge", "areafile.ge", true},
    {"IMail", "imail.cf", "imail.ar", true},     {"WaterGate", "wtrcfg.tdb", "sys/areabase.tdb", true},
};
constexpr std::size_t kCount = sizeof kFormats / sizeof kFormats[0];

void putPrefixed(std::vector<std::uint8_t>& b, std::size_t off, const std::string& text) {
  if (b.size() < off + 1 + text.size()) b.resize(off + 1 + text.size(), 0);
  b[off] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(off + 1));
}

void putText(std::vector<std::uint8_t>& b, std::size_t off, const std::string& text) {
  if (b.size() < off + text.size() + 1) b.resize(off + text.size() + 1, 0);
  std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(off));
  b[off + text.size()] = 0;
}

// Makes the heads right that the importer checks before it reads records.
void repair(std::size_t format, std::vector<std::uint8_t>& a, std::vector<std::uint8_t>& b, const std::string& sys,
            std::uint8_t choice) {
  switch (format) {
    case 6: {  // FrontDoor: head, version, system directory and CRC
      a.resize(14699, 0);
      putText(a, 0, "JoHo");
      le::put16(a.data() + 5, 256);
      putText(a, 9406, sys);
      le::put32(a.data() + 14695, crc32Update(kCrc32Start, std::span(a).first(14695)));
      break;
    }
    case 7:  // FastEcho: revision
      a.resize(std::max<std::size_t>(a.size(), 4644), 0);
      le::put16(a.data(), 6);
      break;
    case 9:  // GEcho: one of the two sizes, revision 2
      a.resize(choice & 1 ? 5605 : 4930, 0);
      le::put16(a.data(), 2);
      break;
    case 10: {  // IMail: a known version
      static constexpr std::uint8_t kVersions[] = {75, 85, 87};
      a.resize(std::max<std::size_t>(a.size(), 2), 0);
      a[0] = 1;
      a[1] = kVersions[choice % 3];
      break;
    }
    case 11:  // WaterGate: both heads, and the system directory
      a.resize(std::max<std::size_t>(a.size(), 26 + 6062), 0);
      putPrefixed(a, 0, "WtrGate Config 22");
      putPrefixed(a, 26, sys);
      b.resize(std::max<std::size_t>(b.size(), 26), 0);
      putPrefixed(b, 0, "WtrGate AreaBase 07");
      break;
    default: break;
  }
}

void check() {
  const AreaList& list = areaList();
  int separators = 0;
  for (const AreaRecord& a : list.areas) {
    if (a.isSeparator()) {
      ++separators;
      continue;
    }
    if (a.settings == nullptr || a.tag.empty() || findArea(a.tag) < 0) std::abort();
    if (a.format() == 2 && (a.board < 1 || a.board > 200)) std::abort();
  }
  if (separators != list.separatorCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  if (size < 3) return 0;
  static const std::string root = fuzz::scratchDir("kvimportfuzz");
  const std::string dir = root + "/t";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir + "/sys", ec);

  const std::size_t format = data[0] % kCount;
  const bool fix = (data[0] / kCount) & 1;
  const std::uint8_t choice = static_cast<std::uint8_t>(data[0] / kCount / 2);
  const std::size_t payload = size - 3;
  const std::size_t split = kFormats[format].second ? le::get16(data + 1) % (payload + 1) : payload;
  std::vector<std::uint8_t> a(data + 3, data + 3 + split), b(data + 3 + split, data + size);
  if (fix) repair(format, a, b, dir + "/sys/", choice);

  const Format& f = kFormats[format];
  fuzz::writeFile(dir + "/" + f.first, a.data(), a.size());
  if (f.second) fuzz::writeFile(dir + "/" + f.second, b.data(), b.size());
  const std::string cfg = root + "/korved.cfg";
  const std::string line = std::string("AreaFile ") + f.word + " " + (f.directory ? dir + "/" : dir + "/" + f.first) + "\n";
  fuzz::writeFile(cfg, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  readConfig(cfg);
  check();
  return 0;
}
