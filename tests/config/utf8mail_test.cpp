// UTF-8 mail read and written without map files, and mail in code page 866
// under the 866 display: the replacement table's classes, bytes that are
// not UTF-8, the field limits of both directions and the charset values.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "common/fileio.h"
#include "editor/config/areacomplete.h"
#include "editor/config/arealist.h"
#include "editor/config/charmaps.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/config/utf8mail.h"
#include "editor/msgbase/msgrecord.h"

namespace {

class CodePageScope {
 public:
  explicit CodePageScope(CodePage page) : old_(displayCodePage()) { setDisplayCodePage(page); }
  ~CodePageScope() { setDisplayCodePage(old_); }

 private:
  CodePage old_;
};

struct ReadCase {
  CodePage page;
  std::string_view utf8;
  std::string_view internal;
};

TEST(Utf8MailTest, ReadingEveryClassOfCharacter) {
  static constexpr ReadCase kCases[] = {
      {CodePage::k437, "Hello, world\n", "Hello, world\n"},
      // Letters the page has: the same glyph.
      {CodePage::k437, "Grüße, Ça va", "Gr\x81\xE1" "e, \x80" "a va"},
      {CodePage::k437, "π ≈ 3 ░▒▓ ═╬═", "\xE3 \xF7 3 \xB0\xB1\xB2 \xCD\xCE\xCD"},
      // Typographic quotes, dashes, the ellipsis.
      {CodePage::k437, "„Ja“ – “so” — ‘nein’…", "\"Ja\" - \"so\" -- 'nein'.."},
      // Accented letters the page lacks: the base letter.
      {CodePage::k437, "Łódź Ærøskøbing ą", "L\xA2" "dz \x92r" "oskobing a"},
      // Cyrillic and Greek the page lacks: transliterated.
      {CodePage::k437, "Щука ёж λόγος", "Scuka yozh logos"},
      {CodePage::k437, "5 € 7 ™ →", "5 EU 7 TM ->"},
      // No replacement: one "?" per character, four-byte ones included.
      {CodePage::k437, "中文 😀", "?? ?"},
      // Invisible characters go; a combining accent leaves its base letter.
      {CodePage::k437, "\xEF\xBB\xBFok\u200B e\u0301", "ok e"},
      // A glyph of the control range never becomes a control byte.
      {CodePage::k437, "a♪b◘c", "a?b?c"},
      // Not UTF-8: the bytes as they stand (mislabelled Latin-1, an
      // overlong NUL and slash, a surrogate, a cut sequence).
      {CodePage::k437, "caf\xE9 ok", "caf\xE9 ok"},
      {CodePage::k437, "\xC0\x80\xC0\xAF", "\xC0\x80\xC0\xAF"},
      {CodePage::k437, "\xED\xA0\x80!", "\xED\xA0\x80!"},
      {CodePage::k437, "x\xE2\x82", "x\xE2\x82"},
      // Under 866 Cyrillic is itself, and Latin letters lose their accents.
      {CodePage::k866, "Привет, Ёжик! Grüße", "\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xA6\xA8\xAA! Grusse"},
      {CodePage::k866, "Їжак № 5 ╔═╗", "\xF4\xA6\xA0\xAA \xFC 5 \xC9\xCD\xBB"},
      {CodePage::k866, "Київ, ліс", "\x8A\xA8\xF5\xA2, \xAB" "i\xE1"},  // Ukrainian і is not in 866
  };
  for (const ReadCase& c : kCases) {
    CodePageScope scope(c.page);
    EXPECT_EQ(utf8ToInternal(c.utf8), c.internal) << c.utf8;
  }
}

TEST(Utf8MailTest, CharsetValuesThatNameUtf8OrTheDisplayPage) {
  for (const char* v : {"UTF-8 4", "utf-8", "UTF8 2", " Utf8"}) EXPECT_TRUE(isUtf8Charset(v)) << v;
  for (const char* v : {"UTF-16", "UTF", "IBMPC 2", ""}) EXPECT_FALSE(isUtf8Charset(v)) << v;
  {
    CodePageScope scope(CodePage::k437);
    EXPECT_FALSE(isDisplayCharset("CP866 2"));
  }
  CodePageScope scope(CodePage::k866);
  for (const char* v : {"CP866 2", "cp866", "+7_FIDO 2", "RUSSIAN"}) EXPECT_TRUE(isDisplayCharset(v)) << v;
  EXPECT_FALSE(isDisplayCharset("KOI8-R 2"));
}

// A message as the list and the search translate it: names cut after the
// translation, kludge lines left alone, the map files never needed.
TEST(Utf8MailTest, ReadingAMessageKeepsFieldLimitsAndKludges) {
  CodePageScope scope(CodePage::k437);
  const CharMaps noMaps;
  MsgRecord rec;
  setField(rec.charset, "UTF-8 4");
  // A stored field holds at most 35 (71) bytes, and no character of two
  // or more bytes gives more than two: the results fit to the last one.
  setField(rec.from, std::string(33, 'a') + "Щ");
  setField(rec.to, "Jürgen");
  setField(rec.subject, std::string(68, 's') + "€");
  rec.bodyLines.append("\x01" "PID: Тест\n");
  rec.bodyLines.append("Привет — всем\n");
  ASSERT_EQ(translateMsg(noMaps, rec, MapDirection::kRead), 1);
  EXPECT_EQ(fieldView(rec.from), std::string(33, 'a') + "Sc");
  EXPECT_EQ(fieldView(rec.to), "J\x81rgen");
  EXPECT_EQ(fieldView(rec.subject), std::string(68, 's') + "EU");
  EXPECT_EQ(rec.bodyLines.head()->text, "\x01" "PID: Тест\n");
  EXPECT_EQ(rec.bodyLines.head()->next->text, "Privet -- vsem\n");

  // A longer text is cut after the translation, inside a replacement too.
  EXPECT_EQ(utf8ToInternal(std::string(69, 's') + "—€", 71), std::string(69, 's') + "--");
  EXPECT_EQ(utf8ToInternal(std::string(70, 's') + "€", 71), std::string(70, 's') + "E");
}

TEST(Utf8MailTest, Cp866MailUnderThe866DisplayIsNotTranslated) {
  const CharMaps noMaps;
  CodePageScope scope(CodePage::k866);
  for (const char* value : {"CP866 2", "+7_FIDO", "RUSSIAN 2"}) {
    MsgRecord rec;
    setField(rec.charset, value);
    rec.bodyLines.append("\x8F\xE0\xA8\xA2\xA5\xE2\n");
    EXPECT_EQ(translateMsg(noMaps, rec, MapDirection::kRead), 1) << value;
    EXPECT_EQ(rec.bodyLines.head()->text, "\x8F\xE0\xA8\xA2\xA5\xE2\n") << value;
    EXPECT_FALSE(readTranslation(noMaps, value)) << value;
  }
  MsgRecord out;
  setField(out.charset, "CP866");
  out.bodyLines.append("\x8F\xE0\xA8\xA2\xA5\xE2\n");
  EXPECT_EQ(translateMsg(noMaps, out, MapDirection::kWrite), 1);
  EXPECT_EQ(fieldView(out.charset), "CP866 2");
  EXPECT_EQ(out.bodyLines.head()->text, "\x8F\xE0\xA8\xA2\xA5\xE2\n");
}

TEST(Utf8MailTest, WritingConvertsThroughTheGlyphTable) {
  const CharMaps noMaps;
  {
    CodePageScope scope(CodePage::k437);
    EXPECT_EQ(internalToUtf8("Gr\x81\xE1" "e \xC9\xCD\xBB \xE3\x01\t\n"), "Grüße ╔═╗ π\x01\t\n");
  }
  CodePageScope scope(CodePage::k866);
  MsgRecord rec;
  setField(rec.charset, "utf-8");
  // 34 bytes of name and a Cyrillic letter of two bytes: it does not fit.
  setField(rec.from, std::string(34, 'a') + "\x8F");
  setField(rec.to, "\x88\xA2\xA0\xAD");                // Иван
  setField(rec.subject, std::string(69, 's') + "\xA4\xA0");  // да: only д fits
  rec.extraLines.append("\x01" "MSGID: 1:2/3 \x8F\n");
  rec.bodyLines.append("\x8F\xE0\xA8\xA2\xA5\xE2 \xC4\xC4 \xFC" "5\n");
  ASSERT_EQ(translateMsg(noMaps, rec, MapDirection::kWrite), 1);
  EXPECT_EQ(fieldView(rec.charset), "UTF-8 4");
  EXPECT_EQ(fieldView(rec.from), std::string(34, 'a'));
  EXPECT_EQ(fieldView(rec.to), "Иван");
  EXPECT_EQ(fieldView(rec.subject), std::string(69, 's') + "д");
  EXPECT_EQ(rec.extraLines.head()->text, "\x01" "MSGID: 1:2/3 \x8F\n");
  EXPECT_EQ(rec.bodyLines.head()->text, "Привет ── №5\n");
}

// The map pair for the 866 display: KOI8-R and Windows-1251 mail read in
// Cyrillic, and written back the same.
TEST(Utf8MailTest, Maps866ShowKoi8AndWindowsCyrillicAsCyrillic) {
  CodePageScope scope(CodePage::k866);
  CharMaps maps;
  ASSERT_EQ(maps.load(std::string(KORVANE_BIN_DIR) + "/maps866"), CharMaps::LoadStatus::kOk);
  struct Case {
    const char* value;
    std::string_view stored;
  };
  static constexpr Case kCases[] = {
      {"KOI8-R 2", "\xF0\xD2\xC9\xD7\xC5\xD4 \xB3\xD6\n"},  // "Привет Ёж" in KOI8-R
      {"CP1251 2", "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xE6\n"},  // the same in Windows-1251
  };
  for (const Case& c : kCases) {
    MsgRecord rec;
    setField(rec.charset, c.value);
    rec.bodyLines.append(std::string(c.stored));
    ASSERT_EQ(translateMsg(maps, rec, MapDirection::kRead), 1) << c.value;
    EXPECT_EQ(rec.bodyLines.head()->text, "\x8F\xE0\xA8\xA2\xA5\xE2 \xF0\xA6\n") << c.value;
    MsgRecord out;
    setField(out.charset, std::string(c.value).substr(0, std::string(c.value).find(' ')));
    out.bodyLines.append(rec.bodyLines.head()->text);
    ASSERT_EQ(translateMsg(maps, out, MapDirection::kWrite), 1) << c.value;
    EXPECT_EQ(fieldView(out.charset), c.value);
    EXPECT_EQ(out.bodyLines.head()->text, c.stored) << c.value;
  }
}

// A reply to UTF-8 mail gives back the characters of its source wherever
// the display page has them.
TEST(Utf8MailTest, ReadThenWrittenGivesTheSameCharacters) {
  struct RoundTrip {
    CodePage page;
    std::string_view text;
  };
  static constexpr RoundTrip kTrips[] = {
      {CodePage::k437, "Grüße aus Köln, ½ ± ß, ╔═╗ ░"},
      {CodePage::k866, "Съешь же ещё этих мягких французских булок, Ёж № 5 ╔═╗"},
  };
  for (const RoundTrip& t : kTrips) {
    CodePageScope scope(t.page);
    EXPECT_EQ(internalToUtf8(utf8ToInternal(t.text)), t.text);
  }
}

// The setup docs/charsets.md gives Russian-speaking users reads as it says:
// one echo writes CP866, the other UTF-8.
TEST(Utf8MailTest, RussianSetupOfTheDocumentationReads) {
  std::string doc;
  ASSERT_TRUE(readWholeFile(KORVANE_SOURCE_DIR "/docs/charsets.md", doc));
  std::istringstream in(doc.substr(doc.find("## For Russian-speaking users")));
  std::string cfg = "Address 2:5020/1\nUserName \"Ivan\", 2:5020/1\n", line;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.find("AreaDef RU.FIDONET") != std::string::npos) inBlock = true;
    if (inBlock && line.rfind("       ", 0) == 0) cfg += line.substr(7) + "\n";
    if (inBlock && line.empty() && cfg.find("XlatExport UTF-8") != std::string::npos) break;
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kvru-" + std::to_string(::getpid()) + ".cfg");
  std::ofstream(file) << cfg;
  resetAreaList();
  resetConfig();
  const bool read = readConfig(file.string()) && completeAreaList(areaList(), config());
  if (read) applyGroupBlocks(areaList().areas, config().groups);  // as the start-up does
  std::filesystem::remove(file);
  ASSERT_TRUE(read) << cfg;
  std::string fidonet, unix;
  for (const AreaRecord& a : areaList().areas) {
    if (a.tag == "RU.FIDONET") fidonet = a.settings->charset;
    if (a.tag == "RU.UNIX") unix = a.settings->charset;
  }
  EXPECT_EQ(fidonet, "CP866") << cfg;
  EXPECT_EQ(unix, "UTF-8") << cfg;
  resetAreaList();
  resetConfig();
}

}  // namespace
