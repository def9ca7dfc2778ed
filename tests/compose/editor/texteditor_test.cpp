/*
 * Drives TextEditor without a terminal: characters are typed and editorcmd command codes are sent,
 * then the line list and the cursor are checked. The undo list and the clipboard are reached
 * through TextEditor statics and are shared by every editor, so the fixture empties them before
 * each test; the global abbreviations are cleared after it. open builds an editor over a LineList
 * at a given width and starts it on a line, and run feeds it a sequence of Steps. The tests cover
 * a table of edits, automatic replacement, undo depth, block marking, re-wrapping on start and
 * finish, a 100000-character line, the person-lookup hook and the drawing of rows with colours.
 */
#include "editor/compose/editor/texteditor.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "editor/compose/editor/editorcmds.h"
#include "editor/compose/editor/editordraw.h"
#include "editor/config/settings.h"
#include "editor/tui/palette.h"
#include "editor/tui/screen.h"

namespace {

using namespace editorcmd;

LineList makeLines(const std::vector<std::string>& texts) {
  LineList list;
  // Only the text is set here; unlike the reflow test, no quote flag is assigned.
  for (const auto& t : texts) list.append(t);
  return list;
}

std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

// A step: text typed, or a command.
using Step = std::variant<std::string, std::uint16_t>;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An 80x25 screen is set up, and the editor in open is placed on rows 0 to 23 of it.
    tui::screenInit(80, 25);
    TextEditor::undoList().clear();
    TextEditor::clipboard().reset();
  }
  // config().abbreviations is global and AutomaticReplacementOnBlank assigns it, so it is emptied
  // here to keep it out of later tests.
  void TearDown() override { config().abbreviations.clear(); }

  std::unique_ptr<TextEditor> open(LineList& text, std::int32_t width, std::int32_t line = 0) {
    EditorArea area;
    area.width = width;
    // The work file path is fixed. As StartReflowsAndLeavingEndsLines shows, start re-wraps lines
    // wider than the width and clears block marks before any step runs.
    auto ed = std::make_unique<TextEditor>(tui::TRect(0, 0, 79, 23), area, "/tmp/korved.msg");
    ed->start(text, line);
    return ed;
  }

  static void run(TextEditor& ed, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      if (const auto* t = std::get_if<std::string>(&s)) {
        // Each byte is cast to uint8_t so that bytes above 127 reach typeChar as positive values
        // rather than negative chars.
        for (char c : *t) ed.typeChar(static_cast<std::uint8_t>(c));
      } else {
        ed.command(std::get<std::uint16_t>(s));
      }
    }
  }
};

