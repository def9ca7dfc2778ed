// The help window on small help files built here: lines, cross-references
// and their keys, the cursor and the top line, the user's keys in place of
// command names, clipping, and help files that are damaged or foreign.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/le.h"
#include "editor/tui/help.h"
#include "editor/tui/inputbox.h"
#include "editor/tui/resize.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keynames.h"
#include "tests/tui/viewtest_util.h"
#include "tools/mkhelp/helpsource.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using testing_support::attrAt;
using testing_support::rowText;
using testing_support::ScriptedKeys;

// The text of the box showHelp puts up when it cannot use a help file; tests look for it on
// screen.
constexpr char kNoHelp[] = "No help is available for this.";

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screenInit(80, 25);
    ASSERT_EQ(testing_support::loadBuiltLanguage(), LanguageStatus::Ok);
    testing_support::numberedPalette();
    setPaletteEntry(102, 2);  // the help frame's style
    // Bindings are cleared so substituteCommandKeys sees only those a test adds, and the scripted
    // keys stand in for input to every modal loop.
    keyBindings().clear();
    script.install();
    // A directory per process id keeps test runs on the same machine apart, and help files are
    // looked up only there.
    dir = fs::temp_directory_path() / ("kvhelp-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setHelpDirectories({dir.string()});
  }
  // Resets the help directories and bindings so later tests do not see this test's state.
  void TearDown() override {
    setHelpDirectories({});
    keyBindings().clear();
    fs::remove_all(dir);
  }

  // Compiles source with the help compiler into dir/name.
  std::string compile(const std::string& source, const std::string& name = kHelpFileName) {
    std::vector<HelpTopicRecord> topics;
    std::vector<std::string> errors;
    EXPECT_TRUE(compileHelpSource(source, topics, errors)) << ::testing::PrintToString(errors);
    return write(buildHelpFile(topics), name);
  }
  // Writes raw bytes over dir/name, so damaged files can be made without the compiler; returns the
  // path.
  std::string write(const std::vector<std::uint8_t>& bytes, const std::string& name = kHelpFileName) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  // A window on topic of the file at path, loaded and drawn.
  std::unique_ptr<THelpWindow> open(std::uint16_t topic, const std::string& path) {
    auto w = std::make_unique<THelpWindow>(topic, path);
    // Loads through the window's own index so draw shows the topic and row() reads what is drawn.
    EXPECT_TRUE(w->index.loadTopic(topic, w->topic));
    w->draw();
    return w;
  }
  // Inside text of window row y (columns 1 to 78).
  static std::string row(int y) { return rowText(1, y, 78); }
  // rowText pads to the full width with blanks, so rows are trimmed before being compared with
  // text.
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  // Keys handed out one by one to the key loops; beforeKey, when set, runs before each key is
  // taken, so a test sees the screen just before every key.
  ScriptedKeys script;
  fs::path dir;
};

TEST_F(HelpViewerTest, LinesEndAtNewlinesAndReferencesFindTheirLine) {
  // Built by hand: the compiler always ends the last line.
  HelpTopicRecord t;
  t.number = 1;
  // Offsets: "first\n" is 0 to 5 and "see " 6 to 9, so "here" is 10 to 13; "unended" starts at 15,
  // so 20 lies inside it.
  t.text = "first\nsee here\nunended";
  t.references = {{2, 10, 4, -1},   // "here", line 1
                  {2, 4, 4, -1},    // "t\nse": runs over two lines, dropped
                  {2, 20, 3, -1},   // in the unshown last line, dropped
                  {2, 60000, 5, -1}};  // past the text, dropped
  HelpTopicRecord two;
  two.number = 2;
  two.text = "two\n";
  const std::string path = write(buildHelpFile({t, two}));
  auto w = open(1, path);
  // Only text ended by a newline makes a line, so "unended" is not one.
  ASSERT_EQ(w->topic.lines.size(), 2u);
  EXPECT_EQ(w->topic.line(1), "see here");
  ASSERT_EQ(w->topic.references.size(), 1u);
  EXPECT_EQ(w->topic.references[0].line, 1);
  EXPECT_EQ(trimmed(row(1)), "first");
  EXPECT_EQ(trimmed(row(2)), "see here");
  EXPECT_EQ(trimmed(row(3)), "") << "text after the last newline is not shown";
  // The window's inside starts at screen column 1, so column 4 of the line is x 5; columns 3 and 8
  // lie just outside "here" and have the plain text entry.
  EXPECT_EQ(attrAt(1 + 4, 2), 101) << "a reference in entry 101";
  EXPECT_EQ(attrAt(1 + 3, 2), 98);
  EXPECT_EQ(attrAt(1 + 8, 2), 98);
}

