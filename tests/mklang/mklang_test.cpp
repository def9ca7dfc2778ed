// The language compiler: source syntax, refused sources, and the shipped
// language file.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/tui/drawbuffer.h"
#include "editor/tui/language.h"
#include "tools/mklang/lngsource.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::string palette(int count = 128) {
  std::string p = "palette\n";
  for (int i = 1; i <= count; ++i) p += std::to_string(i) + (i % 16 ? " " : "\n");
  return p + "\nend\n";
}

// Parses a source that must be refused and returns its messages. A source that parses is itself a
// test failure.
std::vector<std::string> errorsOf(const std::string& src) {
  LanguageSource out;
  std::vector<std::string> errors;
  EXPECT_FALSE(parseLanguageSource(src, out, errors)) << src;
  return errors;
}

TEST(LanguageSourceTest, ParsesPaletteTextsBlocksAndEscapes) {
  const std::string src = "# header comment\n" + palette() +
                          "0 \"\"   # unused\n"
                          "1 \"Yes/No? \"\n"
                          "2 \"first line\\n\"\n"
                          "  \"second \\bline\\b\"\n"
                          "3 \"tab\\there \\\"q\\\" \\\\ \\xB3\\e\\r # not a comment\"\n";
  LanguageSource out;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseLanguageSource(src, out, errors)) << ::testing::PrintToString(errors);
  // Palette values keep their order: the first value 1 lands at index 0 and the last, 128, at
  // index 127.
  EXPECT_EQ(out.palette[0], 1);
  EXPECT_EQ(out.palette[127], 128);
  // The continuation string is joined straight onto text 2. A # inside quotes stays text, while a
  // # after the closing quote starts a comment.
  EXPECT_THAT(out.texts, ElementsAre("", "Yes/No? ", "first line\nsecond \bline\b",
                                     "tab\there \"q\" \\ \xB3\x1b\r # not a comment"));
}

TEST(LanguageSourceTest, HexPaletteValues) {
  std::string src = "palette\n";
  // All 128 entries are written in hex, which the parser accepts like decimal.
  for (int i = 0; i < 128; ++i) src += "0x1F ";
  src += "\nend\n0 \"x\"\n";
  LanguageSource out;
  std::vector<std::string> errors;
  ASSERT_TRUE(parseLanguageSource(src, out, errors));
  EXPECT_EQ(out.palette[64], 0x1F);
}

TEST(LanguageSourceTest, RefusesBrokenSources) {
  struct Case {
    std::string src;
    std::string error;
  };
  const std::string p = palette();
  const Case cases[] = {
      {p + "0 \"a\"\n1 \"b\"\n1 \"c\"\n", "line 14: text 1 appears twice (first on line 13)"},
      {p + "0 \"a\"\n2 \"c\"\n", "text 1 is missing"},
      {p + "1 \"a\"\n5 \"c\"\n", "texts 2 to 4 are missing"},
      {palette(127) + "0 \"a\"\n", "palette has 127 entries, needs 128"},
      {palette(129) + "0 \"a\"\n", "palette has 129 entries, needs 128"},
      {"0 \"a\"\n", "no palette"},
      {p + "0 \"a\n", "line 12: unterminated string"},
      {p + "0 \"a\\q\"\n", "unknown escape \\q"},
      {p + "0 \"a\\x4\"\n", "\\x needs two hex digits"},
      {p + "0 \"a\\x00\"\n", "\\x00 is not allowed"},
      {p + "0 \"caf\xC3\xA9\"\n", "must be written as an escape"},
      {p + "0 \"a\tb\"\n", "must be written as an escape"},
      {p + "0\n1 \"b\"\n", "text 0 has no quoted text"},
      {p + "0 \"" + std::string(250, 'x') + "\"\n", "at most 249 fit"},
      {p + "0 \"" + std::string(200, 'x') + "\" \"" + std::string(50, 'y') + "\"\n", "at most 249 fit"},
      {p + "\"stray\"\n0 \"a\"\n", "quoted text without a number"},
      {p + "0 \"a\"\nbogus\n", "unexpected 'bogus'"},
      {p + "99999 \"a\"\n", "is not a number from 0 to 32766"},
      {"palette 1 2 3\n0 \"a\"\n", "palette must be closed by 'end'"},
      {p + p + "0 \"a\"\n", "second palette"},
      {"palette 300 " + std::string(127 * 2, ' ') + "end\n", "palette value '300'"},
  };
  for (const Case& c : cases) {
    // Messages are joined with newlines, so one substring check covers any of them.
    const auto errors = errorsOf(c.src);
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_THAT(all, HasSubstr(c.error)) << c.error;
  }
  // A text of exactly 249 bytes fits.
  LanguageSource out;
  std::vector<std::string> errors;
  // 249 bytes is the largest length accepted; 250 is refused above.
  EXPECT_TRUE(parseLanguageSource(p + "0 \"" + std::string(249, 'x') + "\"\n", out, errors));
}

class MklangProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "mklang.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the source, then runs the compiler with every path in single quotes and standard error
  // sent to err.txt. Returns the exit code, or -1 after a signal.
  int run(const std::string& source, const std::string& out) {
    const std::string src = (dir_ / "src.txt").string();
    std::ofstream(src, std::ios::binary) << source;
    const std::string cmd = std::string(KORVANE_BIN_DIR) + "/mklang '" + src + "' '" + out + "' 2>'" +
                            (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Standard error of the last run.
  std::string errors() const {
    std::ifstream in(dir_ / "err.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(MklangProcessTest, WritesALoadableFileAndRefusesBadSourcesWithoutOutput) {
  const std::string out = (dir_ / "korved.lng").string();
  ASSERT_EQ(run(palette() + "0 \"\"\n1 \"Yes/No? \"\n", out), 0) << errors();
  Language lng;
  ASSERT_EQ(lng.loadFile(out, 1), LanguageStatus::Ok);
  EXPECT_EQ(lng.text(1), "Yes/No? ");

  const std::string refused = (dir_ / "refused.lng").string();
  // A refused source ends with 1 and reports every fault found, not only the first.
  EXPECT_EQ(run(palette() + "0 \"\"\n0 \"again\"\n2 \"x\"\n", refused), 1);
  EXPECT_THAT(errors(), HasSubstr("text 0 appears twice"));
  EXPECT_THAT(errors(), HasSubstr("text 1 is missing"));
  // A refused source leaves no output file behind.
  EXPECT_FALSE(fs::exists(refused));
}

// Loads a copy of the built language file (loading stamps the file, so the
// build's own copy is left alone).
void loadShippedLanguage(Language& lng) {
  std::string tmpl = (fs::temp_directory_path() / "shipped.XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path copy = fs::path(tmpl) / "korved.lng";
  fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", copy);
  const LanguageStatus status = lng.loadFile(copy.string(), 1);
  // The copy is removed before the status is checked, so a failed load leaves nothing behind
  // either.
  fs::remove_all(tmpl);
  ASSERT_EQ(status, LanguageStatus::Ok);
}

// The language file built from data/korved.lng.txt: it loads, and holds
// every text the start-up, the framework and the message base kit use.
TEST(ShippedLanguageFile, LoadsAndHasTheTextsInUse) {
  Language lng;
  // An ASSERT inside a helper returns only from the helper, so this macro stops the test when the
  // load failed.
  ASSERT_NO_FATAL_FAILURE(loadShippedLanguage(lng));
  // These texts must not be empty, and text 9 must also hold a %s placeholder.
  std::vector<int> used = {1, 2, 3, 4, 9, 75, 261, 331, 337};
  for (int n = 12; n <= 22; ++n) used.push_back(n);
  for (int n : used) EXPECT_FALSE(lng.text(n).empty()) << "text " << n;
  EXPECT_THAT(lng.text(9), HasSubstr("%s"));
}

// A hot letter picks the first item that has it, so two items of one menu
// with the same letter leave the second unreachable by its letter.
TEST(ShippedLanguageFile, MenuHotLettersAreDistinct) {
  Language lng;
  ASSERT_NO_FATAL_FAILURE(loadShippedLanguage(lng));
  // The items of each menu, as language texts.
  const struct {
    const char* menu;
    std::vector<int> items;
  } kMenus[] = {
      {"reader tag menu", {33, 35, 332, 37}},
      {"message list tag menu", {33, 35, 332, 299, 301, 37}},
      {"emphasis menu", {292, 293, 294, 295}},
      {"area list function menu", {238, 240, 242, 244, 246, 248}},
      {"reader default filter menu", {324, 325, 326, 327, 328}},
  };
  for (const auto& m : kMenus) {
    std::string letters;
    for (int n : m.items) {
      // hotLetter gives 0 for a text without a hot letter; the value is cast to char so it can be
      // searched in letters.
      const auto hot = static_cast<char>(tui::hotLetter(lng.text(n)));
      EXPECT_NE(hot, 0) << m.menu << ": text " << n << " has no hot letter";
      EXPECT_EQ(letters.find(hot), std::string::npos)
          << m.menu << ": text " << n << " (" << lng.text(n) << ") repeats hot letter " << hot;
      // Collects the hot letters of the items already checked in this menu.
      letters += hot;
    }
  }
}

}  // namespace
