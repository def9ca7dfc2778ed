// Key definition files: bindings, macros, menu items and their errors.
#include "editor/tui/keyfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "editor/tui/commands.h"
#include "editor/tui/keynames.h"
#include "editor/tui/screen.h"
#include "common/fileio.h"
#include "common/textfile.h"

namespace tui {
namespace {

// Scans the table in order and returns the first plain binding (kind 0) with this key and context.
// Menu items are skipped even when their key matches, and nullptr means nothing is bound.
const KeyBinding* bindingOf(const KeyBindings& kb, std::uint16_t key, char context) {
  for (const auto& b : kb.table())
    if (b.kind == 0 && b.key == key && b.context == context) return &b;
  return nullptr;
}

// A spec without a prefix ignores the letter's case, so "A" gives the lowercase code 0x1E61. '#'
// before a letter gives Shift with the uppercase character, 0x1E41. A lone '#' or '+' is a plain
// character whose scan byte is zero. Key names are matched without regard to case, as "pgup"
// shows.
TEST(KeySpec, PrefixesNamesAndCharacters) {
  struct Case {
    std::string_view spec;
    std::uint16_t code;
    std::uint8_t modifier;
  };
  static constexpr Case kCases[] = {
      {"^Y", 0x2C19, kModCtrl},  {"^z", 0x151A, kModCtrl},  {"@X", 0x2D00, kModAlt},
      {"@1", 0x7800, kModAlt},   {"#a", 0x1E41, kModShift}, {"a", 0x1E61, kModNone},
      {"A", 0x1E61, kModNone},   {"#", 0x0023, kModNone},   {"+", 0x002B, kModNone},
      {"^PgUp", 0x8400, kModCtrl}, {"pgup", 0x4900, kModNone}, {"@Enter", 0x1C00, kModAlt},
      {"#Tab", 0x0F00, kModShift}, {"F12", 0x8600, kModNone}, {"^F1", 0x5E00, kModCtrl},
      {"@Esc", 0x0100, kModAlt}, {"^Back", 0x0E7F, kModCtrl},
  };
  for (const auto& c : kCases) {
    const auto ks = parseKeySpec(c.spec);
    ASSERT_TRUE(ks) << c.spec;
    EXPECT_EQ(ks->code, c.code) << c.spec;
    EXPECT_EQ(ks->modifier, c.modifier) << c.spec;
  }
  // An empty spec, Ctrl on a digit and Alt on '#' each give no value at all rather than a zero
  // code.
  EXPECT_FALSE(parseKeySpec(""));
  EXPECT_FALSE(parseKeySpec("^1"));  // no Ctrl code for a digit
  EXPECT_FALSE(parseKeySpec("@#"));
}

TEST(KeyConversions, AltAndCtrlFollowThePcKeyboard) {
  EXPECT_EQ(altCodeOfChar('c'), 0x2E00);
  EXPECT_EQ(altCodeOfChar('='), 0x8300);
  EXPECT_EQ(altCodeOfChar(0xF0), 0x0200);
  // Zero means "no Alt key" in both directions, both for a character without one and for the zero
  // byte.
  EXPECT_EQ(altCodeOfChar('['), 0);
  EXPECT_EQ(altCodeOfChar(0), 0);
  // Converting back gives the uppercase letter: 'c' goes in as 0x2E00 and comes back as 'C'.
  EXPECT_EQ(altCharOfKey(0x2E00), 'C');
  EXPECT_EQ(altCharOfKey(0x8100), '0');
  EXPECT_EQ(altCharOfKey(0x1A00), 0);  // gap in the table
  EXPECT_EQ(altCharOfKey(0x2E03), 0);  // not an Alt key
  EXPECT_EQ(ctrlLetterOfKey(0x2C19), 'Y');
  EXPECT_EQ(ctrlLetterOfKey(0x1E61), 0);
  // Lowercase letters are accepted. 'y' gives 0x2C19, the same code ctrlLetterOfKey reads as 'Y'.
  EXPECT_EQ(ctrlCodeOfLetter('a'), 0x1E01);
  EXPECT_EQ(ctrlCodeOfLetter('y'), 0x2C19);
  // Every letter's Ctrl code gives the letter back.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(ctrlLetterOfKey(ctrlCodeOfLetter(c)), c);
}

// The defaults are loaded first so that the Esc line below can be checked as a replacement of a
// default.
TEST(KeyFile, BindingsMacrosAndReplacement) {
  screenInit(80, 25);
  KeyBindings kb;
  kb.loadDefaults();
  const auto errors = parseKeyFile(
      "; comment line\n"
      "^Y  EditorDeleteLine\n"
      "Esc ReaderQuitNow          ; replaces the default Esc of the reader\n"
      "@1  ReaderSearchHighlight \"hello world\" ReaderTypeKeys @X Enter \"q\" ReaderNextMessage\n"
      "Dos F2 ListToggleTag\n"
      "Linux F3 ListToggleTag\n"
      "x   ReadAskExit\n",
      kb);
  EXPECT_TRUE(errors.empty());
  // The line names no context, yet Ctrl-Y lands in 'E', the context of the command it names.
  const KeyBinding* ctrlY = bindingOf(kb, 0x2C19, 'E');
  ASSERT_NE(ctrlY, nullptr);
  EXPECT_EQ(ctrlY->modifier, kModCtrl);
  EXPECT_EQ(ctrlY->steps[0].command, 0xBA72);
  // The reader's Esc now holds the file's command in place of its default.
  const KeyBinding* esc = bindingOf(kb, 0x011B, 'R');
  ASSERT_NE(esc, nullptr);
  EXPECT_EQ(esc->steps[0].command, 0xCE88);
  // In the Alt-1 macro the quoted text becomes the argument of the search step. After
  // ReaderTypeKeys, @X and Enter become three-byte key arguments, while "q" stays text.
  const KeyBinding* alt1 = bindingOf(kb, 0x7800, 'R');
  ASSERT_NE(alt1, nullptr);
  ASSERT_EQ(alt1->steps.size(), 3u);
  EXPECT_EQ(alt1->steps[0].args, std::vector<std::string>{"hello world"});
  EXPECT_EQ(alt1->steps[1].command, kTypeKeysReader);
  EXPECT_EQ(alt1->steps[1].args,
            (std::vector<std::string>{std::string("\0\0\x2d", 3), keyArgument(0x1C0D), "q"}));
  EXPECT_EQ(alt1->steps[2].command, 0xA14F);
  EXPECT_NE(bindingOf(kb, 0x3C00, 'L'), nullptr);
  EXPECT_EQ(bindingOf(kb, 0x3D00, 'L'), nullptr);
  // An unprefixed letter binds its lowercase code, and the classic command word resolves to a code
  // like any other name.
  const KeyBinding* x = bindingOf(kb, 0x2D78, 'R');  // the classic word
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->steps[0].command, 0x3684);
}

TEST(KeyFile, MenuItems) {
  screenInit(30, 25);
  KeyBindings kb;
  const auto errors = parseKeyFile(
      "MenuAll \"~Reply to all\" ReaderReply\n"
      "MenuJAM \"A very long menu text that will not fit\" ListQuit\n"
      "MenuSquish ReaderReply\n"
      "MenuOpus \"No commands\"\n",
      kb);
  // Only two of the four lines make items. MenuSquish has no quoted text and MenuOpus has no
  // commands, and each of them yields a bad-line error.
  ASSERT_EQ(kb.table().size(), 2u);
  EXPECT_EQ(kb.table()[0].kind, 1);
  // The '~' before the hot letter is stored as byte 08h.
  EXPECT_EQ(kb.table()[0].text, "\x08Reply to all");
  EXPECT_EQ(kb.table()[0].menuContext, 'R');
  EXPECT_EQ(kb.table()[1].kind, 2);
  EXPECT_EQ(kb.table()[1].baseKind, 3);
  // At 30 columns the long text is cut to 30 - 10 = 20 bytes.
  EXPECT_EQ(kb.table()[1].text.size(), 20u);  // screen width - 10
  EXPECT_EQ(kb.table()[1].menuContext, 'L');
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text, kTextBadLine);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_EQ(errors[1].line, 4);
  // The width goes back to 80 so that later tests see the usual screen.
  screenInit(80, 25);
}