TEST_F(HelpViewerTest, TabAndShiftTabWalkTheReferencesRoundEnterFollowsF1GoesHome) {
  const std::string path = compile(
      ".topic 1 Contents\n"
      "{Alpha|2} and {Beta|3}\n"
      "\n"
      "then {Gamma|2}\n"
      ".topic 2 Second\n"
      "back to {start|1}\n"
      ".topic 3 Third\n");
  auto w = open(1, path);
  // Lines: 0 title, 1 rule, 2 refs Alpha/Beta, 3 blank, 4 Gamma.
  struct Step {
    std::uint16_t key;
    std::int32_t selected, line, column;
  };
  // The compiler adds a title line and a rule, so the text's lines are 2 and up. Beta starts after
  // "Alpha and ", 10 columns; Gamma after "then ", 5. Tab after the last reference wraps to the
  // first, Shift-Tab before the first wraps to the last.
  const Step steps[] = {{kbTab, 0, 2, 0},      {kbTab, 1, 2, 10},     {kbTab, 2, 4, 5},
                        {kbTab, 0, 2, 0},      {kbShiftTab, 2, 4, 5}, {kbShiftTab, 1, 2, 10},
                        {kbShiftTab, 0, 2, 0}, {kbShiftTab, 2, 4, 5}};
  for (const Step& s : steps) {
    w->handleKey(s.key);
    EXPECT_EQ(w->selected, s.selected);
    EXPECT_EQ(w->curY, s.line);
    EXPECT_EQ(w->curX, s.column);
  }
  EXPECT_EQ(attrAt(1 + 5, 5), 104) << "the selected reference in entry 104";
  EXPECT_EQ(attrAt(1 + 0, 3), 101);
  // Shift-Tab on a fresh topic starts from the last reference.
  auto fresh = open(1, path);
  fresh->handleKey(kbShiftTab);
  EXPECT_EQ(fresh->selected, 2);

  // Enter beside a reference does nothing; on one, its topic comes.
  w->handleKey(kbLeft);  // column 4: the blank before "Gamma"
  w->handleKey(kbEnter);
  // Column 4 is outside Gamma's columns 5 to 9, so no topic is followed.
  EXPECT_EQ(w->topic.number, 1);
  w->handleKey(kbRight);
  w->handleKey(kbRight);  // column 6, inside "Gamma"
  w->handleKey(kbEnter);
  EXPECT_EQ(w->topic.number, 2);
  // Following a reference clears the selection and puts the cursor at the new topic's first line.
  EXPECT_EQ(w->selected, -1);
  EXPECT_EQ(w->curY, 0);
  EXPECT_EQ(trimmed(row(1)), "Second");
  // F1 loads topic 1 from the same file, whatever topic is shown.
  w->handleKey(kbF1);
  EXPECT_EQ(w->topic.number, 1);
  EXPECT_EQ(trimmed(row(3)), "Alpha and Beta");
}

