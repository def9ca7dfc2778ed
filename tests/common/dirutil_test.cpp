#include "common/dirutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

#include "common/pathres.h"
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

// A configured path thousands of levels deep: made and resolved in time
// that grows with its length (each level is looked up in the one before
// it), and one past the system's limit refused before anything is made.
TEST(DirCreate, DeepPathsTakeBoundedWorkAndTooLongOnesAreRefused) {
  ScratchDir dir;
  std::string deep = dir.path() + "/DEEP";
  while (deep.size() + 2 < 4000) deep += "/A";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string lower = deep;
    for (std::size_t i = dir.path().size(); i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
    const bool ok = _dir_create(deep) && std::filesystem::is_directory(lower) && resolvePath(deep + "/X.MSG") == lower + "/x.msg" &&
                    _dir_create(deep);
    ::_exit(ok ? 0 : 1);
  }
  // A few hundred milliseconds at most; minutes when each level walked the
  // whole path again.
  int status = 0;
  pid_t done = 0;
  for (int tenths = 0; tenths < 300 && done == 0; ++tenths) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) ::usleep(100000);
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "making and resolving a path of 2,000 levels took more than 30 s";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // rm walks the tree level by level; removing it by full paths would take
  // as long as the old resolver did.
  EXPECT_EQ(std::system(("rm -rf '" + dir.path() + "/deep'").c_str()), 0);

  std::string tooLong = dir.path() + "/long";
  while (tooLong.size() <= PATH_MAX) tooLong += "/level";
  errno = 0;
  EXPECT_FALSE(_dir_create(tooLong));
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_FALSE(std::filesystem::exists(dir / "long"));  // nothing half made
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