TEST(KeyFile, ErrorsAreCollectedAndReadingGoesOn) {
  KeyBindings kb;
  const auto errors = parseKeyFile(
      "F5\n"                                      // no command list
      "F6 NoSuchThing ListQuit\n"                 // unknown token skipped
      "F7 ListQuit ^1\n"                          // bad key argument
      "^1 ListQuit\n"                             // bad key description
      "F8 \"only text\"\n"                        // no command at all
      "\x1a\n",                                   // end of a DOS file
      kb);
  // Every faulty line yields one error, and reading goes on after it.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0].text, kTextBadLine);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].text, kTextBadCommand);
  EXPECT_EQ(errors[1].token, "NoSuchThing");
  EXPECT_EQ(errors[2].token, "^1");
  EXPECT_EQ(errors[3].token, "^1");
  EXPECT_EQ(errors[3].line, 4);
  EXPECT_EQ(errors[4].token, "only text");
  // F6 survives because its unknown token is skipped and ListQuit is still bound. F7 survives
  // because its bad argument is dropped, which leaves the step with no arguments. F5, ^1 and F8
  // give no binding, and the 1Ah line ends the text without an error.
  ASSERT_NE(bindingOf(kb, 0x4000, 'L'), nullptr);
  ASSERT_NE(bindingOf(kb, 0x4100, 'L'), nullptr);
  EXPECT_TRUE(bindingOf(kb, 0x4100, 'L')->steps[0].args.empty());
  EXPECT_EQ(kb.table().size(), 2u);
  // The format is filled in printf order: the file name, the error's line, then its token.
  EXPECT_EQ(keyFileErrorText("%s, line %u: unknown command %s.", "keys.cfg", errors[1]),
            "keys.cfg, line 2: unknown command NoSuchThing.");
}