TEST_F(HelpViewerTest, CursorStaysInsideTheTopicAndTheTopLineFollows) {
  std::string src = ".topic 1 Many lines\n";
  for (int i = 2; i < 60; ++i) src += "line " + std::to_string(i) + "\n";
  auto w = open(1, compile(src));
  // 60 lines; the window shows rows 1..22, so 22 lines; a page is 21.
  ASSERT_EQ(w->topic.lines.size(), 60u);
  struct Step {
    std::uint16_t key;
    std::int32_t line, top;
  };
  const Step steps[] = {
      {kbUp, 0, 0},   {kbDown, 1, 0},  {kbPgDn, 22, 1},  {kbPgDn, 43, 22}, {kbPgDn, 59, 38},
      {kbDown, 59, 38}, {kbPgUp, 38, 38}, {kbPgUp, 17, 17}, {kbUp, 16, 16},  {kbPgUp, 0, 0},
  };
  for (const Step& s : steps) {
    w->handleKey(s.key);
    EXPECT_EQ(w->curY, s.line) << s.key;
    EXPECT_EQ(w->top, s.top) << s.key;
  }
  EXPECT_EQ(trimmed(row(1)), "Many lines");
  // Columns: Left stops at 0, Right at width - 6, End goes to the line's end.
  w->handleKey(kbLeft);
  EXPECT_EQ(w->curX, 0);
  for (int i = 0; i < 100; ++i) w->handleKey(kbRight);
  // 74 is width 80 less 6.
  EXPECT_EQ(w->curX, 74);
  w->handleKey(kbHome);
  EXPECT_EQ(w->curX, 0);
  w->handleKey(kbDown);
  w->handleKey(kbDown);
  w->handleKey(kbEnd);
  EXPECT_EQ(w->curX, 6) << "\"line 2\"";
}

TEST_F(HelpViewerTest, CommandNamesShowTheBoundKeysInTheSameWidth) {
  // Adds a binding of one step running command in context; the context letter picks which bindings
  // a command name shows.
  auto bind = [](std::uint16_t key, std::uint8_t modifier, std::uint16_t command, char context) {
    KeyBinding b;
    b.key = key;
    b.modifier = modifier;
    b.context = context;
    b.steps.push_back({command, {}});
    keyBindings().addBinding(b);
  };
  bind(kbF10, kModNone, 0x3684, 'R');                  // ReaderQuit
  bind(altCodeOfChar('X'), kModAlt, 0x3684, 'R');
  bind(kbHome, kModNone, 0x7ED6, 'A');                 // AreaFirst
  // Eight letter bindings for the command in context R, more than the field can hold.
  for (char c = 'a'; c <= 'h'; ++c) bind(printableKeyCode(static_cast<std::uint8_t>(c)), kModNone, 0x8458, 'R');
  struct Case {
    std::string line, shown;
  };
  // The field keeps the width from mark to mark: "AreaFirst" between marks is 11 columns, and
  // "Home" is padded to 11. Several keys are joined with ", ", an unbound command shows n/a, and a
  // list wider than the field is cut, so 19 columns keep A to F and lose G and H. Text without a
  // pair of marks is left as it is.
  const Case cases[] = {
      {"[\x80" "AreaFirst\x80]", "[Home       ]"},
      {"[\x80" "ReaderQuit   \x80]", "[F10, @X        ]"},
      {"[\x80" "ListRead\x80]", "[n/a       ]"},
      {"[\x80" "ReaderMessageList\x80]", "[A, B, C, D, E, F,  ]"},
      {"no marks", "no marks"},
      {"one \x80 mark", "one \x80 mark"},
  };
  for (const Case& c : cases) EXPECT_EQ(substituteCommandKeys(c.line), c.shown) << c.line;

  auto w = open(1, compile(".topic 1 Keys\n  {@ReaderQuit:16}quit\n"));
  EXPECT_EQ(trimmed(row(3)), "  F10, @X         quit") << "15 columns of keys and a blank";
}

TEST_F(HelpViewerTest, LongLinesAreCutAtTheWindowAndTopicsWithoutOrManyReferencesAreHarmless) {
  std::string src = ".topic 1 Wide\n" + std::string(100, 'w') + "\n";
  for (int i = 0; i < 30; ++i) src += "{r|1}";
  src += "\n";
  auto w = open(1, compile(src));
  // Column 78 is the last inside column; a 100-column line is cut there.
  EXPECT_EQ(screenCell(78, 3) & 0xFF, 'w');
  const auto border = static_cast<std::uint8_t>(screenCell(79, 3) & 0xFF);
  EXPECT_TRUE(border == 0xB2 || border == 0xFE) << "the scroll indicator's column keeps its own cells";
  for (int i = 0; i < 31; ++i) w->handleKey(kbTab);
  EXPECT_EQ(w->selected, 0);
  EXPECT_EQ(w->curX, 0);
  EXPECT_EQ(w->curY, 3);

  auto plain = open(1, compile(".topic 1 Plain\nno references\n"));
  // With no references, Tab and Shift-Tab leave nothing selected and the cursor in place.
  plain->handleKey(kbTab);
  plain->handleKey(kbShiftTab);
  EXPECT_EQ(plain->selected, -1);
  EXPECT_EQ(plain->curY, 0);
}

