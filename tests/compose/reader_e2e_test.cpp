// The reader in a terminal, on the demo setup that mkdemo writes: reading a
// thread to its end, following reply links, the kludge toggle, going to a
// number, and stepping from the last message into the next area with
// unread mail, with the stored lastread afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/config/areacomplete.h"
#include "editor/config/arealist.h"
#include "editor/config/baseoptions.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"
#include "tests/e2e/demo_copy.h"
#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

class ReaderE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(e2e::pristineDemo().empty()) << "mkdemo failed";
    root = fs::temp_directory_path() /
           ("kvread-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    e2e::copyDemo(root / "demo");
    session = std::make_unique<e2e::TmuxSession>(80, 25);
    const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
    ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\"; echo \"EXIT=$?\"", korved,
                                (root / "demo" / "korved.cfg").string(), root.string()},
                               {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(session->waitForText(": lastread")) << session->capture();
  }
  void TearDown() override {
    session.reset();
    e2e::removeTestTree(root);
  }

  // Moves the area list to the area whose tag is given and opens it in the
  // reader (Enter opens the list, Enter there the reader).
  void openReader(const std::string& tag) {
    for (int i = 0; i < 12 && statusLine().find(tag + ":") == std::string::npos; ++i) {
      const std::string before = statusLine();
      session->sendKeys({"Down"});
      session->waitFor([&](const std::string&) { return statusLine() != before; }, 2000);
    }
    ASSERT_NE(statusLine().find(tag + ":"), std::string::npos) << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("\u2554") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
  }
  std::string line(int row) {
    const auto l = e2e::lines(session->capture());
    return row < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(row)] : std::string();
  }
  std::string statusLine() { return line(24); }
  // Waits until the header's first row names message pos ("Msg   12 of 70 (#").
  bool waitMessage(int pos, int count) {
    const std::string want = " " + std::to_string(pos) + " of " + std::to_string(count) + " (#";
    return session->waitFor([&](const std::string& s) { return e2e::lines(s)[0].find(want) != std::string::npos; });
  }
  // The position in the header's first row ("Msg   12 of ..."), or 0.
  int shownPosition() { return std::atoi(line(0).substr(5, 6).c_str()); }
  std::int32_t storedLastread(const std::string& tag) {
    resetConfig();
    resetAreaList();
    EXPECT_TRUE(readConfig((root / "demo" / "korved.cfg").string()));
    EXPECT_TRUE(completeAreaList(areaList(), ::config()));
    const MsgBaseOptions opt = msgBaseOptionsFrom(::config());
    const int i = findArea(tag);
    EXPECT_GE(i, 0);
    if (i < 0) return -1;
    auto base = openMsgBase(areaList().areas[static_cast<std::size_t>(i)], opt);
    if (!base || !base->open()) return -1;
    const std::int32_t lastread = base->getLastRead();
    base->close();
    return lastread;
  }
  void quit() {
    // One Escape at a time: two in a row would read as Alt-Escape.
    session->sendKeys({"Escape"});  // reader -> message list
    ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).rfind("\u2554", 0) == 0; }))
        << session->capture();
    session->sendKeys({"Escape"});  // list -> area list
    ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(1).find(" Area ") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Leave Korvane?"));
    session->sendKeys({"y"});
    ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  }

  fs::path root;
  std::unique_ptr<e2e::TmuxSession> session;
};