TEST(KeyFile, AFileOfFaultsStopsAfterAHundred) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "F1 NoSuchCommand\n";
  KeyBindings kb;
  const std::vector<KeyFileError> errors = parseKeyFile(text, kb);
  // After kMaxKeyFileErrors faults the parser appends one kTextTooManyFaults entry and stops. That
  // entry carries the next line, 101, which it did not read.
  ASSERT_EQ(errors.size(), kMaxKeyFileErrors + 1);
  EXPECT_EQ(errors[kMaxKeyFileErrors - 1].text, kTextBadCommand);
  EXPECT_EQ(errors.back().text, kTextTooManyFaults);
  EXPECT_EQ(errors.back().line, 101);  // the line that was not read any more

  // One line can hold many faults: the cut still falls at a hundred.
  std::string wide = "F1";
  // A single line with 120 bad tokens reaches the cap just as well, so faults are counted per
  // token and not per line.
  for (int i = 0; i < 120; ++i) wide += " Bad" + std::to_string(i);
  EXPECT_EQ(parseKeyFile(wide + "\n", kb).size(), kMaxKeyFileErrors + 1);
  // The count starts again with each call even though kb is reused, and two faults add no too-many
  // entry.
  EXPECT_EQ(parseKeyFile("F1 Bad\nF2 Worse\n", kb).size(), 2u);
}

TEST(KeyFile, Utf8FileTextsBecomeInternalBytes) {
  KeyBindings kb;
  parseKeyFile("MenuAll \"Gr\xc3\xbc\xc3\x9f\x65\" ReaderReply\n"
               "F9 ReaderSearchHighlight \"\xc3\xa4\" ReaderTypeKeys \"\xe2\x82\xac\"\n", kb);
  ASSERT_EQ(kb.table().size(), 2u);
  // UTF-8 text becomes single internal bytes: ü is stored as 81h and ß as E1h.
  EXPECT_EQ(kb.table()[0].text, "Gr\x81\xe1" "e");
  EXPECT_EQ(kb.table()[1].steps[0].args[0], "\x84");
  // A character outside the internal code page, here €, becomes '?'.
  EXPECT_EQ(kb.table()[1].steps[1].args[0], "?");
  KeyBindings dos;  // not UTF-8: bytes stay as they are
  parseKeyFile("F9 ReaderSearchHighlight \"\x84\x81\"\n", dos);
  // The bytes 84h 81h are not valid UTF-8, so they pass through unchanged.
  EXPECT_EQ(dos.table()[0].steps[0].args[0], "\x84\x81");
}

