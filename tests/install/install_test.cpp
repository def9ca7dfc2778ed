// `make install` and `make uninstall` of this build into a staging
// directory (DESTDIR), the way a packager or a user with PREFIX runs them.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KORVANE_SOURCE_DIR;

class MakeInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "install.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    dest_ = root_ / "dest";
  }
  void TearDown() override { fs::remove_all(root_); }

  // make <target> in the source tree for the build directory `build`.
  e2e::ProcessResult make(const std::string& target, const fs::path& build) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = kSource;
    // Whatever make runs these tests must not hand its job server down.
    setup.env = {{"MAKEFLAGS", ""}, {"MFLAGS", ""}, {"MAKELEVEL", ""}};
    return e2e::runProcess("/usr/bin/make", {"--no-print-directory", target, "BUILD=" + build.string(),
                                             "DESTDIR=" + dest_.string(), "PREFIX=/usr"},
                           setup);
  }

  // Every file below dest_, relative to it, sorted.
  std::vector<std::string> installedFiles() const {
    std::vector<std::string> files;
    if (!fs::exists(dest_)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dest_))
      if (!e.is_directory()) files.push_back(fs::relative(e.path(), dest_).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path root_, dest_;
};

TEST_F(MakeInstall, InstallsExactlyTheProgramsDataManPagesAndDocumentsAndUninstallRemovesThem) {
  const auto r = make("install", KORVANE_BUILD_DIR);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

  std::vector<std::string> expected = {
      "usr/bin/korved",
      "usr/bin/kvmsg",
      "usr/bin/kvnc",
      "usr/share/korvane/korved.hlp",
      "usr/share/korvane/korved.lng",
      "usr/share/korvane/korved.sample.cfg",
      "usr/share/korvane/korved.tpl",
      "usr/share/korvane/maps866/readmaps.dat",
      "usr/share/korvane/maps866/writmaps.dat",
      "usr/share/korvane/readmaps.dat",
      "usr/share/korvane/writmaps.dat",
      "usr/share/korvane/zephkeys.cfg",
      "usr/share/man/man1/korved.1",
      "usr/share/man/man1/kvmsg.1",
      "usr/share/man/man1/kvnc.1",
      "usr/share/doc/korvane/README.md",
  };
  // The documentation is every document of docs/, whatever joins it later.
  for (const auto& e : fs::directory_iterator(kSource / "docs"))
    if (e.path().extension() == ".md") expected.push_back("usr/share/doc/korvane/" + e.path().filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(installedFiles(), expected);

  for (const char* program : {"korved", "kvnc", "kvmsg"})
    EXPECT_EQ(::access((dest_ / "usr/bin" / program).c_str(), X_OK), 0) << program;
  EXPECT_EQ(e2e::slurp(dest_ / "usr/share/korvane/korved.sample.cfg"), e2e::slurp(kSource / "data/korved.cfg"));

  // Someone else's file in the same directories stays.
  fs::create_directories(dest_ / "usr/share/doc/other");
  std::ofstream(dest_ / "usr/bin/other") << "x";
  std::ofstream(dest_ / "usr/share/doc/other/README") << "x";

  const auto u = make("uninstall", KORVANE_BUILD_DIR);
  ASSERT_EQ(u.exitCode, 0) << u.out << u.err;
  EXPECT_EQ(installedFiles(), (std::vector<std::string>{"usr/bin/other", "usr/share/doc/other/README"}));
  EXPECT_FALSE(fs::exists(dest_ / "usr/share/korvane"));
  EXPECT_FALSE(fs::exists(dest_ / "usr/share/doc/korvane"));
}

TEST_F(MakeInstall, BuildsNothingAndSaysSoWhenNothingWasBuilt) {
  const fs::path empty = root_ / "build";
  fs::create_directories(empty);
  const auto r = make("install", empty);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("run make"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(empty)) << "make install configured or built something";
  EXPECT_FALSE(fs::exists(dest_));
}

}  // namespace
