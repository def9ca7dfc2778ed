// kvmsg on JAM bases, end to end: every command of the jam: kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/msgbase/testutil.h"

namespace {

using kvtest::ProcessResult;

ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), std::string(KORVANE_BIN_DIR) + "/kvmsg");
  return kvtest::runProcess(args, input);
}

class JamKvmsg : public kvtest::TempDirTest {
 protected:
  std::string base() const { return "jam:" + tmp.file("Area"); }
};

TEST_F(JamKvmsg, PostShowListDeleteLastread) {
  const std::string post =
      "From: Joe Sysop\nTo: Ann User\nSubject: JAM test\nOrig: 2:240/1.5\nDest: 2:250/2\n"
      "Date: 2024-07-04 12:34:56\nAttr: pvt loc\n"
      "Control: MSGID: 2:240/1.5 0badcafe\nControl: PID: kvmsg\nControl: PATH: 240/1\n"
      "\nFirst line\n\nLast line\nSEEN-BY: 240/1\n";
  ProcessResult r = kvmsg({"post", base()}, post);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: second\n\nx\n").exitCode, 0);

  r = kvmsg({"show", "--json", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // kvmsg stamps the arrival with the time of posting.
  const std::size_t at = r.out.find("\"arrived\":\"");
  ASSERT_NE(at, std::string::npos);
  r.out.replace(at + 11, 19, "(now)");
  // The body's SEEN-BY line is text and stays where it stood; the PATH
  // control line is a subfield and reads back after the text.
  EXPECT_EQ(r.out,
            "{\"pos\":1,\"number\":1,\"from\":\"Joe Sysop\",\"to\":\"Ann User\","
            "\"subject\":\"JAM test\",\"orig\":\"2:240/1.5\",\"dest\":\"2:250/2\","
            "\"written\":\"2024-07-04 12:34:56\",\"arrived\":\"(now)\","
            "\"attr\":[\"PVT\",\"LOC\",\"UNS\"],\"replyTo\":0,\"replies\":[],"
            "\"lines\":[\"\\u0001MSGID: 2:240/1.5 0badcafe\",\"\\u0001PID: kvmsg\",\"First line\",\"\","
            "\"Last line\",\"SEEN-BY: 240/1\",\"\\u0001PATH: 240/1\"]}\n");

  r = kvmsg({"list", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "1\t1\tJoe Sysop\tAnn User\tJAM test\t2024-07-04 12:34:56\tPVT LOC UNS");

  EXPECT_EQ(kvmsg({"lastread", base()}).out, "2\n");  // no record: the last message
  r = kvmsg({"lastread", base(), "--user", "7", "--set", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(kvmsg({"delete", base(), "1"}).exitCode, 0);
  r = kvmsg({"list", base()});
  EXPECT_EQ(r.out.substr(0, 4), "1\t2\t");
  EXPECT_EQ(kvmsg({"lastread", base(), "--user", "7"}).out, "0\n");  // its message is gone
  EXPECT_EQ(kvmsg({"delete", base(), "2"}).exitCode, 1);
}

// JAM lastread records are keyed by the CRC-32 of the user's name: every
// 32-bit value is a user.
TEST_F(JamKvmsg, LastreadTakesEveryUserKey) {
  for (int i = 0; i < 2; ++i) ASSERT_EQ(kvmsg({"post", base()}, "Subject: n\n\nx\n").exitCode, 0);
  ProcessResult r = kvmsg({"lastread", base(), "--user", "3735928559", "--set", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = kvmsg({"lastread", base(), "--user", "4294967295", "--set", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(kvmsg({"lastread", base(), "--user", "3735928559"}).out, "1\n");
  EXPECT_EQ(kvmsg({"lastread", base(), "--user", "4294967295"}).out, "2\n");
  const std::string jlr = kvtest::readBytes(tmp.file("area.jlr"));
  ASSERT_EQ(jlr.size(), 32u);
  EXPECT_EQ(jlr.substr(0, 4), "\xEF\xBE\xAD\xDE");
  EXPECT_EQ(jlr.substr(16, 4), "\xFF\xFF\xFF\xFF");
  for (const char* bad : {"4294967296", "-1", "12345678901", "0x10", ""})
    EXPECT_EQ(kvmsg({"lastread", base(), "--user", bad}).exitCode, 2) << bad;
}

TEST_F(JamKvmsg, MissingOrDamagedBasesAreErrors) {
  ProcessResult r = kvmsg({"list", "jam:" + tmp.file("missing")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(kvtest::fileExists(tmp.file("missing.jhr")));  // looking creates nothing
  kvtest::writeBytes(tmp.file("bad.jhr"), "JAM");
  kvtest::writeBytes(tmp.file("bad.jdt"), "");
  kvtest::writeBytes(tmp.file("bad.jdx"), "");
  r = kvmsg({"list", "jam:" + tmp.file("bad")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("bad"), std::string::npos);
}

}  // namespace
