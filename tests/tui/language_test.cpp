// Language file: loading, stamping, damage, palette write-back, tokens.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/le.h"
#include "editor/tui/language.h"
#include "editor/tui/palette.h"
#include "editor/tui/program.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Palette = std::array<std::uint8_t, LanguageHeader::kPaletteSize>;

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable buffer;
    // each test gets a fresh directory and a korved.lng path inside it.
    std::string tmpl = (fs::temp_directory_path() / "lngtest.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "korved.lng").string();
    // Each palette entry gets a different value (0x10, 0x11, ...), so a shifted, swapped or
    // dropped entry shows up in any comparison.
    for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = static_cast<std::uint8_t>(0x10 + i);
  }
  void TearDown() override {
    // Owner permissions go back on the directory before remove_all, so the tree can be deleted
    // whatever a test changed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  static void write(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  static Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file back so tests can check whether a load or a write-back changed it; a
    // file that fails to open reads as empty.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Builds an unstamped file from the fixture's palette and texts; loading it is what stamps it.
  Bytes fresh() const { return buildLanguageFile(palette_, texts_); }

  fs::path dir_;
  std::string path_;
  Palette palette_{};
  // Records 0 and 3 are empty and record 4 holds \b markers, so zero-length records and control
  // bytes in texts are both covered.
  std::vector<std::string> texts_{"", "Yes/No? ", "Out of memory.\n", "", "Reading \bconfig\b..."};
};

TEST_F(LanguageTest, FreshFileIsStampedOnceAndReloads) {
  write(path_, fresh());
  Language lng;
  ASSERT_EQ(lng.loadFile(path_, 0x12345678u), LanguageStatus::Ok);
  EXPECT_EQ(lng.count(), texts_.size());
  EXPECT_EQ(lng.text(1), "Yes/No? ");
  EXPECT_EQ(lng.text(4), "Reading \bconfig\b...");
  EXPECT_EQ(lng.text(3), "");    // a record of length 0
  EXPECT_EQ(lng.text(5), "");    // beyond the table
  EXPECT_EQ(lng.text(-1), "");
  EXPECT_EQ(lng.palette(), palette_);

  // The header now holds the stamp and the checksum a writer would give it.
  const Bytes stamped = read(path_);
  // Loading a fresh file rewrote its header in place: the file on disk now equals one built with
  // the given stamp.
  EXPECT_EQ(stamped, buildLanguageFile(palette_, texts_, 0x12345678u));
  // The stamp sits little-endian at byte 138 of the header.
  EXPECT_EQ(le::get32(&stamped[138]), 0x12345678u);

  // A stamped file loads with its checksum intact and is not written again.
  Language again;
  // A different stamp is offered, but an already stamped file is left as it is.
  ASSERT_EQ(again.loadFile(path_, 0x11111111u), LanguageStatus::Ok);
  EXPECT_EQ(read(path_), stamped);
  EXPECT_EQ(again.text(2), "Out of memory.\n");
}

TEST_F(LanguageTest, StampDefaultsToTheCurrentTime) {
  write(path_, fresh());
  // The stamp is taken between these two clock readings, so it must fall inside them.
  const auto before = static_cast<std::uint32_t>(std::time(nullptr));
  Language lng;
  ASSERT_EQ(lng.loadFile(path_), LanguageStatus::Ok);
  const std::uint32_t stamp = le::get32(&read(path_)[138]);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, static_cast<std::uint32_t>(std::time(nullptr)));
}

