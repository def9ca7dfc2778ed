// The text-editing step in a real terminal: the edittext program driven in
// tmux, its screen read back and its output file checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

class EditTextE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("edittext." + std::to_string(::getpid()) + "." +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts edittext on a file holding input with the given options.
  void start(const std::string& input, std::vector<std::string> options, const std::string& shown = "TEST.AREA") {
    std::ofstream(dir_ / "in.txt") << input;
    std::vector<std::string> argv{"/bin/sh", "-c",
                                  "cd '" + dir_.string() + "' && exec \"$0\" \"$@\"", EDITTEXT_PATH};
    for (auto& o : options) argv.push_back(o);
    argv.push_back(std::string(KORVANE_BIN_DIR) + "/korved.lng");
    argv.push_back("in.txt");
    argv.push_back("out.txt");
    ASSERT_TRUE(tmux_.start(argv, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    if (!shown.empty()) {
      ASSERT_TRUE(tmux_.waitForText(shown, 20000)) << tmux_.capture();
    }
  }

  // Waits for the program to end; its result and output rows.
  int finish(std::vector<std::string>& rows) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(dir_ / "out.txt");
      std::string line;
      if (std::getline(in, line) && line.starts_with("result=") && tmux_.format("#{pane_dead}") == "1") {
        rows.clear();
        for (std::string r; std::getline(in, r);) rows.push_back(r);
        return std::stoi(line.substr(7));
      }
      ::usleep(50000);
    }
    ADD_FAILURE() << "edittext did not end:\n" << tmux_.capture();
    return -1;
  }

  fs::path dir_;
  e2e::TmuxSession tmux_{80, 25};
};

TEST_F(EditTextE2E, TypedParagraphWrapsAndIsSaved) {
  start("\n", {"-f", "-w", "30"});
  tmux_.sendText("The quick brown fox jumps over the lazy dog and on");
  ASSERT_TRUE(tmux_.waitForText("the lazy dog and on")) << tmux_.capture();
  const std::string screen = tmux_.capture();
  EXPECT_NE(screen.find("The quick brown fox jumps"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nover the lazy dog and on"), std::string::npos) << screen;
  EXPECT_NE(screen.find("2:25 Insert"), std::string::npos) << screen;
  tmux_.sendKeys({"F2"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
  EXPECT_EQ(rows, (std::vector<std::string>{"The quick brown fox jumps ", "over the lazy dog and on|"}));
}

TEST_F(EditTextE2E, QuoteSplitAndReply) {
  start(" MB> one two three four\n", {"-f", "-w", "40"});
  // To "three", split the quote, and answer between its two halves.
  tmux_.sendKeys({"C-Right", "C-Right", "C-Right", "C-Right", "Enter"});
  ASSERT_TRUE(tmux_.waitForText(" MB> three four")) << tmux_.capture();
  tmux_.sendKeys({"Up", "End", "Enter"});
  tmux_.sendText("My answer.");
  ASSERT_TRUE(tmux_.waitForText("My answer.")) << tmux_.capture();
  tmux_.sendKeys({"C-z"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
  EXPECT_EQ(rows, (std::vector<std::string>{" MB> one two |", "My answer.|", " MB> three four|"}));
}

TEST_F(EditTextE2E, CutPasteDeleteAndUndelete) {
  start("one\ntwo\nthree\nfour\nfive\n", {"-f"});
  // Mark two and three, cut them, paste them at the end.
  tmux_.sendKeys({"Down", "M-a", "Down", "M-a", "M-c"});
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) { return s.find("two") == std::string::npos; }))
      << tmux_.capture();
  tmux_.sendKeys({"C-End", "M-p"});
  // Delete "one" and take it back.
  tmux_.sendKeys({"C-Home", "C-y"});
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) { return s.find("one") == std::string::npos; }))
      << tmux_.capture();
  tmux_.sendKeys({"C-u", "F2"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
  EXPECT_EQ(rows, (std::vector<std::string>{"one|", "four|", "two|", "three|", "five|"}));
}

TEST_F(EditTextE2E, AfterEditMenuChoices) {
  start("text\n", {"-f", "-m", "-c"});
  tmux_.sendKeys({"F2"});
  ASSERT_TRUE(tmux_.waitForText("Back to the header")) << tmux_.capture();
  // Esc returns to the editor with the text as it was.
  tmux_.sendKeys({"Escape"});
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) { return s.find("Back to the header") == std::string::npos; }));
  tmux_.sendText("more ");
  tmux_.sendKeys({"F2"});
  ASSERT_TRUE(tmux_.waitForText("Back to the header")) << tmux_.capture();
  tmux_.sendKeys({"Down", "Down", "Enter"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 102);
  EXPECT_EQ(rows, (std::vector<std::string>{"more text|"}));
}