TEST(KeyFile, HostileInputNeverCrashes) {
  KeyBindings kb;
  std::string big(20000, 'x');
  big += '\n';
  big += std::string(300, '@') + " " + std::string(500, '"') + "\n";
  std::string tokens = "F1";
  for (int i = 0; i < 300; ++i) tokens += " ReaderQuit \"a\"";
  big += tokens + "\n\0\0\0\r\r\n\"\n~ ^ @ #\n";
  parseKeyFile(big, kb);
  const KeyBinding* f1 = bindingOf(kb, 0x3B00, 'R');
  ASSERT_NE(f1, nullptr);
  // A list is read up to 128 tokens. With a command and a text alternating, that allows at most 64
  // steps.
  EXPECT_LE(f1->steps.size(), 64u);  // at most 128 tokens of one list are read
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// The shipped sample and the documentation use only words the program knows.
TEST(KeyFileShipped, SampleFileLoadsWithoutErrors) {
  KeyBindings kb;
  std::vector<KeyFileError> errors;
  ASSERT_TRUE(loadKeyFile(KORVANE_SOURCE_DIR "/data/zephkeys.cfg", kb, errors));
  // gtest evaluates the streamed message only on failure, so errors[0] is read only when the
  // vector is not empty.
  EXPECT_TRUE(errors.empty()) << errors.size() << " errors, first in line " << errors[0].line;
  EXPECT_GT(kb.table().size(), 10u);
  EXPECT_EQ(kb.keysOfCommand("ReaderSearchHighlight"), "@1(*)");
}

TEST(KeyFileShipped, EveryDocumentedCommandWordNamesItsCommand) {
  std::string text;
  ASSERT_TRUE(readWholeFile(KORVANE_SOURCE_DIR "/docs/keys.md", text));
  int rows = 0;
  for (const std::string& line : splitTextLines(text)) {
    // | `Name` | `Classic` | CODE | keys | action |
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t at = 1;
    // The scan starts at index 1, just past the leading bar. For a row "| `A` | `B` | 1A2B | ..."
    // the first cell is " `A`", the second " `B`" and the third " 1A2B", and then the loop stops
    // at three cells.
    for (std::size_t bar; (bar = line.find(" | ", at)) != std::string::npos && cells.size() < 3; at = bar + 3)
      cells.push_back(line.substr(at, bar - at));
    ASSERT_EQ(cells.size(), 3u) << line;
    const auto word = [](std::string c) {
      while (!c.empty() && (c.front() == ' ' || c.front() == '`')) c.erase(0, 1);
      while (!c.empty() && (c.back() == ' ' || c.back() == '`')) c.pop_back();
      return c;
    };
    // The code cell is parsed as hex, and a cell that is not hex throws, which fails the test.
    const std::uint16_t code = static_cast<std::uint16_t>(std::stoul(word(cells[2]), nullptr, 16));
    for (const std::string& w : {word(cells[0]), word(cells[1])}) {
      if (w.empty()) continue;
      const CommandInfo* c = findCommand(w);
      ASSERT_NE(c, nullptr) << w;
      EXPECT_EQ(c->code, code) << w;
    }
    ++rows;
  }
  // A fixed row count catches rows that the "| `" filter would skip silently.
  EXPECT_EQ(rows, 183);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

TEST(KeyFileLoad, ConfiguredFileThenDataDirectoryAndEmptyTable) {
  // The process id keeps concurrent runs of this test out of each other's directories.
  const std::string dir = (std::filesystem::path(testing::TempDir()) / ("kvkeys-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir + "/data");
  {
    std::FILE* f = std::fopen((dir + "/data/ZEPHKEYS.CFG").c_str(), "w");  // found whatever its case
    ASSERT_NE(f, nullptr);
    std::fputs("F9 ReaderQuitNow\nF10 Nothing\n", f);
    std::fclose(f);
  }
  KeyBindings kb;
  // The configured file is missing, so the data directory's file is used, even though its name on
  // disk is in upper case. Its unknown command "Nothing" gives one error, and only the F9 binding
  // is kept.
  KeyLoadResult r = loadKeyBindings(kb, false, dir + "/missing.cfg", dir + "/data");
  EXPECT_TRUE(r.fileRead);
  EXPECT_FALSE(r.empty);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].token, "Nothing");
  EXPECT_EQ(kb.table().size(), 1u);

  KeyBindings none;
  r = loadKeyBindings(none, false, "", dir + "/nowhere");
  EXPECT_FALSE(r.fileRead);
  EXPECT_TRUE(r.empty);
  // When nothing is found, the result still reports the path that was looked for in the data
  // directory.
  EXPECT_EQ(r.path, dir + "/nowhere/zephkeys.cfg");

  KeyBindings defaults;
  // With the second argument true, the 253 defaults fill the table when no file is found.
  r = loadKeyBindings(defaults, true, "", dir + "/nowhere");
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(defaults.table().size(), 253u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tui
