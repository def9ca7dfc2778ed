// The reader window in memory: what the screen shows, scrolling, the
// toggles, the end-of-area box and the exit codes, driven by commands and
// scripted keys on real bases.
#include <unistd.h>

#include <filesystem>

#include <fstream>

#include <gtest/gtest.h>

#include "editor/compose/reader/reader.h"
#include "editor/compose/reader/readercmds.h"
#include "editor/compose/reader/readerstate.h"
#include "editor/compose/readtext.h"
#include "editor/config/charmaps.h"
#include "editor/tui/language.h"
#include "editor/tui/resize.h"
#include "tests/common/scratch_dir.h"
#include "tests/compose/reader_support.h"
#include "tests/tui/viewtest_util.h"

using namespace readertest;
using tui::testing_support::rowText;

namespace {

// The text of n lines "Line 1" ... "Line n".
std::string numbered(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "Line " + std::to_string(i) + "\n";
  return t;
}

// Screen row of the reader's status line and its first text row.
constexpr int kStatusRow = 4;
constexpr int kFirstText = 5;
constexpr int kTextRows = 19;  // rows 5 to 23 of an 80 x 25 screen

class ReaderWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(tui::testing_support::loadBuiltLanguage(), LanguageStatus::Ok); }
  void SetUp() override {
    tui::screenInit(80, 25);
    tui::testing_support::numberedPalette();
    keys.install();
    resetReaderState();
    opt_.identities.push_back({"Mara Lindqvist", {}});
    settings_.areaOptions = 0x04;  // end of area: nothing
  }
  void TearDown() override {
    reader_.reset();
    tui::keyBindings().setKeyReader(nullptr);
    tui::screenEnd();
    resetReaderState();
  }

  // Areas HOME (the given messages) and NEXT (two unread), a reader on HOME.
  MessageReader& make(const std::vector<Msg>& msgs, std::int32_t start = 1) {
    areas_ = {makeArea("HOME", dir_ / "home", baseformat::kJam, areakind::kEcho, &settings_),
              makeSeparator(),
              makeArea("NEXT", dir_ / "next", baseformat::kJam, areakind::kEcho, &settings_)};
    fill(areas_[0], opt_, msgs);
    fill(areas_[2], opt_, {{.text = "First of next\n"}, {}}, 1);
    areas_[2].count = 2;
    areas_[0].lastread = start;
    reader_ = std::make_unique<MessageReader>(openArea(areas_[0], opt_), areas_, 0, opt_);
    reader_->draw();
    return *reader_;
  }
  std::int32_t cmd(std::uint16_t code) {
    TEvent e;
    e.command(code);
    const std::int32_t r = reader_->handle(e);
    if (r == 0) reader_->draw();
    return r;
  }
  std::string textRow(int i) { return rowText(0, kFirstText + i, 80); }
  std::string status() { return rowText(0, kStatusRow, 12); }

  tui::testing_support::ScriptedKeys keys;
  ScratchDir dir_;
  MsgBaseOptions opt_;
  AreaSettings settings_;
  std::vector<AreaRecord> areas_;
  std::unique_ptr<MessageReader> reader_;
};

TEST_F(ReaderWindowTest, EmptyAreaShowsNothingAndMovesNowhere) {
  MessageReader& r = make({});
  EXPECT_EQ(r.nav().current(), nullptr);
  EXPECT_EQ(status().substr(2, 4), "100%");
  EXPECT_EQ(cmd(readercmd::kNextMessage), 0);
  EXPECT_EQ(cmd(readercmd::kToggleRead), 0);
  EXPECT_EQ(cmd(readercmd::kThreadList), 0) << "needs a message";
  EXPECT_EQ(cmd(readercmd::kMessageList), 153);
}