TEST_F(EditorTest, EditingTable) {
  struct Case {
    const char* what;
    std::vector<std::string> in;
    std::int32_t width;
    // The line is 0-based and the column is 1-based. Column 1 is before the first character, and
    // on "abc" column 4 is behind the last one.
    std::int32_t line, column;  // cursor before the steps
    std::vector<Step> steps;
    std::vector<std::string> out;
    std::int32_t outLine, outColumn;
  };
  const std::vector<Case> cases = {
      {"typing past the width moves the whole word, cursor behind the typed character",
       {"aaaa bbbb cccc ddd\n"}, 20, 0, 19, {std::string("dx")},
       {"aaaa bbbb cccc ", "ddddx\n"}, 1, 6},
      {"typing mid-line: the line's tail goes into the next line, cursor stays",
       {"aaaa bbbb cccc dddd\n"}, 20, 0, 1, {std::string("zz ")},
       {"zz aaaa bbbb cccc ", "dddd\n"}, 0, 4},
      {"a word with no blank in the second half is cut at w - 1",
       {"abcdefghijklmnopqrs\n"}, 20, 0, 20, {std::string("t")},
       {"abcdefghijklmnopqrs", "t\n"}, 1, 2},
      {"a blank at the width stays; the next word goes down",
       {"aaaa bbbb cccc dddd\n"}, 20, 0, 20, {std::string(" x")},
       {"aaaa bbbb cccc dddd ", "x\n"}, 1, 2},
      {"Enter in a quote line behind the prefix: both lines keep the prefix",
       {"XY> one two three\n"}, 40, 0, 9, {kNewLine},
       {"XY> one \n", "XY> two three\n"}, 1, 5},
      {"Enter inside the quote prefix: no prefix on the new line",
       {"XY> one two\n"}, 40, 0, 2, {kNewLine},
       {"X\n", "Y> one two\n"}, 1, 1},
      {"Enter at the end of a quote line: an empty line",
       {"XY> one\n"}, 40, 0, 8, {kNewLine},
       {"XY> one\n", "\n"}, 1, 1},
      {"Enter on a soft quote line gives it a hard end",
       {"XY> one two ", "XY> three\n"}, 12, 0, 9, {kNewLine},
       {"XY> one \n", "XY> two \n", "XY> three\n"}, 1, 5},
      {"Backspace at column 1 of the first line does nothing",
       {"abc\n", "def\n"}, 40, 0, 1, {kBackspace},
       {"abc\n", "def\n"}, 0, 1},
      {"Backspace at column 1 joins with the line above",
       {"abc\n", "def\n"}, 40, 1, 1, {kBackspace},
       {"abc def\n"}, 0, 4},
      {"Delete at the line end joins with a blank-less next line",
       {"abc \n", "def\n"}, 40, 0, 5, {kDeleteChar},
       {"abc def\n"}, 0, 5},
      {"Delete on an empty line removes it",
       {"abc\n", "\n", "def\n"}, 40, 1, 1, {kDeleteChar},
       {"abc\n", "def\n"}, 1, 1},
      {"overwrite mode replaces, and at the line end inserts",
       {"abc\n"}, 40, 0, 2, {kToggleInsert, std::string("X"), kLineEnd, std::string("d")},
       {"aXcd\n"}, 0, 5},
      {"Tab goes to the next tab stop",
       {"ab\n"}, 40, 0, 3, {kTab, std::string("x")},
       {"ab      x\n"}, 0, 10},
      {"Tab in a narrow window types its five blanks though re-flows move the cursor",
       {"abcd\n"}, 4, 0, 4, {kTab},
       {"abc ", "    ", "d\n"}, 1, 4},
      {"delete to end keeps the hard end",
       {"abc def\n"}, 40, 0, 4, {kDeleteToEnd},
       {"abc\n"}, 0, 4},
      {"delete to end on a soft line pulls the next line up",
       {"abc def ", "ghi\n"}, 8, 0, 4, {kDeleteToEnd},
       {"abc ghi\n"}, 0, 4},
      {"undelete puts the deleted line back above the current text",
       {"one\n", "two\n", "three\n"}, 40, 0, 1, {kDeleteLine, kUndelete},
       {"one\n", "two\n", "three\n"}, 0, 1},
      {"deleting the only line leaves one empty line",
       {"only\n"}, 40, 0, 3, {kDeleteLine},
       {""}, 0, 1},
      {"delete at the end of the text keeps the cursor on the previous line",
       {"one\n", "two\n"}, 40, 1, 1, {kDeleteLine},
       {"one\n"}, 0, 1},
      {"delete quote lines from the cursor on",
       {"> a\n", "> b\n", "text\n"}, 40, 0, 1, {kDeleteQuotes},
       {"text\n"}, 0, 1},
      {"re-format a quoted paragraph",
       {" A> one\n", " A> two\n", " A> three\n", "x\n"}, 40, 0, 1, {kReformatQuote},
       {" A> one two three\n", "x\n"}, 0, 1},
      {"case and ROT13 of the line",
       {"Hello, World\n"}, 40, 0, 1, {kUpperLine, kSwapCaseLine, kRot13Line},
       {"uryyb, jbeyq\n"}, 0, 1},
      {"word right and left",
       {"one two  three\n"}, 40, 0, 1, {kWordRight, kWordRight, std::string("X"), kWordLeft, std::string("Y")},
       {"one two  YXthree\n"}, 0, 11},
      {"char right past the end goes to the next line",
       {"ab\n", "cd\n"}, 40, 0, 3, {kCharRight, std::string("X")},
       {"ab\n", "Xcd\n"}, 1, 2},
  };
  // SetUp runs once for the whole table, not once per case, so the undo list and the clipboard
  // carry over from one case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineList text = makeLines(c.in);
    auto ed = open(text, c.width, c.line);
    // open only chooses the start line; setCursor then puts the cursor on the exact column the
    // case asks for.
    ed->setCursor(c.line, c.column);
    run(*ed, c.steps);
    EXPECT_EQ(texts(text), c.out);
    EXPECT_EQ(ed->lineIndex(), c.outLine);
    EXPECT_EQ(ed->column(), c.outColumn);
  }
}

