// mkdemo as a process: the setup it writes opens through the message base
// kit with the threads, control lines and lastread positions a demo needs,
// the content is the same on every run, and a finished setup is kept.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <memory>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "editor/config/charmaps.h"
#include "editor/msgbase/create.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "editor/msgbase/msgbase.h"

namespace fs = std::filesystem;

namespace {

// Path of the built generator. Every test runs it as a separate process, so it must already sit in
// KORVANE_BIN_DIR.
const std::string kMkdemo = std::string(KORVANE_BIN_DIR) + "/mkdemo";

// One demo area as the kit opens it: the tag as it appears in the configuration, the base format,
// a path relative to the setup directory, a board number, and the area kind. In kAreas the board
// number is nonzero only for the Hudson areas, which share bases/hudson.
struct Bases {
  const char* tag;
  int format;
  const char* path;
  int board;
  int kind;
};

// The areas the demo configuration defines (checked against korved.cfg below).
constexpr Bases kAreas[] = {
    {"NETMAIL", baseformat::kFido, "bases/netmail", 0, areakind::kNet},
    {"NET.ARCHIVE", baseformat::kSquish, "bases/netarch", 0, areakind::kNet},
    {"FIDO.GENERAL", baseformat::kJam, "bases/fidogen", 0, areakind::kEcho},
    {"LINUX.USER", baseformat::kSquish, "bases/linuxusr", 0, areakind::kEcho},
    {"R24.SYSOP", baseformat::kHudson, "bases/hudson", 1, areakind::kEcho},
    {"MODEM.TALK", baseformat::kFido, "bases/modem", 0, areakind::kEcho},
    {"TECH.HELP", baseformat::kHudson, "bases/hudson", 2, areakind::kEcho},
    {"LOCAL.NOTES", baseformat::kJam, "bases/notes", 0, areakind::kLocal},
    {"LOCAL.BBS", baseformat::kHudson, "bases/hudson", 3, areakind::kLocal},
    {"TREFFPUNKT", baseformat::kJam, "bases/treff", 0, areakind::kEcho},
    {"RU.FIDO", baseformat::kJam, "bases/rufido", 0, areakind::kEcho},
    {"RU.MODEM", baseformat::kFido, "bases/rumodem", 0, areakind::kEcho},
};

// The name the personal-mail checks compare against. openArea also turns it into the JAM user key
// through jam::nameCrc.
constexpr char kUser[] = "Mara Lindqvist";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so later
// finds fail instead of throwing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the generator through the shell with standard output discarded. The wait status becomes the
// exit code, or -1 when the process ended by a signal. The directory goes in unquoted, so a path
// with a blank reaches the generator as two arguments.
int runMkdemo(const fs::path& dir) {
  const std::string cmd = kMkdemo + " " + dir.string() + " >/dev/null";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Builds the kit's base for one area under dir and opens it. A base that cannot be created or
// opened comes back null, so callers need only one check.
std::unique_ptr<MsgBase> openArea(const fs::path& dir, const Bases& a) {
  MsgBaseParams p;
  p.format = a.format;
  p.path = (dir / a.path).string();
  p.board = a.board;
  p.jamUserKey = jam::nameCrc(kUser);
  auto base = createMsgBase(p);
  if (base && !base->open()) base.reset();
  return base;
}

// Everything of a message that the generator decides.
std::string fingerprint(MsgBase& b, std::int32_t pos) {
  // A message that cannot be selected or read gives a fixed marker. Two runs failing at the same
  // position still compare equal, while a failure on only one side differs.
  if (!b.selectMsg(pos) || !b.readMsg(readflag::kText)) return "unreadable";
  // From, to and subject, then the day, hour and minute written, joined with bars. Seconds, month
  // and year do not take part in the comparison.
  std::string s = std::string(fieldView(b.record.from)) + "|" + fieldView(b.record.to).data() + "|" +
                  fieldView(b.record.subject).data() + "|" + std::to_string(b.record.written.tm_mday) + ":" +
                  std::to_string(b.record.written.tm_hour) + ":" + std::to_string(b.record.written.tm_min) + "|";
  // Body lines are appended without separators, so only their joined text is compared.
  for (const LINE& l : b.record.bodyLines) s += l.text;
  // Released before returning, since the next call selects another message on the same base.
  b.releaseMsg();
  return s;
}

// Each test gets its own directory, made by mkdtemp under the system temp directory and removed
// with all its contents afterwards.
class MkdemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "mkdemo.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(MkdemoTest, AreasOpenWithThreadsKludgesAndLastread) {
  const fs::path dir = root_ / "demo";
  // The demo directory does not exist before this run; the generator creates it.
  ASSERT_EQ(runMkdemo(dir), 0);
  const std::string cfg = slurp(dir / "korved.cfg");
  EXPECT_TRUE(fs::is_regular_file(dir / "korved.lng"));
  EXPECT_TRUE(fs::is_regular_file(dir / "zephkeys.cfg"));

  // Totals over all areas: messages, mail to the user, replies found in their parent's reply list,
  // areas with unread mail, and unread netmail to the user.
  int total = 0, toUser = 0, linked = 0, unreadAreas = 0, unreadNetToUser = 0;
  // Keys are the distinct formats and kinds seen; the map sizes are checked after the loop.
  std::map<int, int> formats, kinds;
  for (const Bases& a : kAreas) {
    SCOPED_TRACE(a.tag);
    // The trailing blank keeps a tag from matching as the start of a longer tag.
    EXPECT_NE(cfg.find(std::string("AreaDef ") + a.tag + " "), std::string::npos);
    auto base = openArea(dir, a);
    ASSERT_TRUE(base);
    const std::int32_t count = base->msgCount();
    EXPECT_GE(count, 10);
    total += count;
    ++formats[a.format];
    ++kinds[a.kind];
    const std::int32_t lastread = base->getLastRead();
    // A lastread equal to count means everything is read. For example, lastread 7 of 12 leaves 5
    // unread and counts the area as unread.
    EXPECT_LE(lastread, count);
    if (lastread < count) ++unreadAreas;
    bool sawIntl = false, sawSeenBy = false, sawMsgid = false, sawReply = false;
    // Message positions run from 1 to msgCount inclusive.
    for (std::int32_t pos = 1; pos <= count; ++pos) {
      ASSERT_TRUE(base->selectMsg(pos));
      ASSERT_TRUE(base->readMsg(readflag::kText));
      const MsgRecord& r = base->record;
      if (fieldView(r.to) == kUser) {
        ++toUser;
        // Mail to the user behind the lastread is unread: never Received.
        if (pos > lastread) {
          EXPECT_EQ(r.attr & attr::kRcv, 0u) << "message " << pos;
          if (a.kind == areakind::kNet) ++unreadNetToUser;
        }
      }
      for (const LINE& l : r.bodyLines) {
        // rfind with start 0 is a prefix test. The \x01 byte opens a control line.
        sawIntl |= l.text.rfind("\x01INTL ", 0) == 0;
        sawSeenBy |= l.text.rfind("SEEN-BY: ", 0) == 0;
        sawMsgid |= l.text.rfind("\x01MSGID: ", 0) == 0;
        sawReply |= l.text.rfind("\x01REPLY: ", 0) == 0;
      }
      // A reply link points at a message that lists this one among its replies.
      if (r.replyTo != 0) {
        // The number is kept before releasing, because selecting the parent replaces record.
        const std::uint32_t self = r.number;
        // A position of 0 or less means the parent's number is not in the base, which the assert
        // below rejects.
        const std::int32_t parentPos = base->numberToPos(r.replyTo);
        base->releaseMsg();
        ASSERT_GT(parentPos, 0);
        ASSERT_TRUE(base->selectMsg(parentPos));
        // JAM chains the replies of a message through their next-reply
        // links, which only a chain read follows.
        ASSERT_TRUE(base->readMsg(a.format == baseformat::kJam ? readflag::kChain : readflag::kHeader));
        bool listed = false;
        // Scans every reply slot the read filled in for this message's own number.
        for (std::uint32_t n : base->record.replies) listed |= n == self;
        // Squish headers hold several reply links and JAM chains them; the
        // other formats keep the first reply, and later replies find no
        // room there.
        if (a.format == baseformat::kSquish || a.format == baseformat::kJam) {
          EXPECT_TRUE(listed) << "message " << self;
        } else {
          // Only the first slot is checked. It holds some reply, not necessarily this one.
          EXPECT_NE(base->record.replies[0], 0u) << "message " << self;
        }
        // Counts only replies the parent actually lists, so later replies in the other formats do
        // not count.
        if (listed) ++linked;
      }
      base->releaseMsg();
    }
    EXPECT_TRUE(sawMsgid);
    EXPECT_TRUE(sawReply);
    // INTL must appear exactly in netmail areas, and SEEN-BY exactly in echomail areas; local
    // areas have neither.
    EXPECT_EQ(sawIntl, a.kind == areakind::kNet);
    EXPECT_EQ(sawSeenBy, a.kind == areakind::kEcho);
    // Closed before the next area, since three areas open the same Hudson directory with different
    // boards.
    base->close();
  }
  // Lower bounds only. With 12 areas of at least 10 messages each, count alone would give 120, so
  // 250 asks for more.
  EXPECT_GE(total, 250);
  EXPECT_GE(toUser, 10);
  EXPECT_GE(unreadNetToUser, 1);
  EXPECT_GE(linked, 50);
  EXPECT_GE(unreadAreas, 3);
  // kAreas holds Fido, Squish, JAM and Hudson areas of net, echo and local kinds, and every one
  // must be seen.
  EXPECT_EQ(formats.size(), 4u);
  EXPECT_EQ(kinds.size(), 3u);
}

// The Latin-1 echo stores ISO 8859-1 bytes under a CHRS line, and the maps
// copied into the setup turn them into code page 437 for reading.
TEST_F(MkdemoTest, LatinOneAreaReadsThroughTheCopiedMaps) {
  const fs::path dir = root_ / "demo";
  ASSERT_EQ(runMkdemo(dir), 0);
  CharMaps maps;
  // The maps are loaded from the generated setup directory, so the generator must have placed them
  // there.
  ASSERT_EQ(maps.load(dir.string()), CharMaps::LoadStatus::kOk);
  ASSERT_NE(maps.findReadMap("LATIN-1 2"), nullptr);

  // Looks up an area by tag. The tag must be in kAreas, because the found iterator is dereferenced
  // without a check.
  const auto area = [](std::string_view tag) {
    return *std::find_if(std::begin(kAreas), std::end(kAreas), [tag](const Bases& a) { return a.tag == tag; });
  };
  // The Russian echoes store their own charsets' bytes and name them.
  for (const auto& [tag, from, charset] :
       {std::tuple<const char*, std::string, std::string>{"RU.FIDO", "Нина Соколова", "UTF-8 4"},
        {"RU.MODEM", "\x88\xA3\xAE\xE0\xEC \x82\xAE\xAB\xAA\xAE\xA2", "CP866 2"}}) {
    auto ru = openArea(dir, area(tag));
    ASSERT_TRUE(ru) << tag;
    ASSERT_TRUE(ru->selectMsg(1)) << tag;
    ASSERT_TRUE(ru->readMsg(readflag::kText)) << tag;
    // Fills record.charset from the CHRS control line in the body, which the check below reads.
    parseControlLines(ru->record, ru->record.bodyLines.head(), area(tag).format);
    // The sender is compared as stored bytes, before any translation.
    EXPECT_EQ(std::string(fieldView(ru->record.from)), from) << tag;
    EXPECT_EQ(std::string(fieldView(ru->record.charset)), charset) << tag;
    ru->releaseMsg();
  }

  auto base = openArea(dir, area("TREFFPUNKT"));
  ASSERT_TRUE(base);
  ASSERT_GE(base->msgCount(), 8);
  ASSERT_TRUE(base->selectMsg(1));
  ASSERT_TRUE(base->readMsg(readflag::kText));
  MsgRecord& r = base->record;
  EXPECT_EQ(std::string(fieldView(r.from)), "J\xFCrgen Wei\xDF");  // as stored: Latin-1
  parseControlLines(r, r.bodyLines.head(), baseformat::kJam);
  EXPECT_EQ(std::string(fieldView(r.charset)), "LATIN-1 2");
  // Runs after parseControlLines has set the charset that names the Latin-1 read map.
  ASSERT_EQ(translateMsg(maps, r, MapDirection::kRead), 1);
  EXPECT_EQ(std::string(fieldView(r.from)), "J\x81rgen Wei\xE1");   // code page 437
  // The literal is split after \xE1 so that the following e is not taken as a third hex digit.
  EXPECT_EQ(std::string(fieldView(r.subject)), "Gr\x81\xE1" "e aus K\x94ln");
  base->releaseMsg();
}

TEST_F(MkdemoTest, SameContentEveryRunAndAFinishedSetupIsKept) {
  const fs::path one = root_ / "one", two = root_ / "two";
  ASSERT_EQ(runMkdemo(one), 0);
  // Two fresh directories, so the second run cannot reuse the first one's files.
  ASSERT_EQ(runMkdemo(two), 0);
  for (const Bases& a : kAreas) {
    SCOPED_TRACE(a.tag);
    auto b1 = openArea(one, a), b2 = openArea(two, a);
    ASSERT_TRUE(b1 && b2);
    ASSERT_EQ(b1->msgCount(), b2->msgCount());
    // Counts are asserted equal first, so the loop bound fits both bases.
    for (std::int32_t pos = 1; pos <= b1->msgCount(); ++pos) EXPECT_EQ(fingerprint(*b1, pos), fingerprint(*b2, pos));
  }

  // A second run over a finished setup leaves the user's state alone.
  const fs::path cfg = one / "korved.cfg";
  { std::ofstream(cfg, std::ios::app) << "; edited by the user\n"; }
  // The ofstream lives only in the block above, so the appended line is flushed and closed before
  // the file is read back.
  const std::string edited = slurp(cfg);
  // The rerun must still exit with 0 and leave the edited configuration byte for byte.
  ASSERT_EQ(runMkdemo(one), 0);
  EXPECT_EQ(slurp(cfg), edited);
}

// docs/areas.md gives each demo area's numbers; they must be the demo's own.
TEST_F(MkdemoTest, DocumentedNumbersAreTheDemosOwn) {
  const fs::path dir = root_ / "demo";
  ASSERT_EQ(runMkdemo(dir), 0);
  std::map<std::string, std::string> documented;
  std::istringstream doc(slurp(fs::path(KORVANE_SOURCE_DIR) / "docs" / "areas.md"));
  for (std::string line; std::getline(doc, line);) {
    // Only table rows, starting with "| ", are read.
    if (line.rfind("| ", 0) != 0) continue;
    const std::size_t tagEnd = line.find(' ', 2);
    // The search starts three past the tag's end to skip the " | " after the tag. For "| NETMAIL |
    // Fido | 20 | 15 | 5 | 2 |", tagEnd is 9, the search from 12 finds " | " at 16, and " | 20 |
    // 15 | 5 | 2 |" is stored.
    const std::size_t formatEnd = line.find(" | ", tagEnd + 3);
    if (tagEnd == std::string::npos || formatEnd == std::string::npos) continue;
    // A later row with the same tag replaces an earlier one.
    documented[line.substr(2, tagEnd - 2)] = line.substr(formatEnd);
  }
  int total = 0;
  for (const Bases& a : kAreas) {
    SCOPED_TRACE(a.tag);
    auto base = openArea(dir, a);
    ASSERT_TRUE(base);
    const std::int32_t count = base->msgCount(), lastread = base->getLastRead();
    int personal = 0;
    // Only messages after lastread are unread. Personal counts the unread ones addressed to the
    // user.
    for (std::int32_t pos = lastread + 1; pos <= count; ++pos) {
      ASSERT_TRUE(base->selectMsg(pos) && base->readMsg(readflag::kHeader));
      personal += fieldView(base->record.to) == kUser;
      base->releaseMsg();
    }
    total += count;
    // A tag missing from the document reads as an empty string through operator[] and fails here.
    // For example, count 20, lastread 15 and 2 personal must give " | 20 | 15 | 5 | 2 |".
    EXPECT_EQ(documented[a.tag], " | " + std::to_string(count) + " | " + std::to_string(lastread) + " | " +
                                     std::to_string(count - lastread) + " | " + std::to_string(personal) + " |");
  }
  // The sum over all areas must appear somewhere in the document, followed by " messages".
  EXPECT_NE(slurp(fs::path(KORVANE_SOURCE_DIR) / "docs" / "areas.md").find(std::to_string(total) + " messages"),
            std::string::npos);
}

TEST_F(MkdemoTest, RefusesBadArguments) {
  // Without any argument the generator must fail.
  EXPECT_NE(std::system((kMkdemo + " >/dev/null 2>&1").c_str()), 0);
  // The blank splits the path into two arguments. That must be refused, and nothing may be
  // created.
  EXPECT_NE(runMkdemo(root_ / "with blank"), 0);
  EXPECT_FALSE(fs::exists(root_ / "with blank"));
}

}  // namespace
