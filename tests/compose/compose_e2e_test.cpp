// Composing in a terminal on the demo setup: a quoted reply in a *.MSG
// echo through the header form and the editor, a new netmail to a point,
// and Escape in the header form; what is stored is read back with kvmsg.
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_editor.h"
#include "tests/msgbase/testutil.h"

namespace {

class ComposeE2E : public e2e::DemoEditorTest {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (!ready()) return;
    // A fixed time zone: the TZUTC line is then known.
    std::ofstream(configPath(), std::ios::app)
        << "TimeZoneOffset -100\nAddressMacro boss, Olaf Brenner, 2:5020/7.3, Hi there, (CRA)\n";
    startKorved();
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