TEST_F(ReaderWindowTest, PercentageAndScrolling) {
  MessageReader& r = make({{.text = numbered(kTextRows)}, {.text = numbered(40)}});
  EXPECT_EQ(status().substr(2, 4), "100%") << "exactly the window height";
  EXPECT_EQ(textRow(0).substr(0, 6), "Line 1");
  EXPECT_EQ(cmd(readercmd::kNextMessage), 0);
  EXPECT_EQ(r.nav().position(), 2);
  EXPECT_EQ(status().substr(2, 3), "47%") << "19 of 40 lines";

  cmd(readercmd::kLineDown);
  EXPECT_EQ(r.top(), 1);
  EXPECT_EQ(textRow(0).substr(0, 7), "Line 2 ");
  EXPECT_EQ(textRow(kTextRows - 1).substr(0, 7), "Line 20");
  cmd(readercmd::kLineUp);
  EXPECT_EQ(textRow(0).substr(0, 7), "Line 1 ");
  EXPECT_EQ(textRow(1).substr(0, 7), "Line 2 ");

  cmd(readercmd::kPageDown);
  EXPECT_EQ(r.top(), kTextRows - 1);
  cmd(readercmd::kEnd);
  EXPECT_EQ(r.top(), 40 - kTextRows);
  EXPECT_EQ(textRow(kTextRows - 1).substr(0, 7), "Line 40");
  EXPECT_EQ(status().substr(2, 4), "100%");
  cmd(readercmd::kLineDown);
  EXPECT_EQ(r.top(), 40 - kTextRows) << "never past the last page";
  cmd(readercmd::kPageUp);
  EXPECT_EQ(r.top(), 40 - 2 * kTextRows + 1);
  // Page-down-or-next moves on once the end is shown.
  cmd(readercmd::kEnd);
  cmd(readercmd::kPageDownOrNext);
  EXPECT_EQ(r.nav().position(), 2) << "last message, end-of-area behaviour 0";
}

TEST_F(ReaderWindowTest, KludgeToggleAndStatusMarks) {
  MessageReader& r = make({{.text = "\x01MSGID: 2:240/5 1234abcd\nHello\n"}});
  EXPECT_EQ(r.lines().size(), 1u);
  EXPECT_EQ(status().substr(7, 4), "[  ]");
  cmd(readercmd::kToggleKludges);
  EXPECT_EQ(r.lines().size(), 2u);
  EXPECT_EQ(status().substr(7, 4), "[K ]");
  EXPECT_EQ(textRow(0)[0], '\x01') << "drawn as its glyph";
  cmd(readercmd::kToggleKludgesHidden);
  EXPECT_EQ(status().substr(7, 4), "[ H]");
  EXPECT_EQ(r.lines().size(), 1u);
}

TEST_F(ReaderWindowTest, Rot13AndHexDump) {
  make({{.text = "Uryyb jbeyq\n--- tear\n"}});
  cmd(readercmd::kToggleRot13);
  EXPECT_EQ(textRow(0).substr(0, 11), "Hello world");
  EXPECT_EQ(textRow(1).substr(0, 8), "--- tear");
  cmd(readercmd::kToggleRot13);
  EXPECT_EQ(textRow(0).substr(0, 11), "Uryyb jbeyq");
  cmd(readercmd::kToggleHex);
  EXPECT_NE(reader_->lines().size(), 2u);
  bool found = false;
  for (int i = 0; i < kTextRows; ++i) found = found || textRow(i).find("55 72 79 79") != std::string::npos;
  EXPECT_TRUE(found) << "the bytes of \"Uryy\"";
}

TEST_F(ReaderWindowTest, HiddenTextAndShowAnyway) {
  AreaFilter hide;
  hide.test = AreaFilter::kSubject;
  hide.pattern = "secret";
  hide.action = 1;
  settings_.filters = {hide};
  MessageReader& r = make({{.subject = "secret", .text = "Visible now\n"}});
  EXPECT_FALSE(r.showingText());
  EXPECT_NE(textRow(1).find(text(227)), std::string::npos);
  cmd(readercmd::kShowAnyway);
  EXPECT_EQ(textRow(0).substr(0, 11), "Visible now");
}

