/*
 * Tests the editor's file helpers: importing a text file into a LineList, neutralising control,
 * tear, origin and SEEN-BY lines, filling placeholders in a command, inserting a file through a
 * key binding, and writing a marked block over or onto a file. The TextEditor tests run without a
 * terminal: screenInit sets a screen size, and a key reader or ScriptedKeys supplies the keys.
 * Each test sets the key reader back to nullptr afterwards so that later tests read no scripted
 * keys. Scratch files are removed after use, and block files live in a TempDir whose entries are
 * counted to see that nothing else was left.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/compose/editor/editorcmds.h"
#include "editor/compose/editor/texteditor.h"
#include "editor/compose/neutralise.h"
#include "editor/compose/toolfiles.h"
#include "editor/tui/keybind.h"
#include "editor/tui/screen.h"
#include "tests/msgbase/testutil.h"
#include "tests/tui/viewtest_util.h"

namespace {

namespace fs = std::filesystem;

// Copies every LINE's text with its line end, so the expectations tell hard lines ending in "\n"
// from soft lines without one.
std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

// The process id keeps parallel test runs apart, and binary mode writes CR bytes to the file
// exactly as given.
fs::path scratchFile(const std::string& name, const std::string& content) {
  const fs::path p = fs::temp_directory_path() / ("editorfiles_test." + std::to_string(::getpid()) + "." + name);
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

TEST(ImportText, Table) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
  };
  const std::string long600(600, 'x');
  const std::vector<Case> cases = {
      {"LF, CR LF and CR end lines; a last empty line goes", "a\nb\r\nc\rd\n", {"a\n", "b\n", "c\n", "d\n"}},
      {"a last line without line end stays soft", "a\nb", {"a\n", "b"}},
      {"a 600-character line is one line", long600 + "\nz\n", {long600 + "\n", "z\n"}},
      {"1Ah ends the text", "a\n\x1a" "b\n", {"a\n"}},
      {"an empty file is one empty line", "", {""}},
      {"empty lines inside stay", "a\n\n\nb\n", {"a\n", "\n", "\n", "b\n"}},
  };
  // Each case gets its own file, which is removed once it is read, so no case sees another's
  // content.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path p = scratchFile("import", c.content);
    LineList lines;
    ASSERT_TRUE(TextEditor::importText(p.string(), lines));
    EXPECT_EQ(texts(lines), c.lines);
    fs::remove(p);
  }
  LineList none;
  // An unreadable path makes importText return false.
  EXPECT_FALSE(TextEditor::importText("/nonexistent/file", none));
}

TEST(Neutralise, Table) {
  // From the cases: 01h becomes '@', the origin prefix and a tear line of exactly three dashes are
  // replaced, a bare tear line gains a line end, and SEEN-BY is replaced in any case and anywhere
  // in the line.
  const NeutraliseTexts t{" + Origin:", "-+- ", "SEEN+BY"};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x01MSGID: 1:2/3 1\n", "@MSGID: 1:2/3 1\n"},
      {" * Origin: home (1:2/3)\n", " + Origin: home (1:2/3)\n"},
      {"---\n", "-+- \n"},
      {"---", "-+- \n"},
      {"--- tosser 1.0\n", "-+- tosser 1.0\n"},
      {"----- cut here\n", "----- cut here\n"},
      {"SEEN-BY: 1/2 seen-by 3\n", "SEEN+BY: 1/2 SEEN+BY 3\n"},
      {"plain\n", "plain\n"},
  };
  for (const auto& [in, out] : cases) {
    std::string s = in;
    neutraliseLine(s, t);
    EXPECT_EQ(s, out) << in;
  }
}

TEST(Placeholders, FilledAndCleaned) {
  PlaceholderValues v;
  v.file = "/tmp/korved.msg";
  // These values hold shell characters, path parts and an escape sequence. The expectations show
  // those characters dropped, while blanks stay.
  v.oname = "Joe `rm -rf ~`; Doe";
  v.subj = "../../etc/passwd: \x1b[2J*";
  v.areatag = "FIDO.TEST";
  int asked = 0;
  v.askParam = [&]() -> std::optional<std::string> {
    ++asked;
    return std::string("P");
  };
  // Placeholder names match without case, and [param] asks only once, reusing the answer for its
  // second use. With the last argument true, the result is cleaned as a file name: dots, slashes,
  // colon, escape and '*' go.
  EXPECT_EQ(replacePlaceholders("run [FILE] [oname] [AreaTag] [param][param]", v, false),
            "run /tmp/korved.msg Joe rm -rf  Doe FIDO.TEST PP");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(replacePlaceholders("[subj].txt", v, true), "etcpasswd 2J.txt");
  // With no answer, [param] stays as it is, as does an unknown placeholder.
  v.askParam = [] { return std::optional<std::string>(); };
  EXPECT_EQ(replacePlaceholders("x [param] [unknown]", v, false), "x [param] [unknown]");
}

TEST(InsertFile, MacroParameterInsertsNeutralisedLines) {
  tui::screenInit(80, 25);
  const std::string longLine = "word word word word word word word word word word word";
  const fs::path p = scratchFile("insert", "plain\r\n * Origin: x\n> quoted\n" + longLine + "\n");
  tui::KeyBindings& keys = tui::keyBindings();
  tui::KeyBinding b;
  // The binding runs kInsertFile with the scratch file as its parameter in the editor context 'E'.
  // The key reader always returns its key, so getEvent yields that command.
  b.key = 0x2200;
  b.context = 'E';
  b.modifier = 1;
  b.steps = {{editorcmd::kInsertFile, {p.string()}}};
  keys.addBinding(b);
  keys.setKeyReader([] { return 0x2200; });

  LineList text;
  text.append("first\n");
  text.append("last\n");
  EditorArea area;
  // A width of 30 wraps the 54-character line after six "word " groups, which gives a soft line of
  // 30 characters and a hard rest.
  area.width = 30;
  TextEditor ed(tui::TRect(0, 0, 79, 23), area, "korved.msg");
  ed.start(text, 0);
  TEvent event;
  keys.getEvent(event, 'E');
  ASSERT_EQ(event.what, evCommand);
  ed.handle(event);
  // Clears the binding and the reader so that no later test gets this command.
  keys.clear();
  keys.setKeyReader(nullptr);
  fs::remove(p);
  // The file goes in after the cursor line "first". CR LF becomes "\n" and the origin line is
  // neutralised, while only "> quoted" gets its quote flag.
  EXPECT_EQ(texts(text), (std::vector<std::string>{"first\n", "plain\n", " + Origin: x\n", "> quoted\n",
                                                   "word word word word word word ", "word word word word word\n",
                                                   "last\n"}));
  std::vector<int> quotes;
  for (const LINE& l : text) quotes.push_back(l.quote);
  EXPECT_EQ(quotes, (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
}

// Writes the whole text as a block into the block file named by the area,
// answering the name prompt with Enter and the existing-file menu with the
// given keys.
void writeWholeTextAsBlock(LineList& text, const std::string& file, std::deque<int> menuKeys) {
  tui::screenInit(80, 25);
  tui::testing_support::ScriptedKeys keys;
  keys.keys = {tui::kbEnter};
  keys.keys.insert(keys.keys.end(), menuKeys.begin(), menuKeys.end());
  keys.install();
  EditorArea area;
  area.blockFileName = file;
  TextEditor ed(tui::TRect(0, 0, 79, 23), area, "korved.msg");
  ed.start(text, 0);
  // Marks from the start to the text end, so the block is the whole text. kWriteBlock then reads
  // the scripted keys: Enter takes area.blockFileName, and menuKeys answer the existing-file menu.
  ed.command(editorcmd::kMarkBlock);
  ed.command(editorcmd::kTextEnd);
  ed.command(editorcmd::kMarkBlock);
  ed.command(editorcmd::kWriteBlock);
  tui::keyBindings().setKeyReader(nullptr);
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WriteBlock, AppendOrOverwriteAnExistingFile) {
  struct Case {
    const char* what;
    std::deque<int> menuKeys;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"append", {tui::kbEnter}, "old\nnew one\nnew two\n"},
      {"overwrite", {tui::kbDown, tui::kbEnter}, "new one\nnew two\n"},
      {"cancel", {tui::kbEsc}, "old\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::TempDir dir;
    const std::string file = dir.file("block.txt");
    std::ofstream(file, std::ios::binary) << "old\n";
    LineList text;
    text.append("new one\n");
    text.append("new two\n");
    writeWholeTextAsBlock(text, file, c.menuKeys);
    EXPECT_EQ(contentOf(file), c.after);
    // Exactly one entry in the directory: no temporary or backup file stays behind in any case.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

// The disk fills up while the block overwrites a file: the old file stays
// whole, and nothing else is left in its directory.
TEST(WriteBlock, OverwriteThatRunsOutOfSpaceKeepsTheOldFile) {
  kvtest::TempDir dir;
  const std::string file = dir.file("block.txt");
  std::ofstream(file, std::ios::binary) << "old\n";
  LineList text;
  // Twenty lines of 61 bytes make 1220 bytes, far past the 100-byte limit.
  for (int i = 0; i < 20; ++i) text.append(std::string(60, static_cast<char>('a' + i)) + "\n");
  // A file size limit makes every write past 100 bytes fail, as a full disk
  // would.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 100;
  // Ignoring SIGXFSZ lets an oversized write fail with an error instead of ending the test
  // process. The old handler and limit are put back before the checks.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  writeWholeTextAsBlock(text, file, {tui::kbDown, tui::kbEnter});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  // The failed overwrite must leave the old content and no partial file.
  EXPECT_EQ(contentOf(file), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
