// Where the program's files are: program directory, default configuration.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "editor/outofmemory.h"
#include "editor/startup.h"

namespace fs = std::filesystem;

namespace {

// Fixture: every test gets a fresh temporary tree with an executable directory under prefix/bin
// and an empty home, and the chooseProgramDir inputs point into it; TearDown deletes the whole
// tree.
class ProgramDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing six X characters in place, so the buffer must be writable; if
    // no directory could be made, the assertion stops the test.
    std::string tmpl = (fs::temp_directory_path() / "progdir.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    exe_ = (root_ / "prefix" / "bin").string();
    fs::create_directories(exe_);
    fs::create_directories(root_ / "home");
    in_.home = (root_ / "home").string();
    in_.exeDir = exe_;
    // With the working directory at the temporary root, relative inputs resolve inside the tree.
    in_.cwd = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }
  // Creates any missing parents and writes one byte, so the path exists as a plain file.
  static void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }

  fs::path root_;
  std::string exe_;
  ProgramDirInputs in_;
};

TEST_F(ProgramDirTest, ExecutableDirectoryWhenNoUserDirectoryExists) {
  EXPECT_EQ(chooseProgramDir(in_), exe_);
}

TEST_F(ProgramDirTest, ExistingUserDirectoryWins) {
  fs::create_directories(root_ / "home" / ".config" / "korvane");
  EXPECT_EQ(chooseProgramDir(in_), (root_ / "home" / ".config" / "korvane").string());

  fs::create_directories(root_ / "xdg" / "korvane");
  in_.xdgConfigHome = (root_ / "xdg").string();
  // An absolute XDG config home with a korvane directory beats the one under home/.config.
  EXPECT_EQ(chooseProgramDir(in_), (root_ / "xdg" / "korvane").string());

  // A relative XDG_CONFIG_HOME is not valid and is ignored.
  in_.xdgConfigHome = "xdg";
  EXPECT_EQ(chooseProgramDir(in_), (root_ / "home" / ".config" / "korvane").string());
}

TEST_F(ProgramDirTest, XdgDirectoryThatDoesNotExistFallsBackToTheExecutable) {
  fs::create_directories(root_ / "home" / ".config" / "korvane");
  in_.xdgConfigHome = (root_ / "xdg").string();
  // Once the XDG home is set, the existing home/.config/korvane is passed over, and the missing
  // XDG directory leads back to the executable directory.
  EXPECT_EQ(chooseProgramDir(in_), exe_);
}

TEST_F(ProgramDirTest, KorvaneHomeAlwaysWinsAndIsMadeAbsolute) {
  fs::create_directories(root_ / "home" / ".config" / "korvane");
  // The relative value resolves against cwd: root/some/../mine/ normalises to root/mine, and the
  // trailing slash is dropped.
  in_.korvaneHome = "some/../mine/";
  EXPECT_EQ(chooseProgramDir(in_), (root_ / "mine").string());
  in_.korvaneHome = "/opt/fido/";
  EXPECT_EQ(chooseProgramDir(in_), "/opt/fido");
}

TEST_F(ProgramDirTest, InstalledProgramGetsThePerUserDirectory) {
  // The language file under prefix/share/korvane marks exe_ as an installed bin directory.
  touch(root_ / "prefix" / "share" / "korvane" / "korved.lng");
  EXPECT_EQ(installedDataDir(exe_), (root_ / "prefix" / "share" / "korvane").string());
  EXPECT_EQ(chooseProgramDir(in_), (root_ / "home" / ".config" / "korvane").string());
  // A language file beside the executable makes it a self-contained directory.
  touch(fs::path(exe_) / "korved.lng");
  EXPECT_EQ(chooseProgramDir(in_), exe_);
}

// Each row gives a path, a working directory and the expected absolute result; for example
// "../../.." from "/a" stops at "/", and an empty path gives the working directory without its
// trailing slash.
TEST(AbsolutePathTest, Table) {
  struct Case {
    const char* path;
    const char* cwd;
    const char* want;
  };
  const Case cases[] = {
      {"x", "/a/b", "/a/b/x"},         {"../x", "/a/b", "/a/x"},   {"./x/.", "/a", "/a/x"},
      {"/p//q/", "/a", "/p/q"},        {"../../..", "/a", "/"},    {"", "/a/b/", "/a/b"},
      {"/", "/a", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(absolutePath(c.path, c.cwd), c.want) << c.path << " in " << c.cwd;
}

TEST_F(ProgramDirTest, DefaultConfigPath) {
  // The working directory is process-wide, so it is saved here and put back before the
  // program-directory checks.
  const fs::path cwd = fs::current_path();
  fs::current_path(root_);
  EXPECT_EQ(defaultConfigPath("/prog"), "/prog/korved.cfg");
  fs::create_directory(root_ / "korved.cfg");  // a directory is not a plain file
  EXPECT_EQ(defaultConfigPath("/prog"), "/prog/korved.cfg");
  fs::remove(root_ / "korved.cfg");
  touch(root_ / "KORVED.CFG");  // copied from DOS
  EXPECT_EQ(defaultConfigPath("/prog"), "KORVED.CFG");
  touch(root_ / "korved.cfg");  // the exact spelling wins
  EXPECT_EQ(defaultConfigPath("/prog"), "korved.cfg");
  fs::current_path(cwd);
  fs::create_directories(root_ / "prog");
  touch(root_ / "prog" / "Korved.Cfg");
  // Outside the working directory, the case-insensitive match is returned with the program
  // directory prepended.
  EXPECT_EQ(defaultConfigPath((root_ / "prog").string()), (root_ / "prog" / "Korved.Cfg").string());
}

}  // namespace

namespace {

// Calling the installed handler directly takes the out-of-memory path without exhausting memory;
// the anchored pattern allows nothing else on stderr.
TEST(OutOfMemoryTest, FailedAllocationEndsWithTextTwoAndExitCodeOne) {
  // The message goes to standard output; the death test watches stderr.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        installOutOfMemoryHandler();
        std::new_handler handler = std::get_new_handler();
        handler();
      },
      ::testing::ExitedWithCode(1), "^Out of memory!\n$");
}

}  // namespace
