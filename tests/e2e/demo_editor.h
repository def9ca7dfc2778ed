// The fixture of the end-to-end tests that run korved on the demo setup:
// each test gets a directory of its own with a private home and a copy of
// the demo, korved runs in a private tmux server under a shell that prints
// its exit code, and the screen is read back by rows.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

namespace e2e {

// How korved is started.
struct KorvedStart {
  int width = 80;
  int height = 25;
  // More command-line words, split by the shell ("-sw 132 -sh 50").
  std::string args;
  // More variables ("NAME=value") beside KORVANE_HOME and a UTF-8 locale.
  std::vector<std::string> env;
  // What the screen shows once korved is ready; empty: do not wait.
  std::string ready = ": lastread";
};

class DemoEditorTest : public testing::Test {
 protected:
  // Skips without tmux. Otherwise makes root, named after the test, with
  // home/ (KORVANE_HOME) and demo/ (a copy of the demo setup, its
  // configuration text also in demoConfig). A suite that overrides SetUp
  // calls this first and goes on only when ready().
  void SetUp() override;
  // Ends the session, waits for korved and removes root.
  void TearDown() override;

  // Neither skipped nor failed so far.
  static bool ready() { return !IsSkipped() && !HasFatalFailure(); }

  std::filesystem::path configPath() const { return root / "demo" / "korved.cfg"; }

  // Starts `korved -c configPath()` in root in a new session and waits
  // until the screen shows how.ready. After korved ends the pane shows
  // "EXIT=<code>".
  void startKorved(const KorvedStart& how = {});
  // Closes the tmux server and waits for korved to go: without its
  // terminal it still writes its state files on the way out.
  void endSession();

  // A row of the screen; empty past the last.
  std::string line(int row) const;
  // The status line of an 80x25 screen.
  std::string statusLine() const { return line(24); }

  // Moves the area list down until the status line names tag (empty: stays
  // on the current area) and opens that area's message list.
  void openList(const std::string& tag = "");
  // openList, then Enter on the message list's current message.
  void openReader(const std::string& tag = "");
  // Waits until the reader header's first row names message pos of count.
  bool waitMessage(int pos, int count) const;
  // From the reader back to the area list and out through the question
  // (one Escape at a time: two in a row would read as Alt-Escape); korved
  // ends with code 0.
  void quitFromReader();

  std::filesystem::path root;
  std::string demoConfig;
  std::unique_ptr<TmuxSession> session;
};

}  // namespace e2e