TEST_F(LanguageTest, DamagedFilesGiveTheirMessage) {
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
    LanguageStatus want;
  };
  // Revision is a 16-bit field at byte 8, where 0xFFF7 stands for a negative value; a file shorter
  // than the header counts as a bad revision, not a read error; the stored checksum includes byte
  // 145, and changing the stamp at byte 138 breaks the checksum, so the stamp is covered by it.
  const Case cases[] = {
      {"revision 8", [](Bytes& b) { le::put16(&b[8], 8); }, LanguageStatus::BadRevision},
      {"negative revision", [](Bytes& b) { le::put16(&b[8], 0xFFF7); }, LanguageStatus::BadRevision},
      {"header cut short", [](Bytes& b) { b.resize(145); }, LanguageStatus::BadRevision},
      {"empty file", [](Bytes& b) { b.clear(); }, LanguageStatus::BadRevision},
      {"text byte flipped", [](Bytes& b) { b[LanguageHeader::kSize + 2] ^= 0x20; }, LanguageStatus::BadChecksum},
      {"stored checksum flipped", [](Bytes& b) { b[145] ^= 1; }, LanguageStatus::BadChecksum},
      {"stamp changed", [](Bytes& b) { b[138] = 1; }, LanguageStatus::BadChecksum},
      {"cut inside the last text", [](Bytes& b) { b.resize(b.size() - 3); }, LanguageStatus::BadChecksum},
      {"table end mark before the last text", [](Bytes& b) { b[b.size() - 20] = 250; }, LanguageStatus::BadChecksum},
  };
  for (const Case& c : cases) {
    Bytes file = fresh();
    // Every case damages its own fresh copy, so the damages never add up.
    c.damage(file);
    write(path_, file);
    Language lng;
    // A stamp is offered so that a wrongly accepted file would be rewritten and caught by the byte
    // comparison below.
    EXPECT_EQ(lng.loadFile(path_, 77), c.want) << c.what;
    EXPECT_EQ(lng.count(), 0u) << c.what;
    EXPECT_EQ(read(path_), file) << c.what << ": a refused file is not written";
  }
}

TEST_F(LanguageTest, TableEndsAtEndMarkOrShortRecord) {
  // Bytes behind a length of 250 or more, or a record cut short, are not
  // part of the table; the checksum covers only what was read.
  for (const Bytes& tail : {Bytes{250, 'x', 'y'}, Bytes{255}, Bytes{10, 'a', 'b', 'c'}}) {
    Bytes file = fresh();
    // The tails are an end mark of 250 followed by junk, a lone 255, and a record claiming 10
    // bytes with only 3 present.
    file.insert(file.end(), tail.begin(), tail.end());
    write(path_, file);
    Language lng;
    // Bytes past the last real record do not change the checksum result, so the file still loads.
    ASSERT_EQ(lng.loadFile(path_, 5), LanguageStatus::Ok);
    EXPECT_EQ(lng.count(), texts_.size());
    EXPECT_EQ(lng.text(4), texts_[4]);
  }
}

TEST_F(LanguageTest, PaletteIsNotCoveredByTheChecksum) {
  Bytes file = fresh();
  // The sixth palette byte is inverted; load still succeeds and reports the changed byte as
  // stored.
  file[LanguageHeader::kPaletteOffset + 5] ^= 0xFF;
  write(path_, file);
  Language lng;
  ASSERT_EQ(lng.loadFile(path_, 9), LanguageStatus::Ok);
  EXPECT_EQ(lng.palette()[5], static_cast<std::uint8_t>(palette_[5] ^ 0xFF));
}

TEST_F(LanguageTest, UnopenableFiles) {
  Language lng;
  // The same Language object is reused for all three refusals.
  EXPECT_EQ(lng.loadFile(path_), LanguageStatus::OpenFailed) << "missing";
  fs::create_directory(path_);
  EXPECT_EQ(lng.loadFile(path_), LanguageStatus::OpenFailed) << "a directory";
  fs::remove(path_);

  // Read-only means no write permission bits, also for root.
  const Bytes file = fresh();
  write(path_, file);
  ::chmod(path_.c_str(), 0444);
  // A read-only file is refused even though its content is valid, and it is not written.
  EXPECT_EQ(lng.loadFile(path_), LanguageStatus::OpenFailed) << "read-only";
  EXPECT_EQ(read(path_), file);
}

TEST(LanguageMessage, ExactTexts) {
  // Write-back failure reuses the generic invalid-file text without the revision note; Ok gives an
  // empty message.
  EXPECT_EQ(languageMessage(LanguageStatus::OpenFailed, "/x/korved.lng"), "Error opening language file /x/korved.lng.\n");
  EXPECT_EQ(languageMessage(LanguageStatus::BadRevision, "p"), "Invalid language file. (required rev9.0)\n");
  EXPECT_EQ(languageMessage(LanguageStatus::BadChecksum, "p"), "CRC-error while reading language file.\n");
  EXPECT_EQ(languageMessage(LanguageStatus::WriteBackFailed, "p"), "Invalid language file.\n");
  EXPECT_EQ(languageMessage(LanguageStatus::Ok, "p"), "");
}

