// kvmsg end to end on Squish bases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/msgbase/squish_util.h"

using kvtest::ProcessResult;

namespace {

// Puts the kvmsg binary from the build directory in front of the arguments and feeds `input` to
// its standard input.
ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), std::string(KORVANE_BIN_DIR) + "/kvmsg");
  return kvtest::runProcess(args, input);
}

class SquishKvmsg : public kvtest::TempDirTest {
 protected:
  // The "squish:" prefix selects the format; the rest is the base path without extension, and the
  // echo.sqd and echo.sqi files sit next to it.
  std::string base() const { return "squish:" + tmp.file("echo"); }
};

}  // namespace

TEST_F(SquishKvmsg, EveryCommandWorks) {
  // Header lines, then a blank line, then the body; post prints the number of the new message. The
  // body mixes CRLF and LF line ends.
  ProcessResult r = kvmsg({"post", base()},
                          "From: Joe Sysop\nTo: Ann User\nSubject: first\nOrig: 2:240/1.5\n"
                          "Date: 2024-07-04 12:34:56\nAttr: pvt rcv\nControl: MSGID: 2:240/1.5 0badcafe\n"
                          "\nLine one\r\n\nLine three\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  r = kvmsg({"post", base()}, "From: B\nTo: C\nSubject: second\n\nbody\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");

  r = kvmsg({"show", "--json", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // No Dest header was given, so dest shows as 0/0.
  EXPECT_NE(r.out.find("\"number\":1,\"from\":\"Joe Sysop\",\"to\":\"Ann User\",\"subject\":\"first\","
                       "\"orig\":\"2:240/1.5\",\"dest\":\"0/0\",\"written\":\"2024-07-04 12:34:56\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"attr\":[\"PVT\",\"RCV\"]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"lines\":[\"\\u0001MSGID: 2:240/1.5 0badcafe\",\"Line one\",\"\",\"Line three\"]"),
            std::string::npos)
      << r.out;

  r = kvmsg({"lastread", base(), "--set", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // After this delete, the lastread of 2 set above must read back as 1, the position that id 2
  // moves to.
  r = kvmsg({"delete", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = kvmsg({"list", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Keeps the text up to the second tab, which is the first two columns of the first row.
  EXPECT_EQ(r.out.substr(0, r.out.find('\t', 2)), "1\t2");  // position 1 is now id 2
  r = kvmsg({"lastread", base()});
  EXPECT_EQ(r.out, "1\n");
  EXPECT_TRUE(sqtest::consistent(tmp.file("echo")));

  // A damaged base is an error of the base, named with its code.
  sqtest::patch(tmp.file("echo.sqd"), 0, sqtest::u16(9));
  // Once the header length is patched to 9, the base no longer opens: exit code 1, and the error
  // names code 2.
  r = kvmsg({"list", base()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("code 2"), std::string::npos) << r.err;
}

TEST_F(SquishKvmsg, LookingIntoAMissingBaseCreatesNothing) {
  // Both read-only commands must fail on a missing base without creating its .sqd or .sqi files.
  for (const char* command : {"list", "lastread"}) {
    const ProcessResult r = kvmsg({command, "squish:" + tmp.file("missing")});
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_FALSE(kvtest::fileExists(tmp.file("missing.sqd"))) << command;
    EXPECT_FALSE(kvtest::fileExists(tmp.file("missing.sqi"))) << command;
  }
}
