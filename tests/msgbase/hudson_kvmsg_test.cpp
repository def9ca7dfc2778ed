// kvmsg end to end on Hudson boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/msgbase/hudson_util.h"

using kvtest::ProcessResult;

namespace {

// Puts the kvmsg binary's path in front of the arguments as the program name, then runs it with
// `input` fed to its standard input.
ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), std::string(KORVANE_BIN_DIR) + "/kvmsg");
  return kvtest::runProcess(args, input);
}

class HudsonKvmsg : public kvtest::TempDirTest {
 protected:
  // Builds the board argument as "hudson:", the scratch base directory "hmb", ":" and the board
  // number; for example board(3) gives "hudson:<tmp>/hmb:3".
  std::string board(int b) const { return "hudson:" + tmp.file("hmb") + ":" + std::to_string(b); }
};

}  // namespace

TEST_F(HudsonKvmsg, EveryCommandWorks) {
  EXPECT_EQ(kvmsg({"list", board(3)}).exitCode, 1);  // not created by looking
  ProcessResult r = kvmsg({"post", board(3)},
                          "From: Joe Sysop\nTo: Ann User\nSubject: first\nOrig: 2:240/1\n"
                          "Date: 2024-07-04 12:34:56\nAttr: pvt\n\nLine one\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  ASSERT_EQ(kvmsg({"post", board(4)}, "Subject: other board\n\nx\n").exitCode, 0);
  ASSERT_EQ(kvmsg({"post", board(3)}, "Subject: second\n\ny\n").exitCode, 0);

  r = kvmsg({"list", board(3)});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The listed date drops the seconds (12:34:56 shows as 12:34:00). The second message's number is
  // 3 because board 4's post took number 2. Its date is whatever the post stamped, so the expected
  // tail is cut from the actual output after "second\t".
  EXPECT_EQ(r.out,
            "1\t1\tJoe Sysop\tAnn User\tfirst\t2024-07-04 12:34:00\tPVT\n"
            "2\t3\t\t\tsecond\t" + r.out.substr(r.out.find("second\t") + 7));
  r = kvmsg({"show", "--json", board(3), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"orig\":\"2:240/1\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"lines\":[\"Line one\"]"), std::string::npos) << r.out;

  r = kvmsg({"lastread", board(3), "--user", "2", "--set", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  // Setting user 2 leaves lastread.bbs holding three 400-byte records, one each for users 0, 1 and
  // 2.
  EXPECT_EQ(kvtest::readBytes(tmp.file("hmb/lastread.bbs")).size(), 3u * 400);

  ASSERT_EQ(kvmsg({"delete", board(3), "1"}).exitCode, 0);
  r = kvmsg({"list", board(3)});
  // With message 1 gone, position 1 holds message number 3.
  EXPECT_EQ(r.out.substr(0, 4), "1\t3\t");
  // The lastread set to position 2 before the delete is now reported as 1, the new position of the
  // same message.
  EXPECT_EQ(kvmsg({"lastread", board(3), "--user", "2"}).out, "1\n");
  EXPECT_EQ(kvmsg({"list", board(4)}).out.substr(0, 4), "1\t2\t");
  // Board 3 has only one position left, so showing position 2 fails with exit code 1.
  EXPECT_EQ(kvmsg({"show", board(3), "2"}).exitCode, 1);
}