TEST_F(EditTextE2E, AbortAsksFirst) {
  start("keep\n", {"-f"});
  tmux_.sendText("x");
  tmux_.sendKeys({"Escape"});
  ASSERT_TRUE(tmux_.waitForText("Abandon this message?")) << tmux_.capture();
  tmux_.sendKeys({"n"});
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) { return s.find("Abandon") == std::string::npos; }));
  tmux_.sendKeys({"Escape"});
  ASSERT_TRUE(tmux_.waitForText("Abandon this message?")) << tmux_.capture();
  tmux_.sendKeys({"y"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 0);
}

TEST_F(EditTextE2E, ExternalEditorThroughSpawn) {
  // The "editor" appends a line to the work file; no shell parses the
  // argument line, so the quoted word with blanks arrives whole.
  std::ofstream(dir_ / "ed.sh") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$2\"\n";
  fs::permissions(dir_ / "ed.sh", fs::perms::owner_all);
  start("first line\n", {"-f", "-e", "-x", (dir_ / "ed.sh").string(), "-p", "\"added; by | tool\" [file]"}, "");
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
  EXPECT_EQ(rows, (std::vector<std::string>{"first line|", "added; by | tool|"}));
}

TEST_F(EditTextE2E, ExternalEditorThatCannotStartPauses) {
  start("text\n", {"-f", "-e", "-x", "/nonexistent/editor"}, "spawnlp: No such file or directory");
  EXPECT_NE(tmux_.capture().find("press any key..."), std::string::npos);
  tmux_.sendKeys({"x"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"text|"}));
}

TEST_F(EditTextE2E, ChildGetsTheTerminalBackAndTheScreenReturns) {
  // While the "editor" runs, the terminal is in its normal mode on the
  // normal screen; afterwards Korvane's screen is back (the menu over it).
  std::ofstream(dir_ / "ed.sh") << "#!/bin/sh\nstty -a | tr ' ;' '\\n\\n' | grep -x -- '-\\{0,1\\}icanon' > \"$2\"\n"
                                   "printf 'child runs\\n'\nsleep 1\nprintf 'changed\\n' >> \"$1\"\n";
  fs::permissions(dir_ / "ed.sh", fs::perms::owner_all);
  start("text\n", {"-f", "-m", "-e", "-x", (dir_ / "ed.sh").string(), "-p", "[file] " + (dir_ / "mode").string()},
        "child runs");
  EXPECT_EQ(tmux_.format("#{alternate_on}"), "0");
  ASSERT_TRUE(tmux_.waitForText("Internal editor")) << tmux_.capture();
  EXPECT_EQ(tmux_.format("#{alternate_on}"), "1");
  std::ifstream mode(dir_ / "mode");
  std::string m;
  std::getline(mode, m);
  EXPECT_EQ(m, "icanon");
  tmux_.sendKeys({"F2"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 107);
  EXPECT_EQ(rows, (std::vector<std::string>{"text|", "changed|"}));
}

TEST_F(EditTextE2E, WindowFollowsTheTerminalSize) {
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  start(text, {"-f"});
  tmux_.sendKeys({"C-End"});
  ASSERT_TRUE(tmux_.waitForText("40:1 Insert")) << tmux_.capture();
  tmux_.tmux({"resize-window", "-t", tmux_.format("#{session_name}"), "-x", "100", "-y", "30"});
  // The tag moves to the new right edge, the cursor line stays in view.
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) {
    const auto rows = e2e::lines(s);
    return !rows.empty() && rows[0].size() == 98 && rows[0].ends_with("TEST.AREA");
  })) << tmux_.capture();
  EXPECT_NE(tmux_.capture().find("line 40"), std::string::npos);
  tmux_.sendKeys({"F2"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
}

TEST_F(EditTextE2E, F1ShowsTheEditorsHelp) {
  start("text\n", {"-f"});
  tmux_.sendKeys({"F1"});
  // The help file is built beside the language file; after Esc the editor
  // is there again.
  ASSERT_TRUE(tmux_.waitForText("The internal editor")) << tmux_.capture();
  tmux_.sendKeys({"Escape"});
  ASSERT_TRUE(tmux_.waitFor([](const std::string& s) { return s.find("1:1 Insert") != std::string::npos; }));
  tmux_.sendKeys({"F2"});
  std::vector<std::string> rows;
  EXPECT_EQ(finish(rows), 1);
}

}  // namespace