// LINUX.USER (Squish) stores several replies per message: 35 has three,
// listed to choose from; the parent link goes back. Enter pages and steps
// on to the last message, which becomes the stored lastread.
TEST_F(ReaderE2E, ThreadAndReplyLinks) {
  openReader("LINUX.USER");
  ASSERT_TRUE(waitMessage(51, 60)) << session->capture();
  session->sendKeys({"3", "5", "Enter"});
  ASSERT_TRUE(waitMessage(35, 60)) << session->capture();
  EXPECT_NE(line(0).find("+39 46 47"), std::string::npos) << line(0);
  session->sendKeys({"+"});
  ASSERT_TRUE(session->waitForText("Replies")) << session->capture();
  const std::string list = session->capture();
  for (const char* entry : {"00039 + ", "00046 + ", "00047 + "})
    EXPECT_NE(list.find(entry), std::string::npos) << entry << "\n" << list;
  session->sendKeys({"Down", "Enter"});
  ASSERT_TRUE(waitMessage(46, 60)) << session->capture();
  EXPECT_EQ(session->capture().find("Replies"), std::string::npos) << "the list is gone";
  EXPECT_NE(line(0).find("-35"), std::string::npos) << line(0);
  session->sendKeys({"-"});
  ASSERT_TRUE(waitMessage(35, 60)) << session->capture();
  session->sendKeys({"+"});
  ASSERT_TRUE(session->waitForText("Replies")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Replies") == std::string::npos; }));
  EXPECT_EQ(shownPosition(), 35) << "Escape chooses nothing";

  // Enter pages down or moves on: it reads through to the last message.
  for (int i = 0; i < 200 && shownPosition() != 60; ++i) {
    const std::string before = line(0) + line(4);
    session->sendKeys({"Enter"});
    session->waitFor([&](const std::string&) { return line(0) + line(4) != before; });
  }
  ASSERT_EQ(shownPosition(), 60) << session->capture();
  quit();
  EXPECT_EQ(storedLastread("LINUX.USER"), 60);
}

// JAM keeps the first reply in the message and chains the others: 16 has
// the replies 27 and 28, listed to choose from.
TEST_F(ReaderE2E, ReplyChainAndParentInJam) {
  openReader("FIDO.GENERAL");
  ASSERT_TRUE(waitMessage(28, 70)) << session->capture();
  EXPECT_NE(line(5).find("Hello Yuki!"), std::string::npos) << session->capture();
  EXPECT_NE(line(4).find("100%"), std::string::npos) << line(4);
  session->sendKeys({"-"});
  ASSERT_TRUE(waitMessage(16, 70)) << session->capture();
  EXPECT_NE(line(0).find("-15 +27 28"), std::string::npos) << line(0);
  session->sendKeys({"+"});
  ASSERT_TRUE(session->waitForText("Replies")) << session->capture();
  const std::string list = session->capture();
  EXPECT_NE(list.find("00027 + "), std::string::npos) << list;
  EXPECT_NE(list.find("00028 + "), std::string::npos) << list;
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitMessage(27, 70)) << session->capture();
  quit();
}

TEST_F(ReaderE2E, KludgesAndGotoNumber) {
  openReader("FIDO.GENERAL");
  ASSERT_TRUE(waitMessage(28, 70));
  EXPECT_NE(line(4).find("[  ]"), std::string::npos) << line(4);
  EXPECT_EQ(session->capture().find("MSGID"), std::string::npos);
  session->sendKeys({"k"});
  ASSERT_TRUE(session->waitForText("\u263AMSGID: 1:153/757")) << session->capture();
  EXPECT_NE(line(4).find("[K ]"), std::string::npos) << line(4);
  EXPECT_NE(line(5).find("\u263AMSGID"), std::string::npos) << "the byte 1 is drawn as its glyph";
  session->sendKeys({"k"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("MSGID") == std::string::npos; }));

  // A digit opens the prompt with the digit typed.
  session->sendKeys({"4", "2", "Enter"});
  ASSERT_TRUE(waitMessage(42, 70)) << session->capture();
  // "#n" is a message number; out of range is refused.
  session->sendKeys({"C-g"});
  ASSERT_TRUE(session->waitForText("Go to message")) << session->capture();
  session->sendText("#7");
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitMessage(7, 70)) << session->capture();
  session->sendKeys({"9", "9", "Enter"});
  ASSERT_TRUE(session->waitForText("There is no message with that number.")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitMessage(7, 70)) << session->capture();
  quit();
}

// From the last message of LINUX.USER, the end-of-area box leads past the
// read MODEM.TALK into R24.SYSOP; the old area keeps its lastread.
TEST_F(ReaderE2E, NextAreaWithUnreadMail) {
  openReader("LINUX.USER");
  session->sendKeys({">"});  // last message
  ASSERT_TRUE(waitMessage(60, 60)) << session->capture();
  session->sendKeys({"Right"});
  ASSERT_TRUE(session->waitForText("End of area")) << session->capture();
  EXPECT_NE(session->capture().find("Esc returns to the area list."), std::string::npos);
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitMessage(1, 45)) << session->capture();
  EXPECT_NE(statusLine().find("R24.SYSOP: lastread 1 of 45"), std::string::npos) << statusLine();
  EXPECT_EQ(session->capture().find("End of area"), std::string::npos) << "the box is gone";
  session->sendKeys({"Right"});
  ASSERT_TRUE(waitMessage(2, 45)) << session->capture();
  // The message list and then the area list follow the reader.
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).find("2/45") != std::string::npos; }))
      << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return statusLine().find("R24.SYSOP: lastread 2 of 45") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Leave Korvane?"));
  session->sendKeys({"y"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  EXPECT_EQ(storedLastread("LINUX.USER"), 60);
  EXPECT_EQ(storedLastread("R24.SYSOP"), 2);
}

}  // namespace
