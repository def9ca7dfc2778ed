// The file list: directory reading and order, paths typed by the user,
// moving between directories, type-ahead, and the keys of the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/tui/filedir.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

class FileDirTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("kvfiles-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "B");
    fs::create_directories(root / "a" / "deep");
    std::ofstream(root / "Z.TXT") << "z";
    std::ofstream(root / "A.TXT") << "a";
    std::ofstream(root / "readme.md") << "r";
    std::ofstream(root / "a" / "inner.txt") << "i";
  }
  void TearDown() override { fs::remove_all(root); }

  static std::vector<std::string> names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
  }

  fs::path root;
};

TEST_F(FileDirTest, DirectoriesFirstThenFilesInByteOrder) {
  EXPECT_EQ(names(readFileEntries(root.string(), "*.*")),
            (std::vector<std::string>{"..\\", "B\\", "a\\", "A.TXT", "Z.TXT", "readme.md"}));
  // The pattern picks files, ignoring case, never directories.
  EXPECT_EQ(names(readFileEntries(root.string(), "*.txt")),
            (std::vector<std::string>{"..\\", "B\\", "a\\", "A.TXT", "Z.TXT"}));
  // The root has no parent entry; a directory that is missing shows nothing.
  const auto top = readFileEntries("/", "*.*");
  ASSERT_FALSE(top.empty());
  EXPECT_NE(top.front().name, "..\\");
  EXPECT_TRUE(readFileEntries((root / "nothing").string(), "*.*").empty());
}

TEST_F(FileDirTest, TypedPathsAreSplitIntoDirectoryAndPattern) {
  const std::string r = root.string();
  struct Case {
    std::string text;
    std::string dir, pattern;
    bool missing;
  };
  const Case cases[] = {
      {r, r, "*.*", false},                       // an existing directory: all of it
      {r + "/", r, "*.*", false},
      {r + "\\A", r + "/a", "*.*", false},         // found ignoring case, '\\' separates
      {r + "/*.TXT", r, "*.TXT", false},
      {"a/../B/*.md", r + "/B", "*.md", false},   // relative to the current directory
      {"*.md", r, "*.md", false},
      {r + "/none/*.*", r + "/none", "*.*", true},
      {r + "/readme", r, "readme", false},        // not a directory: a pattern
  };
  for (const Case& c : cases) {
    const FilePath p = splitFilePath(c.text, r);
    EXPECT_EQ(p.dir, c.dir) << c.text;
    EXPECT_EQ(p.pattern, c.pattern) << c.text;
    EXPECT_EQ(p.missing, c.missing) << c.text;
  }
  EXPECT_EQ(splitFilePath("*.md", r).text(), r + "/*.md");
}

TEST_F(FileDirTest, EnteringDirectoriesAndGoingUp) {
  const std::string r = root.string();
  EXPECT_EQ(enterDirectory(r, "a\\"), r + "/a");
  EXPECT_EQ(enterDirectory(r + "/a", "..\\"), r);
  EXPECT_EQ(enterDirectory("/", "..\\"), "/");
}

TEST(FileDir, TypeAheadFindsTheFirstNameIgnoringCase) {
  const std::vector<FileEntry> entries = {
      {"..\\", 0, true}, {"Rex\\", 0, true}, {"main.c", 0, false}, {"read.me", 0, false}};
  EXPECT_EQ(findByPrefix(entries, "RE"), 1);
  EXPECT_EQ(findByPrefix(entries, "rea"), 3);
  EXPECT_EQ(findByPrefix(entries, "Ma"), 2);
  EXPECT_EQ(findByPrefix(entries, "x"), -1);
}

}  // namespace
}  // namespace tui
