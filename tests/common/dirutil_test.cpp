#include "common/dirutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

TEST(DirCreate, MakesEveryLevelAtBothSeparators) {
  ScratchDir dir;
  const std::string path = dir.path() + "\\A\\B/C\\";
  EXPECT_TRUE(_dir_create(path));
  EXPECT_TRUE(_dir_exist(dir / "a"));
  EXPECT_TRUE(_dir_exist(dir / "a/b/c"));
  EXPECT_TRUE(_dir_exist(dir.path() + "\\A\\B\\C"));
  // New levels get lower-case names.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  // A second call finds everything there.
  EXPECT_TRUE(_dir_create(path));
}

TEST(DirCreate, ReusesExistingLevelsInAnyCase) {
  ScratchDir dir;
  ::mkdir((dir / "Mail").c_str(), 0777);
  EXPECT_TRUE(_dir_create(dir / "MAIL/NetMail"));
  EXPECT_TRUE(_dir_exist(dir / "Mail/netmail"));
  EXPECT_FALSE(std::filesystem::exists(dir / "mail"));  // no second, lower-case "mail"
  EXPECT_TRUE(std::filesystem::exists(dir / "Mail/netmail"));
}

TEST(DirCreate, Failures) {
  ScratchDir dir;
  dir.put("file", "x");
  EXPECT_FALSE(_dir_create(""));
  EXPECT_FALSE(_dir_create("C:\\FIDO"));
  EXPECT_FALSE(_dir_create(dir / "file/sub"));  // a plain file is in the way
  EXPECT_FALSE(_dir_create(dir / "file"));
  EXPECT_FALSE(_dir_exist(dir / "file"));
  EXPECT_FALSE(_dir_exist(""));
}

TEST(DirScan, MatchesIgnoringCase) {
  ScratchDir dir;
  dir.put("1.MSG", "abc");
  dir.put("2.msg", "");
  dir.put("lastread", "");
  ::mkdir((dir / "Sub").c_str(), 0777);
  const auto msgs = scanDir(dir.path(), "*.msg");
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].name, "1.MSG");
  EXPECT_EQ(msgs[0].size, 3);
  EXPECT_FALSE(msgs[0].isDir);
  EXPECT_TRUE(msgs[0].isFile);
  EXPECT_EQ(msgs[1].name, "2.msg");

  const auto all = scanDir(dir.path(), "*.*");  // every name, dots or not
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].name, "lastread");
  EXPECT_TRUE(all[2].isDir);
  EXPECT_FALSE(all[2].isFile);
  EXPECT_TRUE(scanDir(dir / "missing", "*").empty());

  // Neither a pipe nor a dangling link is a plain file.
  ASSERT_EQ(::mkfifo((dir / "pipe.msg").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("nowhere", (dir / "gone.msg").c_str()), 0);
  std::vector<std::string> plain;
  for (const DirEntry& e : scanDir(dir.path(), "*.msg"))
    if (e.isFile) plain.push_back(e.name);
  EXPECT_EQ(plain, (std::vector<std::string>{"1.MSG", "2.msg"}));
}

}  // namespace
