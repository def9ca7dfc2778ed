#include "common/fileops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/filutil.h"
#include "scratch_dir.h"

namespace {

std::string contents(const std::string& path) {
  std::string s;
  EXPECT_TRUE(readWholeFile(path, s)) << path;
  return s;
}

TEST(Rename, NeverReplacesAnExistingFileInAnyCase) {
  ScratchDir dir;
  dir.put("1.MSG", "one");
  dir.put("2.MSG", "two");
  EXPECT_FALSE(renameNoReplace(dir / "1.msg", dir / "2.msg"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(contents(dir / "2.MSG"), "two");
  EXPECT_TRUE(renameNoReplace(dir / "1.msg", dir / "3.MSG"));
  EXPECT_EQ(contents(dir / "3.msg"), "one");
  EXPECT_FALSE(_file_exist(dir / "1.MSG"));
  EXPECT_TRUE(removeFile(dir / "3.Msg"));
  EXPECT_FALSE(_file_exist(dir / "3.msg"));
}

TEST(Replace, WholeFileIsReplacedOnlyOnCommit) {
  ScratchDir dir;
  dir.put("ZEPHLAST.DAT", "old");
  ::chmod((dir / "ZEPHLAST.DAT").c_str(), 0640);
  {
    ReplaceFile out(dir / "zephlast.dat");
    ASSERT_TRUE(out.isOpen());
    EXPECT_EQ(out.target(), dir / "ZEPHLAST.DAT");
    ASSERT_TRUE(out.file().write("half"));
    // Not committed: the old file stays and the temporary one goes.
  }
  EXPECT_EQ(contents(dir / "ZEPHLAST.DAT"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_TRUE(writeWholeFile(dir / "zephlast.dat", "new"));
  EXPECT_EQ(contents(dir / "ZEPHLAST.DAT"), "new");
  struct stat st;
  ASSERT_EQ(::stat((dir / "ZEPHLAST.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the mode is kept

  ASSERT_TRUE(writeWholeFile(dir / "AREAFILE.INC", "fresh"));
  EXPECT_EQ(contents(dir / "areafile.inc"), "fresh");
  EXPECT_FALSE(writeWholeFile(dir / "no/such/dir/x", "x"));
}

TEST(ReadOnly, IsTheAbsenceOfWriteBits) {
  ScratchDir dir;
  dir.put("a.msg", "x");
  ::chmod((dir / "a.msg").c_str(), 0664);
  EXPECT_FALSE(isReadOnly(dir / "A.MSG"));
  ASSERT_TRUE(setReadOnly(dir / "A.MSG", true));
  EXPECT_TRUE(isReadOnly(dir / "a.msg"));
  File f = File::open(dir / "a.msg", O_RDONLY);
  EXPECT_TRUE(isReadOnly(f));
  ASSERT_TRUE(setReadOnly(dir / "a.msg", false));
  struct stat st;
  ASSERT_EQ(::stat((dir / "a.msg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);  // the remembered mode comes back

  dir.put("b.msg", "x");
  ::chmod((dir / "b.msg").c_str(), 0444);
  ASSERT_TRUE(setReadOnly(dir / "b.msg", false));
  ASSERT_EQ(::stat((dir / "b.msg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // only the owner's write bit is added
  EXPECT_FALSE(isReadOnly(dir / "missing"));
}

}  // namespace
