// The reader in a terminal on UTF-8 and CP866 mail, with the display code
// page 437 and 866 (KORVANE_CODEPAGE): the characters on the captured
// screen. Two *.MSG areas are added to a copy of the demo setup.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/le.h"
#include "tests/e2e/demo_editor.h"

namespace fs = std::filesystem;

namespace {

// Writes 1.msg of a *.MSG area: a 190-byte header and the text with CR
// line ends.
void writeMsg(const fs::path& dir, const std::string& from, const std::string& subject,
              const std::vector<std::string>& lines) {
  fs::create_directories(dir);
  std::vector<std::uint8_t> h(190, 0);
  auto put = [&](std::size_t at, std::size_t width, const std::string& s) {
    for (std::size_t i = 0; i < s.size() && i + 1 < width; ++i) h[at + i] = static_cast<std::uint8_t>(s[i]);
  };
  put(0, 36, from);
  put(36, 36, "All");
  put(72, 72, subject);
  put(144, 20, "16 Dec 26  22:00:00");
  le::put16(&h[186], 0x0100);  // LOC
  std::string text;
  for (const std::string& l : lines) text += l + "\r";
  std::ofstream out(dir / "1.msg", std::ios::binary);
  out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size()));
  out.write(text.data(), static_cast<std::streamsize>(text.size() + 1));  // with the closing NUL
}

class CharsetE2E : public e2e::DemoEditorTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (!ready()) return;
    writeMsg(root / "demo" / "bases" / "ruutf8", "Иван Ёлкин", "Привет — всем",
             {"\x01" "CHRS: UTF-8 4", "Съешь же ещё этих булок, Grüße"});
    writeMsg(root / "demo" / "bases" / "rucp866", "\x8F\xA5\xE2\xE0 \x91\xA8\xA4\xAE\xE0\xAE\xA2",
             "\x8D\xAE\xA2\xAE\xE1\xE2\xA8",
             {"\x01" "CHRS: CP866 2", "\x8C\xA8\xE0 \xA2\xA0\xAC \x8D\xA0\xE1\xE2\xEF!"});
    std::ofstream cfg(root / "demo" / "korved.cfg", std::ios::app);
    cfg << "AreaDef RU.UTF8 \"Russian in UTF-8\" L Local Fido " << (root / "demo" / "bases" / "ruutf8").string()
        << " .\n"
        << "AreaDef RU.CP866 \"Russian in CP866\" L Local Fido " << (root / "demo" / "bases" / "rucp866").string()
        << " .\n";
    cfg.close();
    e2e::KorvedStart how;
    how.env = {std::string("KORVANE_CODEPAGE=") + GetParam()};
    startKorved(how);
  }

  // Opens the area in the reader and returns the screen.
  std::string readArea(const std::string& tag) {
    openReader(tag);
    const std::string screen = session->capture();
    session->sendKeys({"Escape"});
    session->waitFor([](const std::string& s) { return s.find(" Subj ") == std::string::npos; });
    session->sendKeys({"Escape"});
    session->waitForText(" Area ");
    return screen;
  }
};

TEST_P(CharsetE2E, Utf8AndCp866MessagesInTheReader) {
  const bool cyrillic = std::string(GetParam()) == "866";
  const std::string utf8 = readArea("RU.UTF8");
  const std::string cp866 = readArea("RU.CP866");
  struct Want {
    const std::string& screen;
    const char* text;
  };
  const std::vector<Want> wants =
      cyrillic ? std::vector<Want>{{utf8, "Иван Ёлкин"},
                                   {utf8, "Привет -- всем"},
                                   {utf8, "Съешь же ещё этих булок, Grusse"},
                                   {cp866, "Петр Сидоров"},
                                   {cp866, "Новости"},
                                   {cp866, "Мир вам Настя!"}}
               : std::vector<Want>{{utf8, "Ivan Yolkin"},
                                   {utf8, "Privet -- vsem"},
                                   {utf8, "S\"esh' zhe escyo etikh bulok, Grüße"},
                                   // Without the 866 display CP866 needs the
                                   // map: the demo's maps spell it in Latin.
                                   {cp866, "Petr Sidorov"},
                                   {cp866, "Mir vam Nastya!"}};
  for (const Want& w : wants) EXPECT_NE(w.screen.find(w.text), std::string::npos) << w.text << "\n" << w.screen;
  // Never the UTF-8 bytes drawn as code page 437 glyphs.
  EXPECT_EQ(utf8.find("\u2568"), std::string::npos) << utf8;
}

INSTANTIATE_TEST_SUITE_P(CodePages, CharsetE2E, testing::Values("437", "866"));

}  // namespace