// The default bindings turn a digit into the go-to prompt with the digit
// typed; "#n" asks for a message number.
TEST_F(ReaderWindowTest, GotoNumberFromATypedDigit) {
  tui::keyBindings().clear();
  tui::keyBindings().loadDefaults();
  MessageReader& r = make({{}, {}, {}});
  const auto next = [&] {
    TEvent e;
    tui::keyBindings().getEvent(e, 'R');
    return r.handle(e);
  };
  keys.keys = {0x0433, 0x1C0D};  // '3', Enter
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(r.nav().position(), 3);
  keys.keys = {0x0231, 0x0635, 0x1C0D, 0x1C0D};  // '1', '5', Enter, Enter on the box
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(r.nav().position(), 3) << "there is no position 15";
  EXPECT_TRUE(keys.keys.empty()) << "the box with text 148 took a key";
  const std::string number = "#" + std::to_string(r.nav().base().posToNumber(1));
  TEvent e;
  e.command(readercmd::kGotoNumber);
  keys.keys.clear();
  for (char c : number) keys.keys.push_back(static_cast<unsigned char>(c));
  keys.keys.push_back(0x1C0D);
  r.handle(e);
  EXPECT_EQ(r.nav().position(), 1);
  tui::keyBindings().clear();
}

TEST_F(ReaderWindowTest, EndOfAreaBox) {
  settings_.areaOptions = 0x44;  // behaviour 1: the box
  MessageReader& r = make({{}, {}});
  cmd(readercmd::kLastMessage);
  // Any other key stays.
  keys.keys = {0x1E61};
  EXPECT_EQ(cmd(readercmd::kNextMessage), 0);
  EXPECT_EQ(r.areaIndex(), 0u);
  // Enter goes to the next area with unread mail, past the separator.
  keys.keys = {0x1C0D};
  EXPECT_EQ(cmd(readercmd::kNextMessage), 0);
  EXPECT_EQ(r.areaIndex(), 2u);
  EXPECT_EQ(r.listAreaIndex(), 2u);
  EXPECT_EQ(textRow(0).substr(0, 13), "First of next");
  EXPECT_EQ(areas_[0].lastread, 2) << "HOME was read to its end";
  EXPECT_FALSE(areas_[0].flags & areaflag::kUnread);
  // Backwards from the first message, Esc leaves towards the previous area.
  keys.keys = {0x011B};
  EXPECT_EQ(cmd(readercmd::kPrevMessage), 151);
  EXPECT_EQ(r.areaIndex(), 2u);
  EXPECT_EQ(r.listAreaIndex(), 0u);
}

// Renumbering a *.MSG area keeps the bookmark, the tags and the lastread on
// the same messages although their numbers change.
TEST_F(ReaderWindowTest, RenumberCarriesMarksOver) {
  std::filesystem::create_directories(dir_ / "fido");
  areas_ = {makeArea("FIDO", dir_ / "fido", baseformat::kFido, areakind::kEcho, &settings_)};
  fill(areas_[0], opt_, {{.text = "one\n"}, {.text = "two\n"}, {.text = "three\n"}}, 2);
  std::filesystem::rename(dir_ / "fido/3.msg", dir_ / "fido/30.msg");
  std::filesystem::rename(dir_ / "fido/4.msg", dir_ / "fido/40.msg");
  areas_[0].lastread = 3;
  reader_ = std::make_unique<MessageReader>(openArea(areas_[0], opt_), areas_, 0, opt_);
  MessageReader& r = *reader_;
  cmd(readercmd::kToggleBookmark);  // message 40
  cmd(readercmd::kToggleTag);
  ASSERT_EQ(areas_[0].bookmark, 40);
  cmd(readercmd::kRenumber);
  EXPECT_EQ(r.nav().base().posToNumber(3), 3u);
  EXPECT_EQ(areas_[0].bookmark, 3);
  ASSERT_EQ(areas_[0].marks.size(), 1u);
  EXPECT_EQ(areas_[0].marks[0], 3u);
  EXPECT_EQ(r.nav().base().getLastRead(), 2) << "the stored lastread still names position 2";
  EXPECT_EQ(r.nav().position(), 3);
  EXPECT_EQ(textRow(0).substr(0, 5), "three");
}

