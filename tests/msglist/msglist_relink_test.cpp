// The message list's rebuild command on a real *.MSG area: the links are
// rebuilt and the thread list shows the new chain.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/msgbase/list/liststate.h"
#include "editor/msgbase/list/msglist.h"
#include "editor/tui/keybind.h"
#include "tests/msglist/langfixture.h"
#include "tests/msgbase/relink_support.h"

// Four posts go into a temporary *.MSG base. The relink command chains those whose subjects share
// "x", 1 to 3 to 4, and leaves "other" unlinked. Each chain(a, b) gives the number the message
// replies to and its reply, with 0 meaning none.
TEST(MessageListRelink, CommandRebuildsTheLinksOfTheArea) {
  const auto lang = tui::testing_support::loadBuiltLanguage();
  ASSERT_EQ(lang, LanguageStatus::Ok);
  tui::screenInit(80, 25);
  kvtest::TempDir tmp;
  auto base = rltest::openBase(rltest::baseSpot(baseformat::kFido, tmp.path()));
  for (const char* s : {"x", "other", "Re: x", "Re^2: x"}) {
    rltest::Post p;
    p.subject = s;
    ASSERT_TRUE(rltest::post(*base, baseformat::kFido, p));
  }
  AreaSettings settings;
  settings.listOptions = listopt::kFast;
  AreaRecord area;
  area.tag = "TEST";
  area.type = 0x11;  // echomail, *.MSG
  area.settings = &settings;
  area.lastread = 1;
  std::vector<std::uint32_t> n;
  // The numbers of positions 1 to 4 are taken before the relink so the expected chains can name
  // them.
  for (std::int32_t p = 1; p <= 4; ++p) n.push_back(base->posToNumber(p));
  {
    // The window lives in its own scope, so it is destroyed before the links are read back from
    // the base.
    MessageList w(*base, area);
    w.begin();
    TEvent e;
    e.command(listcmd::kRelinkReplies);
    // handle returns 0 for the relink command.
    EXPECT_EQ(w.handle(e), 0);
  }
  EXPECT_EQ(rltest::readLinks(*base, baseformat::kFido, 1), rltest::chain(0, n[2]));
  EXPECT_EQ(rltest::readLinks(*base, baseformat::kFido, 3), rltest::chain(n[0], n[3]));
  EXPECT_EQ(rltest::readLinks(*base, baseformat::kFido, 4), rltest::chain(n[2], 0));
  tui::screenEnd();
}
