// Tag files: saving, loading, descriptions.
#include <gtest/gtest.h>

#include "common/fileio.h"
#include "editor/config/tagfile.h"
#include "tests/common/scratch_dir.h"
#include "tests/config/areas_support.h"

namespace {

std::vector<std::string> tagged(const std::vector<AreaRecord>& areas) {
  std::vector<std::string> out;
  for (const AreaRecord& a : areas)
    if (a.flags & areaflag::kTagged) out.push_back(a.isSeparator() ? "-" : a.tag);
  return out;
}

TEST(TagFile, SaveWritesDescriptionAndTaggedAreasOnly) {
  ScratchDir dir;
  std::vector<AreaRecord> areas{testSeparator('A', "Heading"), testArea("ONE"), testArea("TWO"), testArea("THREE")};
  areas[0].flags |= areaflag::kTagged;  // never written, even if set
  areas[1].flags |= areaflag::kTagged;
  areas[3].flags |= areaflag::kTagged;
  // Tag file number 3 lives in the given directory as korved3.tag.
  const std::string path = tagFilePath(dir.path(), 3);
  EXPECT_EQ(path, dir / "korved3.tag");
  ASSERT_TRUE(saveTagFile(path, "Morning read", areas));
  std::string text;
  ASSERT_TRUE(readWholeFile(path, text));
  // The first line is the description after "; ". Then each tagged area's tag follows, one per
  // line, in list order. The tagged separator is left out.
  EXPECT_EQ(text, "; Morning read\nONE\nTHREE\n");
  EXPECT_EQ(tagFileDescription(path), "Morning read");
}

TEST(TagFile, LoadReplacesTheTagsAndToleratesDosLinesCommentsAndRepeats) {
  ScratchDir dir;
  // This file exercises several cases. It has CRLF line ends and a description line. "linux.user"
  // differs in case from the area's tag. "TWO" has a trailing comment after a blank. There is an
  // empty line, an unknown tag, a repeat of LINUX.USER, and a tab-indented tag.
  dir.put("set.tag", "; Evening\r\nlinux.user\r\nTWO ; comment\r\n\r\nunknown\r\nLINUX.USER\r\n\tindented\r\n");
  std::vector<AreaRecord> areas{testArea("ONE"), testArea("TWO"), testArea("LINUX.USER"), testArea("indented")};
  areas[0].flags |= areaflag::kTagged;
  // Loading clears ONE's earlier tag, so the file's tags replace the old set rather than adding to
  // it.
  ASSERT_TRUE(loadTagFile(dir / "set.tag", areas));
  // A line is cut at its first blank or tab, so an indented tag is empty.
  EXPECT_EQ(tagged(areas), (std::vector<std::string>{"TWO", "LINUX.USER"}));
}

TEST(TagFile, MissingFileChangesNothingAndHasNoDescription) {
  ScratchDir dir;
  std::vector<AreaRecord> areas{testArea("ONE")};
  areas[0].flags |= areaflag::kTagged;
  // A missing file makes loadTagFile return false and leaves ONE tagged.
  EXPECT_FALSE(loadTagFile(dir / "korved0.tag", areas));
  EXPECT_EQ(tagged(areas), (std::vector<std::string>{"ONE"}));
  // A missing file gives an empty optional, unlike an empty file, which gives an empty string.
  EXPECT_FALSE(tagFileDescription(dir / "korved0.tag").has_value());
}

TEST(TagFile, DescriptionForms) {
  ScratchDir dir;
  struct Case {
    std::string content, want;
  };
  // Only one blank after the semicolon is dropped. Without a semicolon the whole first line is the
  // description. An empty file yields "". A long description is cut to 248 characters.
  const Case cases[] = {
      {"; Plain\nTAG\n", "Plain"},
      {";NoBlank\n", "NoBlank"},
      {";  Two blanks\n", " Two blanks"},
      {"No semicolon\n", "No semicolon"},
      {"", ""},
      {"; " + std::string(300, 'd') + "\n", std::string(248, 'd')},
  };
  for (const Case& c : cases) {
    dir.put("d.tag", c.content);
    EXPECT_EQ(tagFileDescription(dir / "d.tag"), c.want) << c.content;
  }
}

}  // namespace
