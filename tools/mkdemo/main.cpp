// mkdemo DIR: writes a complete demo point setup into DIR (korved.cfg, the
// language, key and charset map files, and message areas of all four base formats filled
// with a few hundred messages). Nothing is done when DIR already holds a
// finished setup, so `make run` stays quick; delete DIR to get a fresh one.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/fileops.h"
#include "common/pathres.h"
#include "tools/mkdemo/democonfig.h"
#include "tools/mkdemo/demoareas.h"
#include "tools/mkdemo/demowrite.h"

namespace fs = std::filesystem;

namespace {

// Written last: it means the setup is complete. A setup of another
// version of the tool is made again.
constexpr char kStampName[] = ".mkdemo-done";
constexpr char kStampText[] = "mkdemo 6\n";

int fail(const std::string& what) {
  std::fprintf(stderr, "mkdemo: %s\n", what.c_str());
  return 1;
}

std::string exeDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool copyFile(const std::string& from, const std::string& to) {
  std::string data;
  return readWholeFile(from, data) && writeWholeFile(to, data);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdemo DIR\n");
    return 2;
  }
  const std::optional<std::string> abs = absolutePath(argv[1]);
  if (!abs) return fail(std::string("cannot make an absolute path of ") + argv[1]);
  const std::string dir = *abs;
  // The configuration names these paths unquoted in places.
  if (dir.find_first_of(" \t\";") != std::string::npos)
    return fail("the directory name must not contain blanks, quotes or ';': " + dir);
  if (std::string stamp; readWholeFile(dir + "/" + kStampName, stamp) && stamp == kStampText) return 0;

  std::error_code ec;
  // Bases of an interrupted or older run are ours to replace; nothing else
  // is touched.
  fs::remove_all(dir + "/bases", ec);
  fs::create_directories(dir + "/bases", ec);
  if (ec) return fail("cannot create " + dir + "/bases: " + ec.message());

  const DemoSetup setup = makeDemoSetup();
  int messages = 0;
  for (const DemoArea& area : setup.areas) {
    if (const std::string err = writeDemoArea(area, setup.user, dir); !err.empty()) return fail(err);
    messages += static_cast<int>(area.messages.size());
  }
  if (!writeWholeFile(dir + "/korved.cfg", demoConfigText(setup, dir))) return fail("cannot write korved.cfg");
  if (!copyFile(MKDEMO_KEYFILE, dir + "/zephkeys.cfg")) return fail("cannot copy " + std::string(MKDEMO_KEYFILE));
  // The language file and the charset maps are built beside the tool.
  for (const char* name : {"korved.lng", "readmaps.dat", "writmaps.dat"}) {
    const std::string from = exeDir() + "/" + name;
    if (!copyFile(from, dir + "/" + name)) return fail("cannot copy " + from);
  }
  if (!writeWholeFile(dir + "/" + kStampName, kStampText)) return fail("cannot write the stamp file");
  std::printf("mkdemo: %d areas with %d messages in %s\n", static_cast<int>(setup.areas.size()), messages,
              dir.c_str());
  return 0;
}