TEST(LanguageChecksum, KnownValues) {
  // The register is never inverted: over the four bytes of a zero stamp it
  // is the complement of the common CRC-32 of four zero bytes (2144DF1Ch).
  EXPECT_EQ(languageStampCrc(0), ~0x2144DF1Cu);
  // "123456789" gives the complement of the standard check value CBF43926h.
  const std::string check = "123456789";
  // The register starts at all ones and is returned without a final inversion, hence the
  // complement of the check value.
  EXPECT_EQ(languageCrcUpdate(0xFFFFFFFFu, {reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
            ~0xCBF43926u);
}

TEST_F(LanguageTest, PaletteWriteBackKeepsTheFileValid) {
  write(path_, fresh());
  Palette changed = palette_;
  // The first and last palette entries change; the reload passing with Ok shows the write-back
  // kept the checksum valid.
  changed[0] = 0x4E;
  changed[127] = 0x01;
  ASSERT_TRUE(writeLanguagePalette(path_, changed));
  Language lng;
  ASSERT_EQ(lng.loadFile(path_, 3), LanguageStatus::Ok);
  EXPECT_EQ(lng.palette(), changed);
  EXPECT_EQ(lng.text(1), texts_[1]);

  ::chmod(path_.c_str(), 0444);
  const Bytes before = read(path_);
  // A read-only file makes the write-back return false and leaves every byte unchanged.
  EXPECT_FALSE(writeLanguagePalette(path_, palette_));
  EXPECT_EQ(read(path_), before);

  // A 100-byte file is shorter than the header, so the write-back is refused and the file stays as
  // it was.
  write(path_ + ".short", Bytes(100, 0));
  EXPECT_FALSE(writeLanguagePalette(path_ + ".short", palette_));
  EXPECT_EQ(read(path_ + ".short"), Bytes(100, 0));
}

TEST_F(LanguageTest, ProgramLoadSetsPathAndPaletteAndSaveWritesItBack) {
  write(path_, fresh());
  const std::string cwd = fs::current_path();
  // The program directory given does not exist and the share directory is empty, so only the
  // current directory's file can be found.
  fs::current_path(dir_);  // the current directory's file is the one used
  loadLanguage("/nonexistent", "");
  fs::current_path(cwd);
  EXPECT_EQ(languagePath, path_);
  EXPECT_EQ(text(1), "Yes/No? ");
  // paletteEntry is 1-based: entry 1 is palette index 0, entry 128 is index 127, and 0 or 129 fall
  // outside and give 0.
  EXPECT_EQ(paletteEntry(1), palette_[0]);
  EXPECT_EQ(paletteEntry(128), palette_[127]);
  EXPECT_EQ(paletteEntry(0), 0);
  EXPECT_EQ(paletteEntry(129), 0);

  // Entry 61 is palette index 60, which the reload below checks after savePalette writes to
  // languagePath.
  setPaletteEntry(61, 0x3F);
  ASSERT_TRUE(savePalette());
  Language lng;
  ASSERT_EQ(lng.loadFile(path_), LanguageStatus::Ok);
  EXPECT_EQ(lng.palette()[60], 0x3F);
}

TEST_F(LanguageTest, BaseErrorsAreReportedWithTextNine) {
  std::vector<std::string> texts(23);
  texts[9] = "Error in %s: %s%n";  // a stray %n in a damaged file does nothing
  // Records 10 to 22 hold the texts for base error codes 0 to 12, so code n reads record 10 + n.
  for (int code = 0; code <= 12; ++code) texts[10 + code] = "code " + std::to_string(code);
  write(path_, buildLanguageFile(palette_, texts));
  const std::string cwd = fs::current_path();
  fs::current_path(dir_);
  loadLanguage("/nonexistent", "");
  fs::current_path(cwd);
  EXPECT_EQ(baseErrorText(0), "code 0");
  EXPECT_EQ(baseErrorText(12), "code 12");
  EXPECT_EQ(baseErrorText(13), "");
  EXPECT_EQ(baseErrorText(-1), "");
  // Text 9 is the format: the name fills the first %s, the code's text the second, and %n is
  // copied through as plain text.
  EXPECT_EQ(baseErrorMessage("NETMAIL", 2), "Error in NETMAIL: code 2%n");
}

TEST_F(LanguageTest, LocatePrefersCurrentDirectoryThenProgramDirectory) {
  const fs::path cwdDir = dir_ / "cwd", progDir = dir_ / "prog";
  fs::create_directories(cwdDir);
  fs::create_directories(progDir);
  const std::string cwd = fs::current_path();
  fs::current_path(cwdDir);
  // With no file anywhere, the lower-case name in the program directory is returned.
  EXPECT_EQ(locateLanguageFile(progDir.string(), ""), (progDir / "korved.lng").string());
  write((progDir / "KORVED.LNG").string(), fresh());  // copied from DOS
  // An upper-case KORVED.LNG in the program directory is found by its own name.
  EXPECT_EQ(locateLanguageFile(progDir.string(), ""), (progDir / "KORVED.LNG").string());
  write((cwdDir / "korved.lng").string(), fresh());
  // A file in the current directory wins over the program directory.
  EXPECT_EQ(locateLanguageFile(progDir.string(), ""), (cwdDir / "korved.lng").string());
  fs::current_path(cwd);
}

TEST_F(LanguageTest, PristineCopyBecomesAWritablePerUserFile) {
  const fs::path shared = dir_ / "share", user = dir_ / "home" / ".config" / "korvane";
  fs::create_directories(shared);
  const std::string pristine = (shared / "korved.lng").string();
  write(pristine, fresh());
  ::chmod(pristine.c_str(), 0444);

  // The per-user directory does not exist yet; it is created and receives a byte-for-byte copy of
  // the read-only shared file.
  const std::string found = locateLanguageFile(user.string(), shared.string());
  ASSERT_EQ(found, (user / "korved.lng").string());
  EXPECT_EQ(read(found), fresh());
  Language lng;
  ASSERT_EQ(lng.loadFile(found, 42), LanguageStatus::Ok);  // stamping needs a writable copy
  EXPECT_EQ(read(pristine), fresh()) << "the pristine copy stays untouched";

  // An existing per-user file is never replaced, not even a damaged one.
  write(found, Bytes{1, 2, 3});
  // With a per-user file already present, the shared file is not copied again.
  locateLanguageFile(user.string(), shared.string());
  EXPECT_EQ(read(found), (Bytes{1, 2, 3}));
  std::size_t entries = 0;
  // Counts the per-user directory's entries: only korved.lng may remain.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(user)) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(ExpandTokens, Table) {
  longPid = kLongPidText;
  shortPid = kShortPidText;
  struct Case {
    std::string in, want;
  };
  const Case cases[] = {
      {"@pid", "KRV386 1.51"},
      {"--- @PID", "--- KRV386 1.51"},
      {"x@versiony", "x1.51.1y"},
      {"@LongPid rules", "Korvane/386 1.51.1+ rules"},
      {"@pid@version", "KRV386 1.511.51.1"},
      {"@@pid", "@KRV386 1.51"},  // the second '@' is looked at on its own
      {"mail@home @pi", "mail@home @pi"},
      {"@", "@"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expandTokens(c.in), c.want) << c.in;

  // Results never pass 249 characters, however the input or the values grow.
  EXPECT_EQ(expandTokens(std::string(300, 'a')), std::string(249, 'a'));
  const std::string nearFull = std::string(240, 'a') + "@longpid";
  // 240 + 9 = 249: the long id is cut off mid-value where the limit is reached.
  EXPECT_EQ(expandTokens(nearFull), std::string(240, 'a') + std::string(kLongPidText).substr(0, 9));
  std::string many;
  for (int i = 0; i < 40; ++i) many += "@longpid";
  // Forty long ids would far exceed the limit; the result is cut at exactly 249.
  EXPECT_EQ(expandTokens(many).size(), 249u);
}

}  // namespace
