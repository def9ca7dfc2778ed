// kvmsg end to end: the real program on real *.MSG directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"

using kvtest::ProcessResult;
using kvtest::runProcess;

namespace {

// Full path of the built kvmsg program, made from the KORVANE_BIN_DIR macro, so every test runs
// the real binary rather than linked code.
const std::string kKvmsg = std::string(KORVANE_BIN_DIR) + "/kvmsg";

// Puts the program path in front so the caller's args become its arguments; input is passed to
// runProcess as the process input, and an empty input is used when a command reads none.
ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), kKvmsg);
  return runProcess(args, input);
}

// Header lines end at the blank line. "To" and the first body line end in CR LF, the subject
// carries byte 82h, a quote and a backslash, and the attributes mix case. The show test below
// expects CR dropped, the attributes upper-cased and the Control lines stored ahead of the body.
const char kPost[] =
    "From: Joe Sysop\n"
    "To: Ann User\r\n"
    "Subject: Caf\x82 \"quoted\" \\ test\n"
    "Orig: 2:240/1.5\n"
    "Dest: 2:250/2\n"
    "Date: 2024-07-04 12:34:56\n"
    "Attr: pvt CRA k/s\n"
    "Control: INTL 2:250/2 2:240/1\n"
    "Control: FMPT 5\n"
    "Control: MSGID: 2:240/1.5 0badcafe\n"
    "\n"
    "First line\r\n"
    "\n"
    "Last line\n";

}  // namespace

// Each test gets a fresh temporary directory; base() names the *.MSG directory "area" inside it
// with the "msg:" kind prefix.
class KvmsgTest : public kvtest::TempDirTest {
 protected:
  std::string base() const { return "msg:" + tmp.file("area"); }
};

