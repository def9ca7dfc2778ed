// Deleting, copying and rebuilding reply links in a terminal, on the demo
// setup: three messages tagged in the list and deleted from the reader; a
// message copied into another area through the pick list; the links of a
// *.MSG area rebuilt and a thread followed through them.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/msgbase/create.h"
#include "tests/e2e/demo_editor.h"

namespace {

class AreaOpsE2E : public e2e::DemoEditorTest {
 protected:
  void start() { startKorved(); }
  void gotoPosition(int pos) {
    session->sendText(std::to_string(pos));
    session->sendKeys({"Enter"});
  }
  // A base of the demo, opened through the kit.
  std::unique_ptr<MsgBase> demoBase(int format, const std::string& name) {
    MsgBaseParams p;
    p.format = format;
    p.path = (root / "demo" / "bases" / name).string();
    auto b = createMsgBase(p);
    EXPECT_TRUE(b && b->open());
    return b;
  }
  std::string lastSubject(MsgBase& b) {
    std::string s;
    if (b.selectMsg(b.msgCount()) && b.readMsg(readflag::kHeader)) s = fieldView(b.record.subject);
    b.releaseMsg();
    return s;
  }
};

}  // namespace

// Space tags in the list; in the reader d offers the tagged messages first,
// and the count falls by three.
TEST_F(AreaOpsE2E, TaggedMessagesAreDeleted) {
  start();
  openList("MODEM.TALK");
  session->sendKeys({"Home"});
  for (int i = 0; i < 3; ++i) {
    const std::string before = session->capture();
    session->sendKeys({"Space", "Down"});
    session->waitFor([&](const std::string& s) { return s != before; }, 2000);
  }
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
  ASSERT_NE(line(0).find(" of 30 (#"), std::string::npos) << line(0);
  session->sendKeys({"d"});
  ASSERT_TRUE(session->waitForText("Delete messages")) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return e2e::lines(s)[0].find(" of 27 (#") != std::string::npos; }))
      << session->capture();
  auto b = demoBase(baseformat::kFido, "modem");
  EXPECT_EQ(b->msgCount(), 27);
}

// m, Copy, then the pick list: typing the tag finds the area, Enter copies.
TEST_F(AreaOpsE2E, CopyThroughThePickList) {
  std::int32_t before = 0;
  {
    auto notes = demoBase(baseformat::kJam, "notes");
    before = notes->msgCount();
  }
  start();
  openReader("MODEM.TALK");
  gotoPosition(5);
  ASSERT_TRUE(waitMessage(5, 30)) << session->capture();
  session->sendKeys({"m"});
  ASSERT_TRUE(session->waitForText("Copy / move / forward")) << session->capture();
  session->sendKeys({"Down", "Enter"});
  // The pick list starts on the area itself.
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Modems, mailers") != std::string::npos &&
                                                                  s.find(" Tag") != std::string::npos; }))
      << session->capture();
  session->sendText("LOCAL.N");
  session->sendKeys({"Enter"});
  // Back in the reader on the same message, still tagged from the menu.
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    return s.find("Private notes") == std::string::npos && e2e::lines(s)[0].find("\u25BA5 of 30 (#6)") != std::string::npos;
  })) << session->capture();
  auto notes = demoBase(baseformat::kJam, "notes");
  EXPECT_EQ(notes->msgCount(), before + 1);
  EXPECT_EQ(lastSubject(*notes), "Packing netmail with crash flag");
}

// The demo's *.MSG area links position 4 to 2, beside 3 (the header names
// positions); after Ctrl-L the subject chain runs 1 -> 2 -> 3 -> 4 and "-"
// from 4 goes to 3.
TEST_F(AreaOpsE2E, RebuiltLinksAreFollowed) {
  start();
  openReader("MODEM.TALK");
  gotoPosition(4);
  ASSERT_TRUE(waitMessage(4, 30)) << session->capture();
  EXPECT_NE(line(0).find("(#5) -2 "), std::string::npos) << line(0);
  session->sendKeys({"C-l"});
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).find("(#5) -3 ") != std::string::npos; }))
      << session->capture();
  session->sendKeys({"-"});
  ASSERT_TRUE(waitMessage(3, 30)) << session->capture();
  EXPECT_NE(line(0).find("(#4) -2 +4 "), std::string::npos) << line(0);
}
