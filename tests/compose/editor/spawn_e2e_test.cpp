// spawn in a real terminal: the spawndrive program in tmux.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

TEST(SpawnE2E, PauseAfterTheProgramThenScreenBack) {
  if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  e2e::TmuxSession tmux(80, 25);
  // CLS + PAUSE: the child's output on a cleared normal screen, then the
  // pause line; the key that ends the pause is not given to Korvane.
  ASSERT_TRUE(tmux.start({SPAWNDRIVE_PATH, "3", "/bin/sh", "-c \"echo child output; echo second line\""}));
  ASSERT_TRUE(tmux.waitForText("press any key to continue....", 20000)) << tmux.capture();
  const std::string during = tmux.capture();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
  EXPECT_EQ(during.find("BEFORE"), std::string::npos) << during;
  EXPECT_NE(during.find("child output\nsecond line\n"), std::string::npos) << during;
  tmux.sendKeys({"x"});
  ASSERT_TRUE(tmux.waitForText("AFTER started")) << tmux.capture();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
  EXPECT_NE(tmux.capture().find("BEFORE"), std::string::npos);  // the saved screen is back
}

TEST(SpawnE2E, NoPauseWithoutTheOption) {
  if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  e2e::TmuxSession tmux(80, 25);
  ASSERT_TRUE(tmux.start({SPAWNDRIVE_PATH, "13", "/bin/sh", "-c true"}));
  ASSERT_TRUE(tmux.waitForText("AFTER started", 20000)) << tmux.capture();
}

}  // namespace
