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

// A staged file shows up under its name whole or not at all: placed as new
// it never replaces a file in any case, placed over a file it needs that
// file to be there still, and an unplaced one leaves nothing behind.
TEST(Staged, PlacesWholeFilesWithoutClobberingOrResurrecting) {
  ScratchDir dir;
  auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir.path()),
                         std::filesystem::directory_iterator());
  };
  dir.put("2.MSG", "taken");
  {
    StagedFile f(dir.path(), ".tmp", 0640);
    ASSERT_TRUE(f.isOpen());
    ASSERT_TRUE(f.file().write("new"));
    EXPECT_FALSE(f.placeNew(dir / "2.msg"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(contents(dir / "2.MSG"), "taken");
    ASSERT_TRUE(f.placeNew(dir / "3.msg"));
    EXPECT_EQ(f.file().seek(0), 0);  // still open, now as 3.msg
    ASSERT_TRUE(f.file().write("N"));
  }
  EXPECT_EQ(contents(dir / "3.msg"), "New");
  struct stat st;
  ASSERT_EQ(::stat((dir / "3.msg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(entries(), 2);

  {
    StagedFile f(dir.path(), ".tmp", 0644);
    ASSERT_TRUE(f.file().write("replaced"));
    ASSERT_TRUE(f.placeOver(dir / "2.msg"));
  }
  EXPECT_EQ(contents(dir / "2.MSG"), "replaced");
  EXPECT_EQ(entries(), 2);  // the old file went with the temporary name
  {
    StagedFile f(dir.path(), ".tmp", 0644);
    ASSERT_TRUE(f.file().write("ghost"));
    EXPECT_FALSE(f.placeOver(dir / "4.msg"));  // deleted by another program
    EXPECT_EQ(errno, ENOENT);
    StagedFile unplaced(dir.path(), ".tmp", 0644);
    ASSERT_TRUE(unplaced.file().write("half"));
  }
  EXPECT_FALSE(_file_exist(dir / "4.msg"));
  EXPECT_EQ(entries(), 2);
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
