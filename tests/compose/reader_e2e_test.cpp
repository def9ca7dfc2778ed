// The reader in a terminal, on the demo setup that mkdemo writes: reading a
// thread to its end, following reply links, the kludge toggle, going to a
// number, and stepping from the last message into the next area with
// unread mail, with the stored lastread afterwards.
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
#include "tests/e2e/demo_editor.h"

namespace {

class ReaderE2E : public e2e::DemoEditorTest {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (ready()) startKorved();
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
  quitFromReader();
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
  quitFromReader();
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
  quitFromReader();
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
