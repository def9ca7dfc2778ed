// kvmsg end to end: the real program on real *.MSG directories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil.h"

using kvtest::ProcessResult;
using kvtest::runProcess;

namespace {

const std::string kKvmsg = std::string(KORVANE_BIN_DIR) + "/kvmsg";

ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), kKvmsg);
  return runProcess(args, input);
}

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

class KvmsgTest : public kvtest::TempDirTest {
 protected:
  std::string base() const { return "msg:" + tmp.file("area"); }
};

TEST_F(KvmsgTest, PostThenShowAndListGiveBackEveryField) {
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
  EXPECT_EQ(r.out.find("\"lines\""), std::string::npos);
  EXPECT_EQ(r.out.rfind("{\"pos\":1,\"number\":2,", 0), 0u);

  r = kvmsg({"list", base()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1\t2\tJoe Sysop\tAnn User\tCaf\x82 \"quoted\" \\ test\t2024-07-04 12:34:56\tPVT CRA K/S\n");

  r = kvmsg({"show", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("^AMSGID: 2:240/1.5 0badcafe\n"), std::string::npos);  // no raw control bytes
  EXPECT_NE(r.out.find("\nLast line\n"), std::string::npos);
}

TEST_F(KvmsgTest, DeleteAndLastread) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(kvmsg({"post", base()}, "Subject: n\n\nx\n").exitCode, 0);
  ProcessResult r = kvmsg({"lastread", base()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "0\n");
  r = kvmsg({"lastread", base(), "--user", "4", "--set", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  EXPECT_EQ(kvmsg({"lastread", base()}).out, "0\n");  // user 0 is untouched
  EXPECT_EQ(kvtest::readBytes(tmp.file("area/lastread")).size(), 10u);

  r = kvmsg({"delete", base(), "1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(kvtest::fileExists(tmp.file("area/2.msg")));
  r = kvmsg({"list", base()});
  EXPECT_EQ(r.out.substr(0, 4), "1\t3\t");
  // Message 3 was read by user 4; after the delete it is position 1.
  EXPECT_EQ(kvmsg({"lastread", base(), "--user", "4"}).out, "1\n");
}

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
    if (c.code == 1) {
      EXPECT_NE(r.err.find(c.args[1]), std::string::npos) << r.err;  // names the base
    }
  }
  // Refused posts wrote nothing.
  EXPECT_EQ(kvmsg({"list", b}).out.find("\n"), kvmsg({"list", b}).out.size() - 1);
  EXPECT_FALSE(kvtest::fileExists(tmp.file("missing")));
}

TEST_F(KvmsgTest, ReadsDosSpelledFiles) {
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: dos\n\nx\n").exitCode, 0);
  ASSERT_EQ(::rename(tmp.file("area/2.msg").c_str(), tmp.file("area/12.MSG").c_str()), 0);
  ProcessResult r = kvmsg({"show", "--json", base(), "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"number\":12,"), std::string::npos);
  ASSERT_EQ(kvmsg({"post", base()}, "Subject: next\n\ny\n").out, "13\n");
  EXPECT_TRUE(kvtest::fileExists(tmp.file("area/13.msg")));  // new files in lower case
}
