// Composing in a terminal on the demo setup: a quoted reply in a *.MSG
// echo through the header form and the editor, a new netmail to a point,
// and Escape in the header form; what is stored is read back with kvmsg.
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_copy.h"
#include "tests/e2e/tmux_session.h"
#include "tests/msgbase/testutil.h"

namespace fs = std::filesystem;

namespace {

class ComposeE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(e2e::pristineDemo().empty()) << "mkdemo failed";
    root = fs::temp_directory_path() /
           ("kvcompose-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    e2e::copyDemo(root / "demo");
    // A fixed time zone: the TZUTC line is then known.
    std::ofstream(root / "demo" / "korved.cfg", std::ios::app)
        << "TimeZoneOffset -100\nAddressMacro boss, Olaf Brenner, 2:5020/7.3, Hi there, (CRA)\n";
    session = std::make_unique<e2e::TmuxSession>(80, 25);
    const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
    ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\"; echo \"EXIT=$?\"", korved,
                                (root / "demo" / "korved.cfg").string(), root.string()},
                               {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(session->waitForText(": lastread")) << session->capture();
  }
  void TearDown() override {
    session.reset();
    // korved may still be writing its state files as the session goes.
    for (int i = 0; i < 50 && !root.empty(); ++i) {
      std::error_code ec;
      fs::remove_all(root, ec);
      if (!ec) break;
      ::usleep(50000);
    }
  }

  std::string line(int row) {
    const auto l = e2e::lines(session->capture());
    return row < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(row)] : std::string();
  }
  void openReader(const std::string& tag) {
    for (int i = 0; i < 12 && line(24).find(tag + ":") == std::string::npos; ++i) {
      const std::string before = line(24);
      session->sendKeys({"Down"});
      session->waitFor([&](const std::string&) { return line(24) != before; }, 2000);
    }
    ASSERT_NE(line(24).find(tag + ":"), std::string::npos) << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("\u2554") != std::string::npos; }));
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
  }
  // From the header form (F10) through the pre-edit menu into the internal
  // editor: the demo has no template file, which is said in a box first.
  void saveHeaderForm() {
    session->sendKeys({"F10"});
    ASSERT_TRUE(session->waitForText("Back to the header")) << session->capture();
    EXPECT_NE(session->capture().find("Choose origin"), std::string::npos) << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) {
      return s.find("template file") != std::string::npos || s.find("KORVED.MSG") != std::string::npos;
    })) << session->capture();
    if (session->capture().find("template file") != std::string::npos) session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText("KORVED.MSG")) << session->capture();
  }
  // Types text in the editor and saves through the after-edit menu.
  void typeAndSave(const std::string& text) {
    session->sendText(text);
    ASSERT_TRUE(session->waitForText(text)) << session->capture();
    session->sendKeys({"F2"});
    ASSERT_TRUE(session->waitForText("Back to the header")) << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("KORVED.MSG") == std::string::npos; }))
        << session->capture();
  }
  std::string kvmsg(const std::vector<std::string>& args) {
    std::vector<std::string> argv{std::string(KORVANE_BIN_DIR) + "/kvmsg"};
    argv.insert(argv.end(), args.begin(), args.end());
    return kvtest::runProcess(argv).out;
  }

  fs::path root;
  std::unique_ptr<e2e::TmuxSession> session;
};

