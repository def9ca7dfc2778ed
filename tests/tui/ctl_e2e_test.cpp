// The controls in a real terminal: ctldrive runs one dialog with every kind
// of control in tmux; keys go in with send-keys and the screen comes back
// with capture-pane.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

class ControlsE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    dir = fs::temp_directory_path() / ("kvctl-" + std::to_string(::getpid()));
    fs::create_directories(dir / "files" / "sub");
    std::ofstream(dir / "files" / "readme.txt") << "r";
    std::ofstream(dir / "files" / "Alpha.c") << "a";
    fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", dir / "korved.lng");
    files = (dir / "files").string();
    ASSERT_TRUE(tmux.start({"sh", "-c", "\"$1\" \"$2\" \"$3\"; echo \"exit=$?\"; exec sleep 60", "sh",
                            CTLDRIVE_PATH, (dir / "korved.lng").string(), files},
                           {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(tmux.waitForText(" Controls ")) << tmux.capture();
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Sends keys (or text) and waits until the screen shows what follows.
  void step(const std::vector<std::string>& keys, const std::string& shows, bool text = false) {
    if (text)
      tmux.sendText(keys[0]);
    else
      tmux.sendKeys(keys);
    EXPECT_TRUE(tmux.waitForText(shows, 4000)) << "waiting for " << shows << ":\n" << tmux.capture();
  }
  // The screen row that contains text.
  std::string rowWith(const std::string& text) {
    for (const auto& row : e2e::lines(tmux.capture()))
      if (row.find(text) != std::string::npos) return row;
    return "";
  }

  fs::path dir;
  std::string files;
  e2e::TmuxSession tmux{80, 25};
};

TEST_F(ControlsE2E, EveryControlWorksFromTheKeyboard) {
  // The dialog: frame, separator joined to it, both lists with their
  // indicators, and the file list's directories first.
  EXPECT_NE(rowWith("Name:").find("\xe2\x86\x93"), std::string::npos);  // history mark ↓
  EXPECT_NE(rowWith("\xe2\x95\x9f\xe2\x94\x80").find("\xe2\x94\x80\xe2\x95\xa2"), std::string::npos);  // ╟─ ─╢
  const std::string firstRow = rowWith(" red ");
  EXPECT_NE(firstRow.find("\xe2\x96\xb2"), std::string::npos);          // ▲
  EXPECT_NE(firstRow.find("..\\"), std::string::npos);
  EXPECT_NE(rowWith(" green ").find("sub\\"), std::string::npos);
  EXPECT_NE(rowWith(" blue ").find("Alpha.c"), std::string::npos);

  // Typing replaces nothing in an empty line; Down opens the history.
  step({"Bob"}, "Bob", true);
  step({"Down"}, "second entry");
  EXPECT_NE(rowWith("first entry").find("\xe2\x94\x82 first entry"), std::string::npos);  // │ first entry
  step({"Down", "Enter"}, "Name:   second entry");
  step({"Tab"}, "Name:");
  step({"Paris!"}, "Paris", true);  // the field takes five characters
  EXPECT_EQ(rowWith("City:").find("Paris!"), std::string::npos);
  step({"Tab", "End"}, " brown ");
  step({"Tab", "r", "e"}, "[re ");
  step({"F10"}, "ok name=second entry city=Paris colour=brown check=0");

  // The file list: Enter on a file, into a directory and back up.
  step({"Enter"}, "file=" + files + "/readme.txt");
  step({"Home", "Down", "Enter"}, files + "/sub/*.*");
  step({"Enter"}, " " + files + "/*.*");
  EXPECT_NE(rowWith("Alpha.c").find("Alpha.c"), std::string::npos);

  // The menu box: a hot letter toggles the check mark, another chooses.
  step({"F2"}, " Menu ");
  EXPECT_NE(rowWith("Open").find("F3"), std::string::npos);
  step({"w"}, "\xe2\x88\x9aWrap lines");  // √
  step({"s"}, "menu=0202 checks=1");

  // The input box replaces its selected text; the message and confirmation boxes.
  step({"F3"}, " Input ");
  EXPECT_TRUE(tmux.waitForText("edit me")) << tmux.capture();
  step({"xyz", "Enter"}, "input=xyz");
  step({"F4"}, "with two lines");
  step({"Enter"}, "message closed");
  step({"F5"}, "Really?");
  step({"z"}, "confirm=yes");
  step({"F5"}, "Really?");
  step({"Escape"}, "confirm=no");

  // Alt and a label's or check box's hot letter: the check box toggles.
  step({"M-v", "F10"}, "colour=brown check=1");
  EXPECT_NE(rowWith("Verbose").find("[*] Verbose"), std::string::npos);

  // Esc leaves; the terminal is given back.
  step({"Escape"}, "ctldrive done: cancel");
  EXPECT_TRUE(tmux.waitForText("exit=0")) << tmux.capture();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
}

}  // namespace
