// The message list in a terminal, on the demo setup that mkdemo writes:
// open an echo area at its lastread message, move and page, switch to thread
// mode and back, tag, toggle a read mark, leave and come back (lastread
// kept), and check the lastread and the read mark in the base afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/config/areacomplete.h"
#include "editor/config/arealist.h"
#include "editor/config/baseoptions.h"
#include "editor/config/personalmail.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"
#include "tests/e2e/demo_editor.h"

namespace {

constexpr char kArea[] = "FIDO.GENERAL";

class MessageListE2E : public e2e::DemoEditorTest {
 protected:
  void start() { startKorved(); }
  // The frame's top line of the list ("... 28/70 ...").
  std::string top() { return e2e::lines(session->capture())[0]; }
  bool waitTop(const std::string& text) {
    return session->waitFor([&](const std::string& s) { return e2e::lines(s)[0].find(text) != std::string::npos; });
  }
  std::string row(int y) { return e2e::lines(session->capture())[static_cast<std::size_t>(y)]; }
  // Opens the demo's base of kArea (closed again by the caller's scope).
  std::unique_ptr<MsgBase> openArea() {
    EXPECT_TRUE(readConfig((root / "demo" / "korved.cfg").string()));
    EXPECT_TRUE(completeAreaList(areaList(), ::config()));
    for (const AreaRecord& a : areaList().areas) {
      if (a.tag != kArea) continue;
      auto base = openMsgBase(a, msgBaseOptionsFrom(::config()));
      if (base && base->open()) return base;
    }
    ADD_FAILURE() << "cannot open " << kArea;
    return nullptr;
  }
  std::uint16_t timesRead(MsgBase& base, std::int32_t pos) {
    EXPECT_TRUE(base.selectMsg(pos));
    EXPECT_TRUE(base.readMsg(1));
    base.releaseMsg();
    return base.record.timesRead;
  }
};

TEST_F(MessageListE2E, BrowseThreadTagMarkReadAndKeepLastread) {
  std::int32_t count = 0, lastread = 0;
  std::uint16_t read2 = 0;
  {
    auto base = openArea();
    ASSERT_TRUE(base);
    count = base->msgCount();
    lastread = base->getLastRead();
    read2 = timesRead(*base, 2);
  }
  ASSERT_GT(count, 30);
  ASSERT_GT(lastread, 1);
  const std::string of = "/" + std::to_string(count) + " ";

  start();
  ASSERT_TRUE(session->waitForText("Description"));
  session->sendText(kArea);  // the area list's type-to-search
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    return e2e::lines(s)[24].find(std::string(kArea) + ": lastread") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitTop(" " + std::to_string(lastread) + of)) << session->capture();

  session->sendKeys({"Down"});
  ASSERT_TRUE(waitTop(" " + std::to_string(lastread + 1) + of)) << session->capture();
  session->sendKeys({"End"});
  ASSERT_TRUE(waitTop(" " + std::to_string(count) + of)) << session->capture();
  EXPECT_NE(row(22).find(" " + std::to_string(count) + " "), std::string::npos) << "last entry on the last row";
  session->sendKeys({"PPage"});  // to the top row first
  ASSERT_TRUE(waitTop(" " + std::to_string(count - 21) + of)) << session->capture();
  session->sendKeys({"Home"});
  ASSERT_TRUE(waitTop(" 1" + of)) << session->capture();

  // Thread mode on the first message: its replies below it, with tree lines.
  session->sendKeys({"#"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    const std::string l = e2e::lines(s)[2];
    return l.find("\u2514 ") != std::string::npos || l.find("\u251C ") != std::string::npos;
  })) << session->capture();
  EXPECT_EQ(top().find(of), std::string::npos) << "the thread is not the whole area";
  session->sendKeys({"#"});
  ASSERT_TRUE(waitTop(" 1" + of)) << session->capture();

  // Tag the first message (the last move, Home, went up: the cursor stays
  // at the top), then mark the second read or unread.
  session->sendKeys({"Space"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    return e2e::lines(s)[1].find("\u25BA") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Down"});
  ASSERT_TRUE(waitTop(" 2" + of)) << session->capture();
  session->sendKeys({"."});
  session->sendKeys({"Down", "Down", "Down"});
  ASSERT_TRUE(waitTop(" 5" + of)) << session->capture();

  // Leave at position 5 and come back: the list opens there again.
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText(std::string(kArea) + ": lastread 5 of " + std::to_string(count)))
      << session->capture();
  const std::string leftWith = row(24);
  session->sendKeys({"Enter"});
  ASSERT_TRUE(waitTop(" 5" + of)) << session->capture();
  EXPECT_NE(row(1).find("\u25BA"), std::string::npos) << "the tag is kept for the visit";
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Description"));
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();

  auto base = openArea();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->getLastRead(), 5);
  EXPECT_EQ(timesRead(*base, 2), read2 == 0 ? 1 : 0);
  // Leaving counted the personal mail after the new lastread.
  std::vector<std::string> names;
  for (const AreaIdentity& id : ::config().identities) names.push_back(id.name);
  AreaRecord counted;
  countPersonalMail(counted, *base, makePersonalKeys(names));
  EXPECT_NE(leftWith.find("lastread 5 of " + std::to_string(count) + ", " + std::to_string(counted.personal) +
                          " personal"),
            std::string::npos)
      << leftWith;
}

}  // namespace

namespace {

TEST_F(MessageListE2E, FullReadsTranslateCharsetsAndTheHeaderBoxShowsTheCursorMessage) {
  // Reading whole messages applies their control lines: the Latin-1 echo's
  // names and subjects come out in the PC character set.
  // The demo gives this area a group block of its own; a later block wins.
  std::ofstream(root / "demo" / "korved.cfg", std::ios::app)
      << "Group TREFFPUNKT\nMsgListFast No\nMsgListHeader Yes\nEndGroup\n";
  start();
  ASSERT_TRUE(session->waitForText("Description"));
  session->sendText("TREFFPUNKT");
  ASSERT_TRUE(session->waitFor([](const std::string& s) {
    return e2e::lines(s)[24].find("TREFFPUNKT: lastread") != std::string::npos;
  })) << session->capture();
  session->sendKeys({"Enter"});
  session->sendKeys({"Home"});
  ASSERT_TRUE(session->waitForText("J\u00FCrgen Wei\u00DF")) << session->capture();
  EXPECT_NE(row(0).find("Msg   1 of "), std::string::npos) << row(0);
  EXPECT_NE(row(3).find("Subj  Gr\u00FC\u00DFe aus K\u00F6ln"), std::string::npos) << row(3);
  EXPECT_NE(row(5).find("\u2554"), std::string::npos) << "the list's frame below the header box";
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Description"));
  session->sendKeys({"C-q"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

}  // namespace