TEST_F(ReaderWindowTest, TagMenuRangesAndAll) {
  make({{}, {}, {}, {}});
  // "Tag a range" by its hot letter, then the first and last position.
  keys.keys = {0x1372, 0x0332, 0x1C0D, 0x0433, 0x1C0D};
  cmd(readercmd::kTagMenu);
  EXPECT_EQ(areas_[0].marks.size(), 2u);
  // A first position not below the last is refused (text 336).
  keys.keys = {0x1372, 0x0433, 0x1C0D, 0x0433, 0x1C0D, 0x1C0D};
  std::string shown;
  keys.beforeKey = [&] {
    if (shown.empty() && tui::screenCell(0, 0) != 0) {
      for (int y = 0; y < 25; ++y)
        if (rowText(0, y, 80).find(text(336)) != std::string::npos) shown = text(336);
    }
  };
  cmd(readercmd::kTagMenu);
  EXPECT_EQ(shown, text(336));
  EXPECT_EQ(areas_[0].marks.size(), 2u);
  keys.beforeKey = nullptr;
  keys.keys = {0x1E61};  // "Tag all"
  cmd(readercmd::kTagMenu);
  EXPECT_EQ(areas_[0].marks.size(), 4u);
}

TEST_F(ReaderWindowTest, HighlightPrompt) {
  make({{.text = "one Two three\n"}});
  keys.keys = {0x1474, 0x1177, 0x186F, 0x1C0D};  // "two", Enter
  cmd(readercmd::kSearchHighlight);
  EXPECT_EQ(tui::testing_support::attrAt(4, kFirstText), 120) << "the match, any case";
  EXPECT_EQ(tui::testing_support::attrAt(0, kFirstText), 93);
  keys.keys = {0x011B};  // Escape keeps the text
  cmd(readercmd::kSearchHighlight);
  EXPECT_EQ(tui::testing_support::attrAt(5, kFirstText), 120);
}

TEST_F(ReaderWindowTest, LeavingCodes) {
  MessageReader& r = make({{}});
  EXPECT_EQ(cmd(readercmd::kMessageList), 153);
  EXPECT_EQ(cmd(readercmd::kThreadList), 154);
  EXPECT_EQ(cmd(readercmd::kLeaveArea), 151);
  EXPECT_EQ(cmd(readercmd::kQuitNow), 32756);
  keys.keys = {0x314E};  // 'N'
  EXPECT_EQ(cmd(readercmd::kQuit), 0);
  keys.keys = {0x1559};  // 'Y'
  EXPECT_EQ(cmd(readercmd::kQuit), 32756);
  (void)r;
}

}  // namespace

namespace {

// The status row names the attached files and their size. Their sizes are
// looked up when the message is loaded, not on every scroll.
TEST_F(ReaderWindowTest, FileAttachTextIsMadeWhenTheMessageLoads) {
  const std::string file = dir_ / "a.bin";
  std::ofstream(file, std::ios::binary) << std::string(3 * 1024, 'x');
  make({{.subject = file + " missing.zip", .text = numbered(40), .attr = attr::kFil}});
  EXPECT_EQ(rowText(48, kStatusRow, 16), "2 file(s), 3 KiB");
  std::ofstream(file, std::ios::binary | std::ios::app) << std::string(4 * 1024, 'x');
  cmd(readercmd::kLineDown);
  EXPECT_EQ(rowText(48, kStatusRow, 16), "2 file(s), 3 KiB") << "scrolling looks up nothing";
  cmd(readercmd::kToggleRead);
  EXPECT_EQ(rowText(48, kStatusRow, 16), "2 file(s), 7 KiB") << "a reload looks again";
}

}  // namespace

