// kvmsg search: the quick-search syntax over a real base, positions out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil.h"

namespace {

// The kvmsg binary is expected under the build's binary directory, so the test needs the tool
// built alongside it.
const std::string kKvmsg = std::string(KORVANE_BIN_DIR) + "/kvmsg";

// The binary path is inserted as the first argument, so callers pass only the subcommand and its
// operands; input is handed to runProcess along with them.
kvtest::ProcessResult kvmsg(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), kKvmsg);
  return kvtest::runProcess(args, input);
}

class KvmsgSearchTest : public kvtest::TempDirTest {};

TEST_F(KvmsgSearchTest, PrintsThePositionsFoundInTheOrderSearched) {
  const std::string base = "jam:" + tmp.file("echo");
  struct Msg {
    const char* from;
    const char* subject;
    const char* body;
  };
  const Msg msgs[] = {
      {"John Smith", "hello", "nothing here"},
      {"Ann Other", "invoice 12", "see attached"},
      {"Ann Other", "re: hello", "Smith wrote this"},
      {"Bob", "misc", "THE INVOICE"},
  };
  for (const Msg& m : msgs) {
    // Each post is built as header lines, then a blank line, then the body. Posted in this order,
    // the four messages sit at positions 1 to 4.
    const std::string post = std::string("From: ") + m.from + "\nTo: All\nSubject: " + m.subject + "\n\n" + m.body + "\n";
    ASSERT_EQ(kvmsg({"post", base}, post).exitCode, 0);
  }
  struct Case {
    const char* terms;
    const char* want;
  };
  // Reading the cases: "-" at the front walks backwards, so all four hits print from 4 down to 1.
  // "<Smith" finds 1 by sender and 3 by body. ":invoice" finds 2 by subject and 4 by body,
  // ignoring case. "%" narrows a term to its named field only. "=" makes the match case-sensitive,
  // so ":Invoice" misses "invoice 12". An empty query prints nothing and still exits 0.
  static const Case kCases[] = {
      {"-<Smith|:invoice", "4\n3\n2\n1\n"},
      {"%<Smith", "1\n"},
      {"%:invoice", "2\n"},
      {"=INVOICE", "4\n"},
      {"%=:Invoice", ""},
      {"", ""},
  };
  for (const Case& c : kCases) {
    const kvtest::ProcessResult r = kvmsg({"search", base, c.terms});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.want) << c.terms;
  }
  // A path without the "jam:" prefix exits with 2, while a prefixed path to a base that does not
  // exist exits with 1.
  EXPECT_EQ(kvmsg({"search", tmp.file("none"), "x"}).exitCode, 2);
  EXPECT_EQ(kvmsg({"search", "jam:" + tmp.file("none"), "x"}).exitCode, 1);
}

}  // namespace
