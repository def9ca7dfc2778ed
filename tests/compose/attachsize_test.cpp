// The file-attach status counts only regular files the subject names, and
// never follows a ".." level or reads the kernel's own trees.
#include "editor/compose/reader/attachsize.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class AttachSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "attach.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directory(dir_ / "in");
    std::ofstream(dir_ / "in" / "report.zip", std::ios::binary) << std::string(8192, 'x');
    std::ofstream(dir_ / "NODEDIFF.A22", std::ios::binary) << std::string(2048, 'y');
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/proc/self/status", dir_ / "status");
    fs::create_symlink(dir_ / "in" / "report.zip", dir_ / "link.zip");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string at(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(AttachSizeTest, CountsRegularFilesOnly) {
  struct Case {
    std::string subject;
    unsigned files;
    std::uint32_t kib;
  } const cases[] = {
      {at("in/report.zip"), 1, 8},
      {at("in/report.zip") + "  " + at("nodediff.a22"), 2, 10},  // found in any case
      {at("link.zip"), 1, 8},                                     // a link to a regular file
      {at("missing.zip"), 1, 0},
      {at("pipe"), 1, 0},
      {"/dev/zero /dev/null", 2, 0},
      {"/proc/kcore /proc/self/environ /sys/kernel/notes", 3, 0},
      {at("status"), 1, 0},                                       // a link into /proc
      {at("in/../in/report.zip"), 1, 0},                          // never climbs
      {"../../../../../../etc/passwd /etc/passwd/.. " + at("in/report.zip"), 3, 8},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const AttachedFiles a = attachedFiles(c.subject);
    EXPECT_EQ(a.files, c.files) << c.subject;
    EXPECT_EQ(a.kib, c.kib) << c.subject;
  }
}

}  // namespace
