// Random writes, replacements and deletions against an in-memory model.
// After every step the base must be consistent on disk (both chains sound,
// every frame in exactly one chain, the index in chain order) and hold
// exactly the model's messages; after reopening as well. The seed is fixed,
// so a failure repeats.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/msgbase/squish/squish.h"
#include "tests/msgbase/squish_util.h"

using namespace sqtest;

namespace {

// One message as the test expects to read it back. Control lines keep their leading \x01 here, and
// uid stays 0 until the message is appended to the model.
struct ModelMsg {
  std::uint32_t uid = 0;
  std::string subject;
  std::string to;
  std::vector<std::string> control;
  std::vector<std::string> body;
};

// The random source together with the expected contents of the base. msgs is in position order, so
// msgs[pos - 1] is position pos. max and skip mirror the two header fields that the last branch of
// the test patches.
class Model {
 public:
  explicit Model(std::uint32_t seed) : rng_(seed) {}

  // Both bounds are inclusive.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  std::string text(int maxLen) {
    // The length runs from 0 to maxLen, and every byte is printable ASCII from 0x20 to 0x7E, so a
    // text never holds a line end or a \x01.
    std::string s(std::size_t(pick(0, maxLen)), ' ');
    for (char& c : s) c = static_cast<char>(pick(0x20, 0x7E));
    return s;
  }

  // A message of random size: from empty to several text chunks long.
  ModelMsg make(int serial) {
    ModelMsg m;
    m.subject = "msg " + std::to_string(serial) + " " + text(20);
    m.to = text(30);
    for (int i = pick(0, 3); i > 0; --i) m.control.push_back("\x01" "CTL" + text(40));
    // One message in five (pick(0, 4) == 0) gets 30 to 80 lines, so it spans several text chunks.
    // The others get 0 to 6 lines.
    const int lines = pick(0, 4) == 0 ? pick(30, 80) : pick(0, 6);
    for (int i = 0; i < lines; ++i) {
      std::string l = text(120);
      m.body.push_back(l.empty() ? "-" : l);  // empty lines are not stored
    }
    return m;
  }

  std::vector<ModelMsg> msgs;
  std::uint32_t nextUid = 1;
  // A max of 0 means no limit. Otherwise appending trims the oldest messages that follow the first
  // skip ones.
  std::uint32_t max = 0, skip = 0;

 private:
  std::mt19937 rng_;
};

// fill adds the \x01 and the line end itself, so the model's marker is stripped here to avoid
// doubling it.
void fillFrom(MsgBase& b, const ModelMsg& m) {
  std::vector<std::string> ctl;
  for (const std::string& c : m.control) ctl.push_back(c.substr(1));
  fill(b, "Prop Sender", m.to, m.subject, m.body, ctl);
}

::testing::AssertionResult matches(MsgBase& b, const Model& model, std::int32_t pos) {
  const ModelMsg& m = model.msgs[std::size_t(pos) - 1];
  if (!b.selectMsg(pos)) return ::testing::AssertionFailure() << "select " << pos << ": " << b.lastError;
  std::vector<std::string> want = m.control;
  want.insert(want.end(), m.body.begin(), m.body.end());
  // A message with no control and no body lines reads back as one empty line.
  if (want.empty()) want.push_back("");
  const std::vector<std::string> got = readLines(b);
  if (got != want) return ::testing::AssertionFailure() << "text of position " << pos << " differs";
  if (std::string(b.record.subject) != m.subject || std::string(b.record.to) != m.to)
    return ::testing::AssertionFailure() << "header of position " << pos << " differs";
  if (b.record.number != m.uid) return ::testing::AssertionFailure() << "id of position " << pos;
  // The read with flag 4 must fill toKey with the index hash of the recipient.
  if (!b.readMsg(4) || b.record.toKey != nameHash(m.to))
    return ::testing::AssertionFailure() << "index hash of position " << pos;
  return ::testing::AssertionSuccess();
}

// The model's ids in position order, in the same form as ids() gives for the base.
std::vector<std::uint32_t> uids(const Model& model) {
  std::vector<std::uint32_t> v;
  for (const ModelMsg& m : model.msgs) v.push_back(m.uid);
  return v;
}

}  // namespace

TEST(SquishProperty, RandomChangesMatchTheModel) {
  kvtest::TempDir dir;
  const std::string base = dir.file("prop");
  Model model(20261216);
  auto b = std::make_unique<MsgBaseSquish>(base, 0);
  ASSERT_TRUE(b->open());

  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int n = int(model.msgs.size());
    // Ops 0-44 append, 45-64 replace, 65-91 delete, 92-96 reopen and 97-99 change max and skip. An
    // empty base always appends, because the other branches need a position.
    const int op = model.pick(0, 99);
    if (op < 45 || n == 0) {
      ModelMsg m = model.make(step);
      fillFrom(*b, m);
      ASSERT_TRUE(b->writeMsg(0)) << b->lastError;
      // This models the base's trimming before the new message goes in. For example, with max 3,
      // skip 1 and uids [1,2,3], the entry at index 1 is erased to leave [1,3], and the append
      // then gives [1,3,4].
      while (model.max != 0 && model.msgs.size() >= model.max && model.msgs.size() > model.skip)
        model.msgs.erase(model.msgs.begin() + model.skip);
      m.uid = model.nextUid++;
      model.msgs.push_back(m);
    } else if (op < 65) {
      const int pos = model.pick(1, n);
      ModelMsg m = model.make(step);
      m.uid = model.msgs[std::size_t(pos) - 1].uid;
      ASSERT_TRUE(b->selectMsg(pos));
      fillFrom(*b, m);
      ASSERT_TRUE(b->writeMsg(1)) << b->lastError;
      EXPECT_EQ(b->record.number, m.uid);
      model.msgs[std::size_t(pos) - 1] = m;
    } else if (op < 92) {
      const int pos = model.pick(1, n);
      ASSERT_TRUE(b->selectMsg(pos));
      ASSERT_TRUE(b->removeMsg()) << b->lastError;
      // Every later position moves down by one, just as in the base.
      model.msgs.erase(model.msgs.begin() + (pos - 1));
    } else if (op < 97) {
      b->close();
      b = std::make_unique<MsgBaseSquish>(base, 0);
      ASSERT_TRUE(b->open());
      for (std::int32_t p = 1; p <= b->msgCount(); ++p) ASSERT_TRUE(matches(*b, model, p));
    } else {
      // Another program sets a new maximum and skip count.
      b->close();
      // Half the time there is no limit; otherwise max is 2 to 12. skip is 0 to 4.
      model.max = std::uint32_t(model.pick(0, 1) ? model.pick(2, 12) : 0);
      model.skip = std::uint32_t(model.pick(0, 4));
      // The header is patched while the base is closed, so the next open() reads the new skip
      // count at offset 12 and the new maximum at offset 124.
      patch(base + ".sqd", 12, u32(model.skip));
      patch(base + ".sqd", 124, u32(model.max));
      ASSERT_TRUE(b->open());
    }
    // After every step the files on disk must pass the full check, and the base's ids must equal
    // the model's.
    ASSERT_TRUE(consistent(base));
    ASSERT_EQ(ids(*b), uids(model));
    if (!model.msgs.empty()) {
      ASSERT_TRUE(matches(*b, model, model.pick(1, int(model.msgs.size()))));
    }
  }
  // The final close and reopen must leave every message intact.
  b->close();
  ASSERT_TRUE(b->open());
  ASSERT_EQ(ids(*b), uids(model));
  for (std::int32_t p = 1; p <= b->msgCount(); ++p) ASSERT_TRUE(matches(*b, model, p));
}