namespace {

// Byte 8Dh is the CP866 capital "EN": a message that says it is written in
// CP866 shows it, translated with the shipped maps, in every format; one
// without a charset still takes it for a soft carriage return.
TEST_F(ReaderWindowTest, Cp866TextKeepsByte8DhInEveryFormat) {
  ASSERT_EQ(charMaps().load(KORVANE_BIN_DIR), CharMaps::LoadStatus::kOk);
  ASSERT_NE(charMaps().findReadMap("CP866 2"), nullptr) << "readmaps.dat not built";
  const std::string nina = "\x8D\xA8\xAD\xA0";  // the name in CP866
  const std::string said = nina + ": \x8D\x85\x92\n";
  struct Case {
    const char* tag;
    int format;
  };
  const Case cases[] = {{"JAM", baseformat::kJam},
                        {"FIDO", baseformat::kFido},
                        {"SQUISH", baseformat::kSquish},
                        {"HUDSON", baseformat::kHudson}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::filesystem::path path = dir_ / c.tag;
    if (c.format == baseformat::kFido || c.format == baseformat::kHudson)
      std::filesystem::create_directories(path);
    areas_ = {makeArea(c.tag, path, c.format, areakind::kEcho, &settings_)};
    fill(areas_[0], opt_,
         {{.from = nina, .text = said, .control = "\x01" "CHRS: CP866 2\n"}, {.from = nina, .text = said}});
    areas_[0].lastread = 1;
    reader_ = std::make_unique<MessageReader>(openArea(areas_[0], opt_), areas_, 0, opt_);
    reader_->draw();
    EXPECT_EQ(textRow(0).substr(0, 10), "Nina: NET ");
    EXPECT_EQ(rowText(7, 1, 5), "Nina ") << "the header's sender";
    cmd(readercmd::kNextMessage);
    ASSERT_EQ(reader_->nav().position(), 2);
    EXPECT_EQ(textRow(0).substr(0, 8), "\xA8\xAD\xA0: \x85\x92 ") << "no charset: a soft return, dropped";
    reader_.reset();
  }
  charMaps() = CharMaps{};
}

}  // namespace