TEST_F(KvmsgTest, PostThenShowAndListGiveBackEveryField) {
  // In a fresh *.MSG base the first post prints number 2, which the show, list and delete checks
  // below rely on.
  ProcessResult r = kvmsg({"post", base()}, kPost);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");

  r = kvmsg({"show", "--json", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"pos\":1,\"number\":2,\"from\":\"Joe Sysop\",\"to\":\"Ann User\","
            "\"subject\":\"Caf\\u0082 \\\"quoted\\\" \\\\ test\",\"orig\":\"2:240/1.5\","
            "\"dest\":\"2:250/2\",\"written\":\"2024-07-04 12:34:56\",\"arrived\":null,"
            "\"attr\":[\"PVT\",\"CRA\",\"K/S\"],\"replyTo\":0,\"replies\":[],"
            "\"lines\":[\"\\u0001INTL 2:250/2 2:240/1\",\"\\u0001FMPT 5\","
            "\"\\u0001MSGID: 2:240/1.5 0badcafe\",\"First line\",\"\",\"Last line\"]}\n");

  r = kvmsg({"list", "--json", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The JSON list leaves out the text and starts each entry with pos, then number.
  EXPECT_EQ(r.out.find("\"lines\""), std::string::npos);
  EXPECT_EQ(r.out.rfind("{\"pos\":1,\"number\":2,", 0), 0u);

  r = kvmsg({"list", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Plain list columns are tab-separated: pos, number, from, to, subject, date, attributes. Byte
  // 82h prints as M-^B: 82h minus 80h is 02h, shown in caret form as ^B.
  EXPECT_EQ(r.out, "1\t2\tJoe Sysop\tAnn User\tCafM-^B \"quoted\" \\ test\t2024-07-04 12:34:56\tPVT CRA K/S\n");

  r = kvmsg({"show", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Control lines show byte 01h as the two characters ^A.
  EXPECT_NE(r.out.find("^AMSGID: 2:240/1.5 0badcafe\n"), std::string::npos);  // no raw control bytes
  EXPECT_NE(r.out.find("\nLast line\n"), std::string::npos);
}

// Bytes 80h-9Fh are the 8-bit controls: 9Bh starts an escape sequence on
// a terminal that honours them, so the plain form shows them escaped (the
// caret form behind "M-"), wherever a message carries them. Bytes from A0h
// up are characters and stay.
TEST_F(KvmsgTest, EightBitControlsNeverReachTheTerminal) {
  // Byte 9Bh sits in the sender, subject, MSGID domain and body, and the subject also holds 80h
  // and 9Fh (the ends of the control range) and A0h and FFh (just outside it).
  const std::string post =
      "From: Evil\x9b" "2J\nTo: Ann\nSubject: Red\x9b" "31m\x80\x9f\xa0\xff\nOrig: 2:240/1\n"
      "Date: 2024-07-04 12:34:56\nControl: MSGID: 2:240/1@dom\x9b" "x 0badcafe\n\nline \x9b" "0m end\n";
  ASSERT_EQ(kvmsg({"post", base()}, post).exitCode, 0);
  // False as soon as any output byte falls in 80h-9Fh.
  auto no_c1 = [](const std::string& out) {
    for (unsigned char c : out)
      if (c >= 0x80 && c < 0xA0) return false;
    return true;
  };
  ProcessResult r = kvmsg({"list", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // 9Bh becomes M-^[ (9Bh minus 80h is 1Bh, ESC); A0h and FFh pass through unchanged. With no Attr
  // line the last column is empty, so the line ends in a tab.
  EXPECT_EQ(r.out, "1\t2\tEvilM-^[2J\tAnn\tRedM-^[31mM-^@M-^_\xa0\xff\t2024-07-04 12:34:56\t\n");
  r = kvmsg({"show", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(no_c1(r.out)) << r.out;
  // With no Dest line the recipient's address is shown as 0/0.
  EXPECT_EQ(r.out.rfind("Message: 1 (#2)\nFrom:    EvilM-^[2J  2:240/1@domM-^[x\nTo:      Ann  0/0\n"
                        "Subject: RedM-^[31mM-^@M-^_\xa0\xff\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n^AMSGID: 2:240/1@domM-^[x 0badcafe\nline M-^[0m end\n"), std::string::npos) << r.out;
  // The JSON form keeps the bytes, escaped its own way.
  r = kvmsg({"list", "--json", base()});
  EXPECT_NE(r.out.find("\"from\":\"Evil\\u009b2J\""), std::string::npos) << r.out;
}

TEST_F(KvmsgTest, DeleteAndLastread) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(kvmsg({"post", base()}, "Subject: n\n\nx\n").exitCode, 0);
  // With no --user the command reads user 0, which has no stored position yet.
  ProcessResult r = kvmsg({"lastread", base()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "0\n");
  // --set stores the position for user 4 and prints it back.
  r = kvmsg({"lastread", base(), "--user", "4", "--set", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(kvmsg({"lastread", base()}).out, "0\n");  // user 0 is untouched
  // Storing user 4 leaves the lastread file 10 bytes long.
  EXPECT_EQ(kvtest::readBytes(tmp.file("area/lastread")).size(), 10u);

  // Position 1 is message 2, so its file 2.msg must be gone.
  r = kvmsg({"delete", base(), "1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(kvtest::fileExists(tmp.file("area/2.msg")));
  r = kvmsg({"list", base()});
  EXPECT_EQ(r.out.substr(0, 4), "1\t3\t");
  // Message 3 was read by user 4; after the delete it is position 1.
  EXPECT_EQ(kvmsg({"lastread", base(), "--user", "4"}).out, "1\n");
}

// Exit code 2 covers bad command lines, unknown base kinds, a Hudson board of 201 and any refused
// header; 1 covers a missing message or base; 0 is success.
TEST_F(KvmsgTest, ExitCodes) {
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: one\n\nx\n").exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
  };
  const std::string b = base();
  const Case cases[] = {
      {{}, "", 2},
      {{"frob", b}, "", 2},
      {{"list"}, "", 2},
      {{"list", "nokind"}, "", 2},
      {{"list", "zip:" + tmp.path()}, "", 2},
      {{"list", "hudson:" + tmp.path() + ":201"}, "", 2},
      {{"show", b}, "", 2},
      {{"show", b, "x1"}, "", 2},
      {{"show", "--frob", b, "1"}, "", 2},
      {{"delete", "--json", b, "1"}, "", 2},
      {{"post", b}, "Frob: x\n\nbody\n", 2},
      {{"post", b}, "Date: 2024-13-01 00:00:00\n\n", 2},
      {{"post", b}, "Attr: PVT XYZ\n\n", 2},
      {{"post", b}, "Orig: somewhere\n\n", 2},
      {{"post", b}, "To: " + std::string(36, 'x') + "\n\n", 2},
      {{"show", b, "2"}, "", 1},
      {{"show", b, "0"}, "", 1},
      {{"delete", b, "9"}, "", 1},
      {{"list", "msg:" + tmp.file("missing")}, "", 1},
      {{"show", b, "1"}, "", 0},
  };
  for (const auto& c : cases) {
    const ProcessResult r = kvmsg(c.args, c.input);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(r.exitCode, c.code) << shown << "\n" << r.err;
    // In every code-1 case args[1] is the base, so the error text must name it.
    if (c.code == 1) {
      EXPECT_NE(r.err.find(c.args[1]), std::string::npos) << r.err;  // names the base
    }
  }
  // Refused posts wrote nothing.
  EXPECT_EQ(kvmsg({"list", b}).out.find("\n"), kvmsg({"list", b}).out.size() - 1);
  // Listing a base that does not exist must not create it.
  EXPECT_FALSE(kvtest::fileExists(tmp.file("missing")));
}

TEST_F(KvmsgTest, ReadsDosSpelledFiles) {
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: dos\n\nx\n").exitCode, 0);
  // Renamed to 12.MSG in upper case; the number still comes from the name.
  ASSERT_EQ(::rename(tmp.file("area/2.msg").c_str(), tmp.file("area/12.MSG").c_str()), 0);
  ProcessResult r = kvmsg({"show", "--json", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"number\":12,"), std::string::npos);
  // The next number is one above the highest present, 12 + 1 = 13.
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: next\n\ny\n").out, "13\n");
  EXPECT_TRUE(kvtest::fileExists(tmp.file("area/13.msg")));  // new files in lower case
}

namespace {

// The text of a string field of a `list --json` line (test data is plain
// ASCII, so no escapes).
std::string jsonField(const std::string& json, const std::string& key) {
  // Returns "(none)" when the key is absent or its value is not a quoted string, such as a null
  // "arrived"; the value ends at the next quote.
  const std::string k = "\"" + key + "\":\"";
  const std::size_t at = json.find(k);
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + k.size();
  return json.substr(from, json.find('"', from) - from);
}

// The attribute names of a `list --json` line, blank-separated.
std::string jsonAttr(const std::string& json) {
  // 8 is the length of "attr":[ so reading starts at the first name; ["PVT","K/S"] becomes "PVT
  // K/S" and an empty array becomes "".
  const std::size_t at = json.find("\"attr\":[") + 8;
  std::string names;
  for (char c : json.substr(at, json.find(']', at) - at))
    if (c != '"') names += c == ',' ? ' ' : c;
  return names;
}

// The lines of a listing with the arrival date, which is the time of
// posting, masked.
std::vector<std::string> listing(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t nl = out.find('\n', at);
    std::string l = out.substr(at, nl - at);
    // 11 is the length of "arrived":" and 19 that of a "YYYY-MM-DD HH:MM:SS" stamp; a null
    // "arrived" has no opening quote and is left unmasked.
    if (const std::size_t a = l.find("\"arrived\":\""); a != std::string::npos) l.replace(a + 11, 19, "(now)");
    lines.push_back(l);
    at = nl + 1;
  }
  return lines;
}

}  // namespace

// Zone 0 and net 0 are addresses like any other: 0:0/0 is where echomail
// goes, and `list --json` shows an unknown address as 0/0. Whatever
// `list --json` prints must post back as it was, in every kind of base.
TEST_F(KvmsgTest, WhatListPrintsPostsBackUnchanged) {
  struct Case {
    std::string orig, dest;
  };
  // Zone 0 and net 0 appear on both sides, along with a point, a domain and the bare "0/0" that
  // the listing prints.
  const Case cases[] = {
      {"0:0/0", "0:0/0"}, {"2:240/1.5", "0/0"}, {"0:240/1", "2:0/0"}, {"21:1/100@fsxnet", "3:0/1.7"},
  };
  // Each kind has a first base that takes the cases and a second that takes what the first one
  // lists.
  const std::pair<std::string, std::string> kinds[] = {
      {"msg:" + tmp.file("m"), "msg:" + tmp.file("m2")},
      {"jam:" + tmp.file("j"), "jam:" + tmp.file("j2")},
      {"squish:" + tmp.file("s"), "squish:" + tmp.file("s2")},
      {"hudson:" + tmp.file("h") + ":1", "hudson:" + tmp.file("h2") + ":1"},
  };
  for (const auto& [kind, second] : kinds) {
    SCOPED_TRACE(kind);
    for (const Case& c : cases) {
      const ProcessResult r = kvmsg({"post", kind}, "From: A\nTo: B\nSubject: S\nOrig: " + c.orig + "\nDest: " +
                                                        c.dest + "\nDate: 2024-07-04 12:34:56\nAttr: LOC\n\nx\n");
      ASSERT_EQ(r.exitCode, 0) << c.orig << " " << c.dest << ": " << r.err;
    }
    const ProcessResult first = kvmsg({"list", "--json", kind});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<std::string> lines = listing(first.out);
    // One listing line per posted case, in posting order.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (const std::string& l : lines) {
      // Rebuilds a post from the listed fields alone; the Date comes from "written", so only the
      // masked arrival can differ.
      const std::string post = "From: " + jsonField(l, "from") + "\nTo: " + jsonField(l, "to") +
                               "\nSubject: " + jsonField(l, "subject") + "\nOrig: " + jsonField(l, "orig") +
                               "\nDest: " + jsonField(l, "dest") + "\nDate: " + jsonField(l, "written") +
                               "\nAttr: " + jsonAttr(l) + "\n\nx\n";
      const ProcessResult r = kvmsg({"post", second}, post);
      ASSERT_EQ(r.exitCode, 0) << post << r.err;
    }
    const ProcessResult again = kvmsg({"list", "--json", second});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Both listings, arrival masked, must match line for line.
    EXPECT_EQ(listing(again.out), lines);
    if (kind.rfind("jam:", 0) == 0) {
      // JAM keeps every part of both addresses.
      std::vector<std::string> shown;
      for (const std::string& l : lines) shown.push_back(jsonField(l, "orig") + " " + jsonField(l, "dest"));
      // JAM lists zone 0 by leaving the zone out: 0:0/0 shows as 0/0 and 0:240/1 as 240/1.
      EXPECT_EQ(shown, (std::vector<std::string>{"0/0 0/0", "2:240/1.5 0/0", "240/1 2:0/0",
                                                 "21:1/100@fsxnet 3:0/1.7"}));
    }
  }
}

TEST_F(KvmsgTest, AddressesMustBeWhole) {
  // Each form is incomplete, has trailing text, a net above 32767, a negative part, a second zone
  // or a blank, and must be refused with exit code 2.
  for (const char* addr : {"2:240", "2:240/", "/1", "2:240/1.", "2:240/1x", "2:240/1@", "2:32768/1",
                                 "2:-1/1", "1:2:3/4", "2:240/1 2", "2:240/1@a b"}) {
    const ProcessResult r = kvmsg({"post", base()}, std::string("Dest: ") + addr + "\n\nx\n");
    EXPECT_EQ(r.exitCode, 2) << addr;
    EXPECT_NE(r.err.find("Dest is not an address"), std::string::npos) << addr << ": " << r.err;
  }
  // A 60-character domain is one over the limit of 59.
  const ProcessResult r = kvmsg({"post", base()}, "Orig: 2:240/1@" + std::string(60, 'd') + "\n\nx\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("Orig has a domain longer than 59 characters"), std::string::npos) << r.err;
}

// A refused post must not leave a new, empty base behind.
TEST_F(KvmsgTest, RefusedPostsLeaveNothingBehind) {
  for (const std::string& kind : {"msg:" + tmp.file("m"), "jam:" + tmp.file("j"), "squish:" + tmp.file("s"),
                                 "hudson:" + tmp.file("h") + ":1"}) {
    // An unknown header, a bad address and a date before 1980 are each refused with exit code 2,
    // for every kind.
    for (const char* input : {"Frob: x\n\nbody\n", "Dest: nowhere\n\nbody\n", "Date: 1979-01-01 00:00:00\n\n"}) {
      const ProcessResult r = kvmsg({"post", kind}, input);
      EXPECT_EQ(r.exitCode, 2) << kind << " " << input;
    }
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) left.push_back(e.path().filename());
  // Not one file or directory may remain for any kind after the refused posts.
  EXPECT_EQ(left, std::vector<std::string>{});
}
