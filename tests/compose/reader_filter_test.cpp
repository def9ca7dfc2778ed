// The reader's message filter: which entry matches, and what each action
// does with a message.
#include <gtest/gtest.h>

#include "editor/compose/reader/readerfilter.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/msgbase/msgbase.h"

namespace {

// Builds a record with both names, the subject and the two addresses parsed from text, as the
// filter entries are matched against them.
MsgRecord message(const char* from, const char* fromAddr, const char* to, const char* toAddr,
                  const char* subject) {
  MsgRecord r;
  setField(r.from, from);
  setField(r.to, to);
  setField(r.subject, subject);
  setaddress(r.orig, fromAddr);
  setaddress(r.dest, toAddr);
  return r;
}

// test is a bit set of the fields to compare, and action is signed because -1 stands for an entry
// that does nothing.
AreaFilter entry(std::uint8_t test, std::string pattern, std::string addr, std::int8_t action) {
  AreaFilter f;
  f.test = test;
  f.pattern = std::move(pattern);
  f.addressPattern = std::move(addr);
  f.action = action;
  return f;
}

class ReaderFilterTest : public ::testing::Test {
 protected:
  // The area type packs the kind into the high nibble and the base format into the low one; every
  // area shares the fixture's settings, so a later change to settings is seen even by an
  // AreaRecord made earlier.
  AreaRecord area(int kind = areakind::kEcho) {
    AreaRecord a;
    a.type = static_cast<std::uint8_t>(kind << 4 | baseformat::kJam);
    a.settings = &settings;
    return a;
  }
  AreaSettings settings;
  const MsgRecord msg = message("Olaf Brenner", "2:240/17.3", "Mara Lindqvist", "2:240/5",
                                "Re: Spam of the week");
};

TEST_F(ReaderFilterTest, EntryMatching) {
  struct Case {
    AreaFilter f;
    bool netmail;
    bool want;
    const char* why;
  };
  // The sender needs both a name match and an address pattern, so an empty address pattern never
  // matches; recipients count only in netmail; a subject matches as a substring regardless of
  // case, and an empty subject text matches nothing.
  const Case cases[] = {
      {entry(AreaFilter::kSender, "olaf*", "*", 3), false, true, "sender wildcard, any case"},
      {entry(AreaFilter::kSender, "Olaf Brenner", "2:240/17.3", 3), false, true, "address text"},
      {entry(AreaFilter::kSender, "Olaf Brenner", "2:240/17", 3), false, false, "point differs"},
      {entry(AreaFilter::kSender, "Olaf Brenner", "2:240/*", 3), false, true, "address wildcard"},
      {entry(AreaFilter::kSender, "Olaf Brenner", "", 3), false, false, "no address pattern"},
      {entry(AreaFilter::kRecipient, "Mara*", "*", 3), false, false, "recipient outside netmail"},
      {entry(AreaFilter::kRecipient, "Mara*", "*", 3), true, true, "recipient in netmail"},
      {entry(AreaFilter::kRecipient, "Mara*", "1:*", 3), true, false, "recipient zone differs"},
      {entry(AreaFilter::kSender | AreaFilter::kRecipient, "Mara*", "*", 3), true, true,
       "either name"},
      {entry(AreaFilter::kSubject, "SPAM", "", 3), false, true, "subject contains, any case"},
      {entry(AreaFilter::kSubject, "ham", "", 3), false, false, "subject lacks it"},
      {entry(AreaFilter::kSubject, "", "", 3), false, false, "empty subject text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filterEntryMatches(c.f, msg, c.netmail), c.want) << c.why;
}

TEST_F(ReaderFilterTest, FirstMatchWinsAndDefaultAction) {
  // The second entry matches first; its action 4 defers to the area default, so the result follows
  // defaultFilterAction (1 here, then 3 after the reader override), and the third entry is never
  // reached.
  settings.filters = {entry(AreaFilter::kSubject, "nothing here", "", 3),
                      entry(AreaFilter::kSender, "Olaf*", "*", 4),
                      entry(AreaFilter::kSubject, "spam", "", 3)};
  settings.defaultFilterAction = 1;
  const AreaRecord a = area();
  EXPECT_EQ(filterAction(msg, a), 1);
  setReaderDefaultFilterAction(a, 3);  // the reader's menu changes it for the run
  EXPECT_EQ(filterAction(msg, a), 3);
  // Clears the run's override, so the default is read from the settings again.
  resetReaderState();
  settings.defaultFilterAction = 4;  // a default pointing at itself does nothing
  EXPECT_EQ(filterAction(msg, a), filteraction::kNone);
  settings.filters[1].action = -1;  // a matching "none" entry still ends the search
  EXPECT_EQ(filterAction(msg, a), filteraction::kNone);
  settings.filters.clear();
  EXPECT_EQ(filterAction(msg, a), filteraction::kNone);
}

TEST_F(ReaderFilterTest, Verdicts) {
  // The lowercase name still matches the recipient "Mara Lindqvist", so action 2 shows the message
  // to this user and skips it for anyone else; actions 0 and -1 show it, 1 hides the text and 3
  // skips it.
  const std::vector<UserIdentity> me{{"mara lindqvist", {}}};
  const std::vector<UserIdentity> other{{"Someone Else", {}}};
  struct Case {
    int action;
    const std::vector<UserIdentity>& names;
    FilterVerdict want;
  };
  const Case cases[] = {
      {0, me, FilterVerdict::kShow},        {1, me, FilterVerdict::kHideText},
      {2, me, FilterVerdict::kShow},        {2, other, FilterVerdict::kSkip},
      {3, me, FilterVerdict::kSkip},        {-1, other, FilterVerdict::kShow},
  };
  for (const Case& c : cases) {
    // A single entry that always matches the subject, so the verdict depends only on the case's
    // action.
    settings.filters = {entry(AreaFilter::kSubject, "spam", "", static_cast<std::int8_t>(c.action))};
    EXPECT_EQ(filterVerdict(msg, area(), c.names), c.want) << "action " << c.action;
  }
}

}  // namespace
