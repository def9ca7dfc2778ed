/*
 * Tests the path helpers. The text functions swap separators, join paths and take the directory
 * part, and absolutePath folds dot levels against a given working directory. resolvePath maps each
 * level onto an existing entry of any case and lower-cases levels that do not exist. The resolve
 * tests build real trees in a ScratchDir, and one renames and deletes files between calls.
 */
#include "common/pathres.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scratch_dir.h"

namespace {

TEST(PathText, Helpers) {
  EXPECT_EQ(slashPath("C:\\MAIL\\NET/x"), "C:/MAIL/NET/x");
  EXPECT_TRUE(hasDriveLetter("c:\\x"));
  EXPECT_TRUE(hasDriveLetter("D:"));
  EXPECT_FALSE(hasDriveLetter("1:\\x"));
  EXPECT_FALSE(hasDriveLetter("/c:"));
  EXPECT_EQ(joinPath("/a", "b"), "/a/b");
  EXPECT_EQ(joinPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(joinPath("a\\", "b"), "a\\b");
  EXPECT_EQ(joinPath("", "b"), "b");
  EXPECT_EQ(dirPart("/a/b/c.msg"), "/a/b");
  EXPECT_EQ(dirPart("a\\b.msg"), "a");
  EXPECT_EQ(dirPart("/c.msg"), "/");
  EXPECT_EQ(dirPart("c.msg"), "");
}

TEST(PathText, AbsolutePath) {
  struct Case {
    const char* path;
    const char* cwd;
    const char* want;  // nullptr: none
  };
  // Each case is resolved against its own cwd, so the process's working directory plays no part. A
  // climb above the root or a drive letter gives no value.
  static const Case kCases[] = {
      {"..\\X", "/A/B", "/A/X"},
      {"/", "/A", "/"},
      {"\\", "/A", "/"},
      {"x/./y/", "/base", "/base/x/y"},
      {"../..", "/a/b", "/"},
      {"../../..", "/a/b", nullptr},  // climbs above the root
      {"/..", "/a", nullptr},
      {"", "/a/b/", "/a/b"},
      {"D:\\", "/a", nullptr},        // no drives here
      {"a//b", "/", "/a/b"},
  };
  for (const auto& c : kCases) {
    const auto r = absolutePath(c.path, c.cwd);
    if (c.want == nullptr) {
      EXPECT_FALSE(r.has_value()) << c.path;
    } else {
      ASSERT_TRUE(r.has_value()) << c.path;
      EXPECT_EQ(*r, c.want) << c.path;
    }
  }
  // The one-argument form takes no cwd from the caller and its base is not fixed here, so only the
  // leading slash and the last level are checked.
  const auto here = absolutePath("x");
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(here->front(), '/');
  EXPECT_TRUE(here->ends_with("/x"));
}

TEST(Resolve, FindsNamesInAnyCaseLevelByLevel) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  ::mkdir((dir / "Mail").c_str(), 0777);
  ::mkdir((dir / "Mail/NETMAIL").c_str(), 0777);
  dir.put("Mail/NETMAIL/12.MSG", "x");
  dir.put("Mail/FIDONET.JHR", "x");

  EXPECT_EQ(resolvePath(dir / "mail/netmail/12.msg"), dir / "Mail/NETMAIL/12.MSG");
  EXPECT_EQ(resolvePath(dir.path() + "\\MAIL\\Fidonet.jhr"), dir / "Mail/FIDONET.JHR");
  EXPECT_EQ(resolvePath(dir / "mail//netmail/"), dir / "Mail/NETMAIL/");
  // Missing levels and everything after them are lower-cased.
  EXPECT_EQ(resolvePath(dir / "MAIL/NEWAREA/Base.JHR"), dir / "Mail/newarea/base.jhr");
  EXPECT_EQ(resolvePath(dir / "Mail/13.MSG"), dir / "Mail/13.msg");
  EXPECT_EQ(resolvePath(""), "");
}

// Three names differing only in case each resolve to themselves, so an exact spelling is tried
// before any case-folded match.
TEST(Resolve, ExactSpellingWins) {
  ScratchDir dir;
  dir.put("AREA.SQD", "upper");
  dir.put("area.sqd", "lower");
  dir.put("Area.Sqd", "mixed");
  EXPECT_EQ(resolvePath(dir / "area.sqd"), dir / "area.sqd");
  EXPECT_EQ(resolvePath(dir / "AREA.SQD"), dir / "AREA.SQD");
  EXPECT_EQ(resolvePath(dir / "Area.Sqd"), dir / "Area.Sqd");
  // No exact match: the choice does not depend on directory order.
  EXPECT_EQ(resolvePath(dir / "aREA.sqd"), dir / "AREA.SQD");
}

TEST(Resolve, RemembersListingsButNeverServesStaleOrMissingNames) {
  ScratchDir dir;
  dir.put("X.MSG", "x");
  EXPECT_EQ(resolvePath(dir / "x.msg"), dir / "X.MSG");
  // Another program renames the file: the remembered name is checked.
  ASSERT_EQ(::rename((dir / "X.MSG").c_str(), (dir / "x.Msg").c_str()), 0);
  // The rename happens after the first lookup, so a remembered listing is out of date; the
  // resolver must recheck the name to find x.Msg.
  EXPECT_EQ(resolvePath(dir / "X.msg"), dir / "x.Msg");
  // A file created after the listing is found at once.
  dir.put("NEW.MSG", "n");
  EXPECT_EQ(resolvePath(dir / "new.msg"), dir / "NEW.MSG");
  ASSERT_EQ(::unlink((dir / "NEW.MSG").c_str()), 0);
  // After the unlink no entry matches, so the missing last level is lower-cased instead of being
  // served from an earlier listing.
  EXPECT_EQ(resolvePath(dir / "New.Msg"), dir / "new.msg");
}

TEST(Resolve, RelativePaths) {
  ScratchDir dir;
  ::mkdir((dir / "Sub").c_str(), 0777);
  dir.put("Sub/File.TXT", "x");
  const std::string old = std::filesystem::current_path().string();
  // Changing the working directory affects the whole process, so it is put back at the end;
  // relative inputs give relative results.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  EXPECT_EQ(resolvePath("sub\\file.txt"), "Sub/File.TXT");
  EXPECT_EQ(resolvePath("./SUB/FILE.TXT"), "./Sub/File.TXT");
  EXPECT_EQ(resolvePath("NEW.TXT"), "new.txt");
  ASSERT_EQ(::chdir(old.c_str()), 0);
}

}  // namespace