// 'q' on the last message of MODEM.TALK: the quote, the saved reply shown
// in the reader and the list, and its stored control, tear and origin lines.
TEST_F(ComposeE2E, QuotedReplyInEchoArea) {
  openReader("MODEM.TALK");
  ASSERT_TRUE(session->waitForText("30 of 30")) << session->capture();
  session->sendKeys({"q"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  EXPECT_NE(session->capture().find("Message 31 of 30 in MODEM.TALK"), std::string::npos) << session->capture();
  EXPECT_NE(line(4).find("Dmitri Orlov"), std::string::npos) << session->capture();
  saveHeaderForm();
  EXPECT_NE(session->capture().find(" DO> Hello Carla!"), std::string::npos) << session->capture();
  EXPECT_NE(session->capture().find("CM>> Our hub will be offline"), std::string::npos) << session->capture();
  typeAndSave("Agreed on the origin.");
  ASSERT_TRUE(session->waitForText("31 of 31")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([&](const std::string& s) {
    return s.find("Mara Lindqvist") != std::string::npos && line(0).rfind("\u2554", 0) == 0;
  })) << session->capture();

  const std::string json = kvmsg({"show", "--json", "msg:" + (root / "demo" / "bases" / "modem").string(), "31"});
  for (const char* want : {"\"replyTo\":31", "\"\\u0001MSGID: 2:280/1027.4 ", "\"\\u0001REPLY: 2:5020/1042 6a20b976\"",
                           "\"\\u0001PID: KRV386 1.51\"", "\"\\u0001TZUTC: -0100\"", "\"Agreed on the origin.\"",
                           "\"--- Korvane/386 1.51.1+\",\" * Origin: Lindqvist Point, Hamburg (2:280/1027.4)\"]"})
    EXPECT_NE(json.find(want), std::string::npos) << want << "\n" << json;
  EXPECT_NE(kvmsg({"show", "msg:" + (root / "demo" / "bases" / "modem").string(), "30"}).find("Replies: 32"),
            std::string::npos);
}

// 'e' in NETMAIL: a new message to a point gets FMPT, TOPT and INTL.
TEST_F(ComposeE2E, NewNetmailToPoint) {
  openReader("NETMAIL");
  session->sendKeys({"e"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  session->sendKeys({"Tab", "Tab"});
  session->sendText("Olaf Brenner");
  session->sendKeys({"Tab"});
  session->sendText("2:5020/7.3");
  session->sendKeys({"Tab"});
  session->sendText("Ping");
  ASSERT_TRUE(session->waitForText("2:5020/7.3")) << session->capture();
  // Alt and a box's hot letter toggle it: Hold on, Private off.
  session->sendKeys({"M-h", "M-p"});
  ASSERT_TRUE(session->waitForText("[*] Hold")) << session->capture();
  ASSERT_TRUE(session->waitForText("[ ] Private")) << session->capture();
  saveHeaderForm();
  typeAndSave("Hello point");
  ASSERT_TRUE(session->waitForText("25 of 25")) << session->capture();
  const std::string json = kvmsg({"show", "--json", "msg:" + (root / "demo" / "bases" / "netmail").string(), "25"});
  for (const char* want : {"\"to\":\"Olaf Brenner\"", "\"subject\":\"Ping\"", "\"dest\":\"2:5020/7.3\"",
                           "[\"\\u0001FMPT 4\",\"\\u0001TOPT 3\",\"\\u0001INTL 2:5020/7 2:280/1027\",\"\\u0001MSGID: "})
    EXPECT_NE(json.find(want), std::string::npos) << want << "\n" << json;
  const std::size_t attrAt = json.find("\"attr\":[");
  ASSERT_NE(attrAt, std::string::npos) << json;
  const std::string attrs = json.substr(attrAt, json.find(']', attrAt) - attrAt);
  EXPECT_NE(attrs.find("\"HLD\""), std::string::npos) << attrs;
  EXPECT_NE(attrs.find("\"LOC\""), std::string::npos) << attrs;
  EXPECT_EQ(attrs.find("\"PVT\""), std::string::npos) << attrs;
  EXPECT_EQ(json.find(" * Origin:"), std::string::npos) << "no origin in netmail";
}

// Alt-M opens the address book (Ctrl-M is Enter on most terminals): the
// entry fills the to name and address and the blank subject, and adds its
// attributes.
TEST_F(ComposeE2E, AddressBookFillsTheHeaderForm) {
  openReader("NETMAIL");
  session->sendKeys({"e"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  session->sendKeys({"M-m"});
  ASSERT_TRUE(session->waitForText("boss ")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(4).find("Olaf Brenner") != std::string::npos; }))
      << session->capture();
  EXPECT_NE(line(4).find("2:5020/7.3"), std::string::npos) << session->capture();
  EXPECT_NE(line(5).find("Hi there"), std::string::npos) << session->capture();
  // The entry's attributes are set among the boxes; the area's stay.
  for (const char* box : {"[*] Private", "[*] Crash", "[*] Local", "[ ] Hold"})
    EXPECT_NE(session->capture().find(box), std::string::npos) << box << "\n" << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("F10 save") == std::string::npos; }));
}

// Down in the from name opens the pick list of the user's names; a typed
// name is not added to it. F1 shows the form's help.
TEST_F(ComposeE2E, FromNamePicksAmongTheUserNamesAndF1ShowsHelp) {
  openReader("NETMAIL");
  session->sendKeys({"e"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  session->sendText("Somebody Else");
  ASSERT_TRUE(session->waitForText("Somebody Else")) << session->capture();
  session->sendKeys({"Down"});
  ASSERT_TRUE(session->waitForText("Mara Lindqvist")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) {
    return line(3).find("Mara Lindqvist") != std::string::npos && line(3).find("Somebody") == std::string::npos;
  })) << session->capture();
  // F1 shows the form's own help topic, Escape goes back to the form.
  session->sendKeys({"F1"});
  ASSERT_TRUE(session->waitForText("The header form of a new message")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    return s.find("The header form of a new message") == std::string::npos && s.find("F10 save") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("F10 save") == std::string::npos; }));
}

// Escape in the header form writes nothing.
TEST_F(ComposeE2E, EscapeInHeaderFormWritesNothing) {
  openReader("MODEM.TALK");
  session->sendKeys({"r"});
  ASSERT_TRUE(session->waitForText("F10 save, Esc cancel")) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("F10 save") == std::string::npos; }))
      << session->capture();
  ASSERT_TRUE(session->waitForText("30 of 30")) << session->capture();
  const std::string list = kvmsg({"list", "msg:" + (root / "demo" / "bases" / "modem").string()});
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 30) << list;
}

}  // namespace
