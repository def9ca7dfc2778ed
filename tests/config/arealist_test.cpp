/*
 * Tests addArea and findArea against the shared area list that the ConfigTest fixture provides
 * through config() and areaList(). addArea fills in the attributes that each kind uses by default
 * and takes the tag as the description when none is given. It drops an area whose tag is already
 * in the list, compared without case, and one whose tag matches an ignore pattern. Separators are
 * always added and counted. findArea looks up a tag without case and returns an index that counts
 * separators too.
 */
#include "editor/config/arealist.h"

#include <gtest/gtest.h>

#include "config_fixture.h"
#include "editor/config/settings.h"

namespace {

// The format defaults to 3, so kind 1 gives 1 << 4 | 3 = 0x13.
AreaRecord makeArea(const std::string& tag, int kind, int format = 3) {
  AreaRecord a;
  a.tag = tag;
  a.type = static_cast<std::uint8_t>(kind << 4 | format);
  return a;
}

AreaRecord makeSeparator(const std::string& text) {
  AreaRecord s;
  s.description = text;
  s.flags = areaflag::kSeparator;
  return s;
}

using AreaListTest = ConfigTest;

TEST_F(AreaListTest, AddAreaAppliesKindDefaultsAndDescription) {
  // Each kind gets its own value so that the test can tell which default was applied; mail and
  // news take none of them and get -1.
  config().echomailAttributes = 0x100;
  config().netmailAttributes = 0x101;
  config().localAttributes = 0x102;
  struct Case { const char* tag; int kind; std::int32_t want; };
  const Case cases[] = {{"ECHO", 1, 0x100}, {"NET", 2, 0x101}, {"LOC", 3, 0x102},
                        {"MAIL", 4, -1},    {"NEWS", 5, -1}};
  for (const Case& c : cases) ASSERT_TRUE(addArea(makeArea(c.tag, c.kind)));
  const auto& areas = areaList().areas;
  ASSERT_EQ(areas.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(areas[i].attributes, cases[i].want) << cases[i].tag;
    // No description was given, so the tag is used.
    EXPECT_EQ(areas[i].description, cases[i].tag);
    EXPECT_EQ(areas[i].settings, &areaList().defaults);
  }
  // Attributes and a description of its own are kept.
  AreaRecord own = makeArea("OWN", 1);
  own.attributes = 7;
  own.description = "Own words";
  ASSERT_TRUE(addArea(own));
  EXPECT_EQ(areaList().areas.back().attributes, 7);
  EXPECT_EQ(areaList().areas.back().description, "Own words");
}

TEST_F(AreaListTest, DuplicateTagIsReportedAndDropped) {
  ASSERT_TRUE(addArea(makeArea("Fido.Talk", 1)));
  // The duplicate message goes to stderr, so it is captured to compare the exact text.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(addArea(makeArea("FIDO.TALK", 2)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Area FIDO.TALK is already defined.\n");
  ASSERT_EQ(areaList().areas.size(), 1u);
  // The first definition is kept: kind 1, not the kind 2 of the duplicate.
  EXPECT_EQ(areaList().areas[0].kind(), 1);
}

TEST_F(AreaListTest, IgnoredPatternsDropAreasButNeverSeparators) {
  // "TE?T" matches "test" without case but not "TESTS": ? stands for exactly one character.
  config().ignoredAreas = {"local.*", "TE?T"};
  EXPECT_FALSE(addArea(makeArea("LOCAL.BINKD", 1)));
  EXPECT_FALSE(addArea(makeArea("test", 1)));
  EXPECT_TRUE(addArea(makeArea("TESTS", 1)));
  // Separators have no tag of their own and always go in, duplicates or not.
  EXPECT_TRUE(addArea(makeSeparator("Local")));
  EXPECT_TRUE(addArea(makeSeparator("Local")));
  // TESTS and the two separators make three.
  EXPECT_EQ(areaList().areas.size(), 3u);
  EXPECT_EQ(areaList().separatorCount, 2);
}

TEST_F(AreaListTest, FindAreaIgnoresCaseAndSkipsSeparators) {
  AreaRecord sep = makeSeparator("Heading");
  sep.tag = "HIDDEN";  // a separator never matches, whatever its tag holds
  addArea(sep);
  addArea(makeArea("Alpha", 1));
  addArea(makeArea("beta", 1));
  // The returned index counts separators, so Alpha, added after the separator, is at 1; a miss
  // gives -1.
  EXPECT_EQ(findArea("HIDDEN"), -1);
  EXPECT_EQ(findArea("ALPHA"), 1);
  EXPECT_EQ(findArea("Beta"), 2);
  EXPECT_EQ(findArea("gamma"), -1);
  EXPECT_EQ(findArea(""), -1);
}

}  // namespace