TEST_F(EditorTest, AutomaticReplacementOnBlank) {
  config().abbreviations = {{"mfg", "with kind regards"}, {"MFG", "X"}};
  LineList text = makeLines({"\n"});
  auto ed = open(text, 20);
  // A word is replaced only when a blank is typed behind it. The longer text then wraps at width
  // 20, which moves "regards" down. The cursor ends at column 16, behind the final "mfg", which
  // has no blank after it.
  run(*ed, {std::string("say mfg Mfg mfg")});
  // Exact length and case: "Mfg" and the last word (no blank yet) stay.
  EXPECT_EQ(texts(text), (std::vector<std::string>{"say with kind ", "regards Mfg mfg\n"}));
  EXPECT_EQ(ed->lineIndex(), 1);
  EXPECT_EQ(ed->column(), 16);
}

TEST_F(EditorTest, UndoListKeepsFifty) {
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  LineList text = makeLines(lines);
  auto ed = open(text, 40);
  for (int i = 0; i < 51; ++i) ed->command(kDeleteLine);
  ASSERT_EQ(TextEditor::undoList().size(), TextEditor::kUndoDepth);
  EXPECT_EQ(TextEditor::undoList().front()->text, "line 50\n");
  EXPECT_EQ(TextEditor::undoList().back()->text, "line 1\n");  // line 0 was dropped
  ed->command(kUndelete);
  EXPECT_EQ(text.head()->text, "line 50\n");
  EXPECT_EQ(text.head()->next->text, "line 51\n");
}

TEST_F(EditorTest, MarkCutPaste) {
  LineList text = makeLines({"1\n", "2\n", "3\n", "4\n", "5\n", "6\n"});
  auto ed = open(text, 40);
  ed->setCursor(4, 1);
  ed->command(kMarkBlock);
  ed->setCursor(1, 1);
  ed->command(kMarkBlock);
  std::vector<int> marked;
  for (const LINE& l : text) marked.push_back(l.block);
  EXPECT_EQ(marked, (std::vector<int>{0, 1, 1, 1, 1, 0}));
  ed->command(kCutBlock);
  EXPECT_EQ(texts(text), (std::vector<std::string>{"1\n", "6\n"}));
  EXPECT_EQ(ed->lineIndex(), 0);
  ed->command(kTextEnd);
  // kTextEnd puts the cursor on "6", and each paste inserts the clipboard's lines above that line,
  // so two pastes leave two copies of 2 to 5 in front of "6".
  ed->command(kPaste);
  ed->command(kPaste);
  EXPECT_EQ(texts(text), (std::vector<std::string>{"1\n", "2\n", "3\n", "4\n", "5\n", "2\n", "3\n", "4\n",
                                                   "5\n", "6\n"}));
  // Marking a marked line clears every mark; a block at the start of the
  // text leaves the cursor on the line after it.
  ed->setCursor(0, 1);
  ed->command(kMarkBlock);
  ed->command(kMarkBlock);
  for (const LINE& l : text) EXPECT_EQ(l.block, 0);
  ed->command(kMarkBlock);
  ed->command(kDeleteBlock);
  EXPECT_EQ(text.head()->text, "2\n");
  EXPECT_EQ(ed->lineIndex(), 0);
  EXPECT_EQ(TextEditor::clipboard().size(), 4u);  // deleting keeps the clipboard
}

TEST_F(EditorTest, StartReflowsAndLeavingEndsLines) {
  LineList text = makeLines({" MB> a long quoted line that is far too wide\n", "x\ny\n", "plain soft"});
  text.head()->block = 1;
  // At width 24 the long quote line wraps with " MB> " repeated on each new line, and its block
  // mark is cleared.
  auto ed = open(text, 24);
  EXPECT_EQ(texts(text), (std::vector<std::string>{" MB> a long quoted line ", " MB> that is far too ",
                                                   " MB> wide\n", "x\ny\n", "plain soft"}));
  EXPECT_EQ(text.head()->block, 0);
  // finish gives each wrapped quote line a hard end, and "plain soft", the last line, stays
  // without one.
  ed->finish();
  EXPECT_EQ(texts(text), (std::vector<std::string>{" MB> a long quoted line \n", " MB> that is far too \n",
                                                   " MB> wide\n", "x\n", "plain soft"}));
}