TEST_F(HelpViewerTest, ShowHelpRunsTheWindowAndEscGivesTheScreenBack) {
  compile(".topic 1 Contents\nsee {more|9}\n.topic 9 More\nmore text\n");
  // A patterned screen so that any cell the help leaves changed shows up in the last check.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) putCell(x, y, makeCell(static_cast<std::uint8_t>('a' + (x + y) % 26), 0x17));
  std::vector<Cell> before;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) before.push_back(screenCell(x, y));
  std::vector<std::string> seen;
  // Records the title row and the lower-left cells: row 23 column 0 is the window's corner, and
  // row 24 keeps the pattern, 'a' + (x + 24) % 26 for x 0 to 2 giving "yza".
  script.beforeKey = [&] { seen.push_back(trimmed(row(1)) + "|" + rowText(0, 23, 1) + rowText(0, 24, 3)); };
  // Topic 9 has no references, so Tab and Enter change nothing; F1 goes to the contents and Esc
  // closes the window.
  script.keys = {kbTab, kbEnter, kbF1, kbEsc};
  EXPECT_EQ(showHelp(9), CmdCancel);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "More|\xC8yza") << "the window ends above the screen's last row";
  EXPECT_EQ(seen[1], "More|\xC8yza");
  EXPECT_EQ(seen[3], "Contents|\xC8yza");
  std::vector<Cell> after;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) after.push_back(screenCell(x, y));
  // Closing the window restores every cell it covered.
  EXPECT_EQ(after, before);
}

