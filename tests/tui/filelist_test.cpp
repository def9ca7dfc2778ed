// The file list: directory reading and order, paths typed by the user,
// moving between directories, type-ahead, and the keys of the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/tui/filedir.h"
#include "editor/tui/filelist.h"
#include "editor/tui/group.h"
#include "viewtest_util.h"

namespace tui {
namespace {

namespace fs = std::filesystem;

class FileDirTest : public testing::Test {
 protected:
  void SetUp() override {
    // The root is named after the process id and the test's name, so each test gets its own tree.
    root = fs::temp_directory_path() /
           ("kvfiles-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    // Names of both cases test the ordering and the case-insensitive matching. The directory a
    // holds a subdirectory and one file, and B stays empty.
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
  // The parent entry comes first, then directories, then files, each group in byte order. That
  // puts "B\\" before "a\\" and "Z.TXT" before "readme.md"; directory names end in a backslash.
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
  // Each case gives the typed text, the expected directory and pattern, and whether the directory
  // is missing. Relative texts resolve against r, which is passed as the current directory.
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
  // text() joins the directory and the pattern with '/'.
  EXPECT_EQ(splitFilePath("*.md", r).text(), r + "/*.md");
}

TEST_F(FileDirTest, EnteringDirectoriesAndGoingUp) {
  const std::string r = root.string();
  EXPECT_EQ(enterDirectory(r, "a\\"), r + "/a");
  EXPECT_EQ(enterDirectory(r + "/a", "..\\"), r);
  // Going up from the root stays at the root.
  EXPECT_EQ(enterDirectory("/", "..\\"), "/");
}

TEST(FileDir, TypeAheadFindsTheFirstNameIgnoringCase) {
  const std::vector<FileEntry> entries = {
      {"..\\", 0, true}, {"Rex\\", 0, true}, {"main.c", 0, false}, {"read.me", 0, false}};
  // Matching ignores case and returns the index of the first entry that fits, directories
  // included: "RE" finds "Rex\\" at 1 before "read.me" at 3, and -1 means no entry matched.
  EXPECT_EQ(findByPrefix(entries, "RE"), 1);
  EXPECT_EQ(findByPrefix(entries, "rea"), 3);
  EXPECT_EQ(findByPrefix(entries, "Ma"), 2);
  EXPECT_EQ(findByPrefix(entries, "x"), -1);
}

using testing_support::numberedPalette;
using testing_support::rowText;
using testing_support::ScriptedKeys;

class FileListTest : public FileDirTest {
 protected:
  void SetUp() override {
    FileDirTest::SetUp();
    screenInit(80, 25);
    numberedPalette();
    script.install();
  }
  ScriptedKeys script;
};

TEST_F(FileListTest, TypeAheadFocusesByPrefixAndShowsInTheTitle) {
  TGroup g(TRect(0, 0, 79, 20), 0, 1, 1, 0);
  auto* list = g.add<TFileList>(TRect(1, 1, 40, 10), root.string() + "/*.*", nullptr);
  g.selectFirst();
  g.draw();
  // A path too long for the title row shows its end after "...".
  std::string path = root.string() + "/*.*";
  if (path.size() > 38) path = "..." + path.substr(path.size() - 35);
  path.resize(38, ' ');
  EXPECT_EQ(rowText(3, 1, 38), path);
  std::vector<std::string> titles;
  std::vector<int> focus;
  // The snapshot is taken before each key is read, so entry i shows the state after the first i
  // keys: index 2 after "Re", 3 after Backspace, 4 after Home.
  script.beforeKey = [&] {
    titles.push_back(rowText(3, 1, 38));
    focus.push_back(list->focusIndex);
  };
  script.keys = {'R', 'e', kbBack, kbHome, kbEsc};
  EXPECT_EQ(g.execute(), CmdCancel);
  ASSERT_EQ(focus.size(), 5u);
  // The entries are "..\\", "B\\", "a\\", "A.TXT", "Z.TXT", "readme.md", so index 5 is readme.md.
  EXPECT_EQ(focus[2], 5);  // "re" finds readme.md
  EXPECT_EQ(titles[2], "[Re" + std::string(32, ' ') + "]  ");
  EXPECT_EQ(titles[3], "[R" + std::string(33, ' ') + "]  ");
  // Backspace shortens the typed prefix but leaves the focus where it was.
  EXPECT_EQ(focus[3], 5);
  EXPECT_EQ(titles[4], path);  // cleared by Home
  EXPECT_EQ(focus[4], 0);
}

TEST_F(FileListTest, EnterGoesIntoDirectoriesAndChoosesFiles) {
  TGroup g(TRect(0, 0, 79, 20), 0, 1, 1, 0);
  auto* list = g.add<TFileList>(TRect(1, 1, 40, 10), root.string(), nullptr);
  g.selectFirst();
  // Two Downs from the parent entry reach "a\\" and Enter goes into it. End moves to its last
  // entry, inner.txt, and Enter on a file ends execute with CmdFileChosen.
  script.keys = {kbDown, kbDown, kbEnter, kbEnd, kbEnter};
  EXPECT_EQ(g.execute(), CmdFileChosen);
  EXPECT_EQ(list->directory, root.string() + "/a");
  EXPECT_EQ(list->chosen, root.string() + "/a/inner.txt");
  EXPECT_EQ(rowText(3, 3, 9), "..\\      ");

  // "..\\" goes back up; the pattern stays.
  list->setPath(root.string() + "/a/*.txt");
  // After readDirectory the list holds a's entries for *.txt. Enter on its first entry, the parent
  // entry, goes up while keeping the pattern.
  list->readDirectory();
  script.keys = {kbEnter, kbF10};
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(list->directory, root.string());
  EXPECT_EQ(list->path, root.string() + "/*.txt");
  // Five entries: the parent, B, a, A.TXT and Z.TXT. The pattern *.txt drops readme.md.
  ASSERT_EQ(list->entries.size(), 5u);

  // The event itself carries the full path.
  list->focusItem(3);
  // Handling Enter directly shows the key turned into a command event that carries the file's full
  // path and its entry index: 3, which is A.TXT.
  TEvent e;
  e.what = evKey;
  e.code = kbEnter;
  list->handleEvent(e);
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.code, CmdFileChosen);
  EXPECT_EQ(e.infoText, root.string() + "/A.TXT");
  EXPECT_EQ(e.infoIndex, 3);
}

TEST_F(FileListTest, MissingDirectoryIsReportedAndShowsNothing) {
  int boxes = 0;
  // Each call counts a key being waited for, so one call means the constructor showed exactly one
  // message box.
  script.beforeKey = [&] { boxes++; };  // the message box waits for a key
  TFileList list(TRect(1, 1, 40, 10), root.string() + "/none/*.*", nullptr);
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(list.path, root.string() + "/none/*.*");
  // The list is not in a group, so it is marked focused by hand. Enter on an empty list only
  // clears the event to evNothing, with no command.
  list.state |= sfFocused;
  TEvent e;
  e.what = evKey;
  e.code = kbEnter;
  list.handleEvent(e);
  EXPECT_EQ(e.what, evNothing);
}

TEST_F(FileListTest, AltCAsksForANewPath) {
  TGroup g(TRect(0, 0, 79, 20), 0, 1, 1, 0);
  auto* list = g.add<TFileList>(TRect(1, 1, 40, 10), root.string(), nullptr);
  g.selectFirst();
  // Alt-C opens the input box, and the typed path is accepted with Enter. Esc closes the second,
  // cancelled box without a change, and F10 ends execute with CmdOk.
  script.keys = {kbAltC};
  for (char c : root.string() + "/B") script.keys.push_back(static_cast<std::uint8_t>(c));
  script.keys.push_back(kbEnter);      // accepts the input box
  script.keys.push_back(kbCtrlC);      // again, but cancelled
  script.keys.push_back(kbEsc);
  script.keys.push_back(kbF10);
  EXPECT_EQ(g.execute(), CmdOk);
  EXPECT_EQ(list->directory, root.string() + "/B");
  // B is empty, so only the parent entry remains.
  ASSERT_EQ(list->entries.size(), 1u);
  EXPECT_EQ(list->entries[0].name, "..\\");
}

}  // namespace
}  // namespace tui