TEST_F(EditorTest, HundredThousandCharacterLineEdited) {
  std::string big;
  while (big.size() < 100000) big += "abcdefg ";
  LineList text = makeLines({big + "\n"});
  auto ed = open(text, 78);
  // Column 5 is before the "e" of the first "abcdefg", so the typed words split that word, as the
  // starts_with check shows.
  ed->setCursor(0, 5);
  // The text ends with "abcdefg " and a hard end. kLineEnd puts the cursor before the "\n", so the
  // two Backspaces remove the blank and the "g", and "end" is typed behind "abcdef".
  run(*ed, {std::string("typed words here "), kTextEnd, kLineEnd, kBackspace, kBackspace, std::string("end")});
  std::string all;
  for (const LINE& l : text) {
    EXPECT_LE(l.text.size(), 78u);
    all += l.text;
  }
  EXPECT_TRUE(all.starts_with("abcdtyped words here efg abcdefg"));
  EXPECT_TRUE(all.ends_with("abcdefend\n")) << all.substr(all.size() - 20);
}

// The nodelist commands go to the hook with the person asked for and leave
// the text and cursor alone.
TEST_F(EditorTest, SenderAndRecipientInfoGoToTheLookupHook) {
  LineList text = makeLines({"Hello\n"});
  auto ed = open(text, 60);
  std::vector<bool> asked;
  // The hook gets false for the recipient command and true for the sender command; the checks
  // below show that the cursor column and the line text are left as they were.
  ed->personInfo = [&asked](bool sender) { asked.push_back(sender); };
  ed->setCursor(0, 3);
  ed->command(kRecipientInfo);
  ed->command(kSenderInfo);
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(ed->column(), 3);
  EXPECT_EQ(ed->current()->text, "Hello\n");
}

TEST(EditorDraw, ColoursAndShownBlanks) {
  // Each palette entry is set to its own number, so the attribute read back from a cell names the
  // entry that was used.
  for (int e : {22, 23, 93, 94, 96, 97, 121}) setPaletteEntry(e, static_cast<std::uint8_t>(e));
  const auto draw = [](const std::string& s, int block, std::uint8_t options) {
    LINE line(s);
    line.block = block;
    std::vector<tui::Cell> row(12);
    drawEditorRow(row, &line, 0, editorDrawStyle(options));
    std::string glyphs, attrs;
    for (tui::Cell c : row) {
      // The glyph is in the low byte of a Cell and the attribute in the bits above it.
      glyphs += static_cast<char>(c & 0xFF);
      attrs += std::to_string(c >> 8) + " ";
    }
    return std::make_pair(glyphs, attrs);
  };
  // Option 0x01 shows blanks and line ends. A marked line uses entry 121 for all 12 cells,
  // including the padding past the text.
  auto [g1, a1] = draw("a b\n", 1, 0x01);
  EXPECT_EQ(g1, std::string("a\xFA" "b\x14") + std::string(8, ' '));
  EXPECT_EQ(a1, "121 121 121 121 121 121 121 121 121 121 121 121 ");
  auto [g2, a2] = draw("\x01MSGID: 1\n", 0, 0);
  EXPECT_EQ(a2.substr(0, 8), "94 94 94");
  // Colours are chosen per character: the quote prefix and the quoted text get entries other than
  // 93, which plain text and the padding use.
  auto [g3, a3] = draw(" A>> x\n", 0, 0);
  EXPECT_EQ(a3, "93 93 96 97 97 97 93 93 93 93 93 93 ");
  auto [g4, a4] = draw("an *word*\n", 0, 0);
  // From the first asterisk on, "*word*" uses entry 23 instead of the plain-text 93.
  EXPECT_EQ(a4.substr(0, 18), "93 93 93 23 23 23 ");
  auto [g5, a5] = draw(std::string(40, 'x') + "\n", 0, 0x01);
  EXPECT_EQ(g5, std::string(12, 'x'));  // cut at the row
}

}  // namespace