TEST_F(HelpViewerTest, DamagedOrForeignFilesSayNoHelpAndNeverOpen) {
  std::vector<HelpTopicRecord> topics(1);
  topics[0].number = 1;
  topics[0].text = "contents\n";
  topics[0].references = {{1, 0, 4, -1}};
  const std::vector<std::uint8_t> good = buildHelpFile(topics);
  // Record at 12: length 9, text, number at 23, count at 25, one reference,
  // index at 33 (6 bytes).
  ASSERT_EQ(good.size(), 39u);
  // patched copies the good file with bytes overwritten at an offset, cut keeps its first n bytes.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Offsets as in the header of the compiler's output: index position at 4, entry count at 10; an
  // index entry is a 4-byte position at 33 and a 2-byte topic number at 37, so writing 2 there
  // leaves topic 1 with no entry.
  const Case cases[] = {
      {"empty file", {}},
      {"not a help file", {'K', 'V', 'L', 'F', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"short header", cut(10)},
      {"index past the end", patched(4, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"more index entries than the file holds", patched(10, {0xFF, 0xFF})},
      {"no entry for the topic", patched(37, {2, 0})},
      {"topic position 0", patched(33, {0, 0, 0, 0})},
      {"topic position past the end", patched(33, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"text longer than the file", patched(12, {0xFF, 0xFF})},
      {"more references than the file holds", patched(25, {0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    write(c.bytes);
    std::string shown;
    // Keeps every row just before the Enter, while the box is up.
    script.beforeKey = [&] {
      for (int y = 0; y < 25; ++y) shown += rowText(0, y, 80);
    };
    script.keys = {kbEnter};
    EXPECT_EQ(showHelp(1), CmdCancel) << c.what;
    EXPECT_NE(shown.find(kNoHelp), std::string::npos) << c.what;
    EXPECT_EQ(shown.find("\xCD Help \xCD"), std::string::npos) << c.what << ": the window never opens";
    // The box took the one Enter, so it waited for a key before showHelp returned.
    EXPECT_EQ(script.keys.size(), 0u) << c.what;
  }
  // The lambda refers to a string that lived only in the loop body, so it is cleared before the
  // next showHelp calls it.
  script.beforeKey = nullptr;
  // A missing file and a directory in its place.
  fs::remove(dir / kHelpFileName);
  script.keys = {kbEnter};
  EXPECT_EQ(showHelp(1), CmdCancel);
  EXPECT_TRUE(script.keys.empty()) << "the box waited for its key";
  fs::create_directory(dir / kHelpFileName);
  script.keys = {kbEnter};
  EXPECT_EQ(showHelp(1), CmdCancel);
  EXPECT_TRUE(script.keys.empty());
  // The sound file opens.
  fs::remove(dir / kHelpFileName);
  write(good);
  std::string shown;
  // The topic's first line is its title row, which holds "contents".
  script.beforeKey = [&] { shown = rowText(0, 0, 80) + rowText(0, 1, 80); };
  script.keys = {kbEsc};
  EXPECT_EQ(showHelp(1), CmdCancel);
  EXPECT_NE(shown.find("contents"), std::string::npos);
}

TEST_F(HelpViewerTest, AltROpensAnotherHelpFileAndAForeignOneClosesTheWindow) {
  compile(".topic 1 First file\n");
  compile(".topic 1 Second file\n", "other.hlp");
  std::ofstream(dir / "zzz.hlp") << "not a help file";
  const fs::path cwd = fs::current_path();
  // The working directory becomes dir while the file dialog runs and is set back at the end.
  fs::current_path(dir);
  std::vector<std::string> seen;
  script.beforeKey = [&] {
    std::string s;
    for (int y = 0; y < 25; ++y) s += rowText(0, y, 80) + "\n";
    seen.push_back(s);
  };
  // Alt-R, type "o" in the file list, Enter: the other file's contents.
  script.keys = {altCodeOfChar('R'), printableKeyCode('o'), kbEnter, kbEsc};
  // Keys are read before Alt-R, 'o', Enter and Esc; the second capture is the dialog, the fourth
  // the other file's topic.
  EXPECT_EQ(showHelp(1), CmdCancel);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[1].find("Open help file"), std::string::npos);
  EXPECT_NE(seen[3].find("Second file"), std::string::npos);
  // A file that is no help file: the box, then the window is gone.
  seen.clear();
  // Alt-O opens the same dialog; 'z' picks the foreign file and the two Enters open it and dismiss
  // the box. No Esc is needed because the window closes by itself.
  script.keys = {altCodeOfChar('O'), printableKeyCode('z'), kbEnter, kbEnter};
  EXPECT_EQ(showHelp(1), CmdCancel);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[3].find(kNoHelp), std::string::npos);
  EXPECT_TRUE(script.keys.empty());
  fs::current_path(cwd);
}

TEST_F(HelpViewerTest, F1InAnInputBoxWithATopicShowsItAndTheBoxAsksAgain) {
  compile(".topic 1 Contents\n.topic 1009 Quick search\nterms and more\n");
  std::vector<std::string> seen;
  script.beforeKey = [&] { seen.push_back(trimmed(row(1))); };
  // F1 opens the box's topic, Esc closes the help, then 'x' and Enter answer the box.
  script.keys = {kbF1, kbEsc, printableKeyCode('x'), kbEnter};
  std::string text;
  // For the second capture to read "Quick search", kHelpQuickSearch must load topic 1009.
  EXPECT_TRUE(inputBox("Search", text, 20, nullptr, kHelpQuickSearch));
  EXPECT_EQ(text, "x");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], "Quick search");
  EXPECT_NE(seen[2], "Quick search") << "the help is gone, the box asks again";
}

TEST_F(HelpViewerTest, TheWindowFollowsANewScreenSize) {
  auto w = open(1, compile(".topic 1 Contents\nsome text\n"));
  ASSERT_TRUE(resizeScreen(100, 30));
  EXPECT_EQ(w->width, 100);
  // The height is the new screen height less one row, keeping the bottom row free as in the 25-row
  // screen.
  EXPECT_EQ(w->height, 29);
  EXPECT_EQ(screenCell(99, 0) & 0xFF, 0xBB);
  EXPECT_EQ(screenCell(0, 28) & 0xFF, 0xC8);
  // The title is centred: (100 - 8) / 2 puts its 8 columns at 46.
  EXPECT_EQ(rowText(46, 0, 8), "\xCD Help \xCD");
  EXPECT_EQ(trimmed(row(3)), "some text");
  // The window is freed before the screen goes back to 80 by 25 for the tests that follow.
  w.reset();
  resizeScreen(80, 25);
}

}  // namespace
}  // namespace tui