namespace {

// Non-blank characters of a text in order: what a reader must show of it,
// wherever the rows are cut and however far they are indented.
std::string inked(std::string_view s) {
  std::string out;
  for (const char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// A long line is wrapped at the room really left on the screen: the wrap
// width less the start column, and for the wrapped parts of a quote less
// their indent; the scroll bar takes the last column. Every character shows
// exactly once, in the order of the text.
TEST_F(ReaderWindowTest, WrappedRowsShowEveryCharacterOnce) {
  // Words of 1 to 12 letters and one longer than any row, about 300
  // characters; every letter differs from its neighbours.
  std::string words;
  for (int i = 0; words.size() < 260; ++i) {
    words += std::string(static_cast<std::size_t>(i % 12 + 1), static_cast<char>('a' + i % 26)) + "0123"[i % 4];
    words += ' ';
  }
  words += std::string(50, 'Q') + " end";
  struct Case {
    int screen, start, wrap;
    std::string prefix;  // "" for a line that is no quote
    bool bar;
  };
  const Case cases[] = {
      {80, 1, 0, "", false},   {80, 1, 0, "> ", false},   {80, 1, 0, "> ", true},
      {80, 4, 0, "", false},   {80, 4, 0, "MB>> ", true}, {80, 7, 80, " XY> ", false},
      {80, 3, 60, "> ", true}, {40, 1, 0, ">>> ", true},  {40, 10, 0, "AB> ", false},
      {100, 2, 0, "", true},   {120, 1, 100, "> ", true}, {50, 12, 0, "ABC>> ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen) + ", start " + std::to_string(c.start) + ", wrap " +
                 std::to_string(c.wrap) + ", prefix \"" + c.prefix + "\"" + (c.bar ? ", bar" : ""));
    reader_.reset();
    for (const auto& f : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(f);
    tui::screenEnd();
    tui::screenInit(c.screen, 25);
    resetReaderState();
    settings_.textStartColumn = c.start;
    settings_.wrapWidth = c.wrap;
    settings_.showOptions = showopt::kQuotes;
    settings_.displayOptions = c.bar ? displayopt::kScrollBar : 0;
    const std::string line = c.prefix + words;
    MessageReader& r = make({{.text = line + "\n\n" + numbered(c.bar ? 40 : 1)}});
    ASSERT_EQ(r.lines()[0].kind, c.prefix.empty() ? linekind::kNormal : linekind::kQuote);
    const int textColumns = c.bar ? c.screen - 1 : c.screen;
    std::string shown;
    int row = 0;
    for (; row < kTextRows; ++row) {
      const std::string cells = rowText(0, kFirstText + row, textColumns);
      if (inked(cells).empty()) break;  // the empty line behind it
      EXPECT_EQ(cells.substr(0, static_cast<std::size_t>(c.start - 1)), std::string(c.start - 1, ' '))
          << "row " << row << " left of the start column";
      shown += cells;
    }
    ASSERT_LT(row, kTextRows) << "the line fits the window";
    EXPECT_EQ(inked(shown), inked(line));
    if (c.bar) {
      EXPECT_NE(rowText(c.screen - 1, kFirstText, 1), " ") << "the bar's column";
    }
  }
}

}  // namespace

namespace {

// The replies list pops up over the message text: its title stands in its
// top border, not on the text row above it.
TEST_F(ReaderWindowTest, RepliesListTitleIsInItsFrame) {
  areas_ = {makeArea("SQ", dir_ / "sq", baseformat::kSquish, areakind::kEcho, &settings_)};
  fill(areas_[0], opt_,
       {{.text = numbered(kTextRows), .replies = {2, 3}}, {.subject = "Re: Hello"}, {.subject = "Re: Hello"}});
  areas_[0].lastread = 1;
  reader_ = std::make_unique<MessageReader>(openArea(areas_[0], opt_), areas_, 0, opt_);
  reader_->draw();
  const std::string title = text(376);
  int titleRow = -1;
  std::string row, above;
  keys.beforeKey = [&] {
    for (int y = 0; y < 25 && titleRow < 0; ++y) {
      const std::string r = rowText(0, y, 80);
      if (r.find(title) == std::string::npos) continue;
      titleRow = y;
      row = r;
      above = rowText(0, y - 1, 80);
    }
  };
  keys.keys = {0x011B};  // Esc closes the list
  cmd(readercmd::kGotoReply);
  ASSERT_GE(titleRow, 1) << "the list was shown with its title";
  const std::size_t at = row.find(title);
  ASSERT_GT(at, 0u);
  // Border glyphs on both sides of the title: single or double lines.
  const auto border = [](char c) { return c == '\xC4' || c == '\xCD'; };
  EXPECT_TRUE(border(row[at - 1])) << row;
  EXPECT_TRUE(border(row[at + title.size()])) << row;
  EXPECT_EQ(above.substr(0, 5), "Line ") << "the text row above is left alone: " << above;
  EXPECT_EQ(reader_->nav().position(), 1);
}

}  // namespace

TEST_F(ReaderWindowTest, NewScreenSizeWrapsAgainAndKeepsTheTopTextLine) {
  // 100 lines of about 100 characters: two rows each at 80 columns, one at 132.
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    const std::size_t start = text.size();
    text += "Line " + std::to_string(i) + ":";
    while (text.size() - start < 100) text += " word";
    text += "\n";
  }
  MessageReader& r = make({{.text = text}});
  while (textRow(0).rfind("Line 10:", 0) != 0 && r.top() < 100) cmd(readercmd::kLineDown);
  ASSERT_EQ(textRow(0).rfind("Line 10:", 0), 0u);
  const std::size_t rows80 = r.lines().size();

  struct Step {
    std::int32_t w, h;
  };
  for (const Step s : {Step{132, 43}, Step{80, 25}, Step{100, 30}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    ASSERT_TRUE(tui::resizeScreen(s.w, s.h));
    EXPECT_EQ(rowText(0, kFirstText, s.w).rfind("Line 10:", 0), 0u);
    // The last text row is the one above the status line; it shows text.
    EXPECT_NE(rowText(0, s.h - 2, s.w).find("word"), std::string::npos);
    if (s.w == 132) {
      EXPECT_LT(r.lines().size(), rows80) << "the lines no longer wrap";
    }
    if (s.w == 80) {
      EXPECT_EQ(r.lines().size(), rows80);
    }
  }
  // From the second row of a wrapped line, the top stays on that line.
  ASSERT_TRUE(tui::resizeScreen(80, 25));
  cmd(readercmd::kLineDown);
  ASSERT_EQ(rowText(0, kFirstText, 80).rfind("Line 10:", 0), std::string::npos);
  ASSERT_TRUE(tui::resizeScreen(132, 43));
  EXPECT_EQ(rowText(0, kFirstText, 132).rfind("Line 10:", 0), 0u);
}
