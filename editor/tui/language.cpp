/*
 * Loads the language file into a table of texts and a palette, checks and stamps it, and patches
 * the palette back later. loadFile reads the header and text records through the buffered
 * RecordReader and runs two CRC registers over the texts: one seeded with the stored stamp to
 * verify the file, one seeded with a new stamp to write back when the stored stamp is zero. A
 * file-scope Language object holds the program's table; loadLanguage fills it from the path chosen
 * by locateLanguageFile and installs its palette, after which text, baseErrorText and
 * baseErrorMessage read from it. writeLanguagePalette and savePalette rewrite only the palette
 * bytes of the header in place, and expandTokens fills tear-line tokens within the 249-character
 * limit.
 */
#include "editor/tui/language.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "editor/tui/language_io.h"
#include "editor/tui/palette.h"
#include "editor/tui/program.h"
#include "editor/tui/textformat.h"

namespace {

// Texts are read through a buffer: a language file holds hundreds of short
// records, and a damaged or hostile file may be long.
class RecordReader {
 public:
  // The descriptor is not owned; the caller keeps it open for the reader's lifetime.
  explicit RecordReader(int fd) : fd_(fd) {}

  // Fills out with up to n bytes; fewer only at the end of the file or on error.
  std::size_t read(std::uint8_t* out, std::size_t n) {
    // Loops because one refill may supply fewer bytes than asked for.
    std::size_t done = 0;
    while (done < n) {
      if (pos_ == end_ && !refill()) break;
      // take is bounded both by what is still wanted and by what the buffer holds.
      const std::size_t take = std::min(n - done, end_ - pos_);
      std::copy_n(buf_.begin() + static_cast<std::ptrdiff_t>(pos_), take, out + done);
      pos_ += take;
      done += take;
    }
    return done;
  }

 private:
  bool refill() {
    const ssize_t got = lngio::readSome(fd_, buf_.data(), buf_.size());
    // End of file (0) and error (-1) both stop the read; pos_ and end_ stay equal, so a later call
    // simply tries the descriptor again.
    if (got <= 0) return false;
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }

  int fd_;
  std::array<std::uint8_t, 65536> buf_{};
  std::size_t pos_ = 0, end_ = 0;
};

Language theLanguage;

}  // namespace

std::string languageMessage(LanguageStatus status, const std::string& path) {
  char line[64];
  switch (status) {
    case LanguageStatus::Ok:
      return {};
    case LanguageStatus::OpenFailed:
      return "Error opening language file " + path + ".\n";
    case LanguageStatus::BadRevision:
      std::snprintf(line, sizeof line, "Invalid language file. (required rev%u.0)\n",
                    static_cast<unsigned>(LanguageHeader::kRevision));
      return line;
    case LanguageStatus::BadChecksum:
      return "CRC-error while reading language file.\n";
    case LanguageStatus::WriteBackFailed:
      return "Invalid language file.\n";
  }
  return {};
}

LanguageStatus Language::loadFile(const std::string& path, std::uint32_t now) {
  // Cleared first so that every failure return below leaves the table empty.
  texts_.clear();
  // Opened for reading and writing because a fresh stamp is written back through this same
  // descriptor.
  lngio::Fd fd = lngio::openWritable(path);
  if (!fd) return LanguageStatus::OpenFailed;

  RecordReader reader(fd.get());
  std::array<std::uint8_t, LanguageHeader::kSize> raw{};
  LanguageHeader header;
  // A short header, a failed decode and a wrong revision all report BadRevision.
  if (reader.read(raw.data(), raw.size()) != raw.size() || !LanguageHeader::decode(raw, header) ||
      header.revision != LanguageHeader::kRevision)
    return LanguageStatus::BadRevision;
  // The palette is kept even if the checksum test below fails.
  palette_ = header.palette;

  // A is the checksum of the file as stored; B the one it gets when a fresh
  // file is stamped now. Both run over the same texts.
  std::uint32_t crcA = languageStampCrc(header.stamp);
  bool writeBack = false;
  // Stamp 0 marks a fresh file. A clock reading of 0 becomes 1, so the new stamp is never 0 and
  // the file is not treated as fresh again on the next start.
  if (header.stamp == 0) {
    if (now == 0) now = static_cast<std::uint32_t>(std::time(nullptr));
    header.stamp = now != 0 ? now : 1;
    writeBack = true;
  }
  std::uint32_t crcB = languageStampCrc(header.stamp);

  std::vector<std::string> texts;
  std::array<std::uint8_t, 256> buf{};
  // Reading stops at kMaxLanguageTexts records, at a length byte of 250 or more, at end of file,
  // or at a record cut short; a cut record is neither kept nor checksummed.
  while (texts.size() < kMaxLanguageTexts) {
    std::uint8_t len = 0;
    if (reader.read(&len, 1) != 1 || len >= kLanguageTableEnd) break;
    if (len > 0 && reader.read(buf.data(), len) != len) break;  // cut inside a text
    const std::span<const std::uint8_t> bytes(buf.data(), len);
    // Only text bytes go into the registers, never length bytes. E.g. with stored stamp 0, crcA
    // starts from the bytes of 0 and must equal the stored checksum, while crcB starts from the
    // new stamp and becomes the checksum written back.
    crcA = languageCrcUpdate(crcA, bytes);
    crcB = languageCrcUpdate(crcB, bytes);
    texts.emplace_back(reinterpret_cast<const char*>(buf.data()), len);
  }
  // Verified before any write-back, so a damaged file is never stamped.
  if (crcA != header.checksum) return LanguageStatus::BadChecksum;

  if (writeBack) {
    header.checksum = crcB;
    // encodeTo keeps the reserved bytes and the palette exactly as decoded; only stamp and
    // checksum change.
    header.encodeTo(raw);
    if (!lngio::writeAt(fd.get(), raw.data(), raw.size(), 0)) return LanguageStatus::WriteBackFailed;
  }
  // The table is replaced only after every check and the write-back succeeded.
  texts_ = std::move(texts);
  return LanguageStatus::Ok;
}

const std::string& Language::text(int n) const {
  static const std::string kEmpty;
  // A negative or too-large number returns a shared static empty string, so the reference stays
  // valid for the whole run.
  if (n < 0 || static_cast<std::size_t>(n) >= texts_.size()) return kEmpty;
  return texts_[static_cast<std::size_t>(n)];
}

std::string locateLanguageFile(const std::string& programDir, const std::string& pristineDir) {
  // The current directory is searched first, then programDir, both ignoring ASCII case. Failing
  // that, the programDir path is returned whether or not the copy worked; loadFile then reports
  // OpenFailed if nothing is there.
  if (std::string here = lngio::findPlainFile(lngio::currentDirectory(), kLanguageFileName); !here.empty()) return here;
  if (std::string own = lngio::findPlainFile(programDir, kLanguageFileName); !own.empty()) return own;
  const std::string own = programDir + "/" + kLanguageFileName;
  if (pristineDir.empty()) return own;
  if (const std::string pristine = lngio::findPlainFile(pristineDir, kLanguageFileName); !pristine.empty())
    lngio::copyNewFile(pristine, programDir, kLanguageFileName);
  return own;
}

void loadLanguage(const std::string& programDir, const std::string& pristineDir) {
  languagePath = locateLanguageFile(programDir, pristineDir);
  const LanguageStatus status = theLanguage.loadFile(languagePath);
  if (status != LanguageStatus::Ok) {
    // Printed on standard output and followed by exit(1), before the screen is taken over.
    std::fputs(languageMessage(status, languagePath).c_str(), stdout);
    std::fflush(stdout);
    std::exit(1);
  }
  std::array<std::uint8_t, kPaletteEntries> block{};
  // The block must hold at least the header's 128 palette bytes, since all of them are copied in.
  std::copy(theLanguage.palette().begin(), theLanguage.palette().end(), block.begin());
  setPaletteBlock(block);
}

const std::string& text(int n) { return theLanguage.text(n); }

const std::string& baseErrorText(int code) {
  static const std::string kNone;
  // Codes 0 to 12 map to texts 10 to 22; e.g. code 3 gives text 13.
  return (code >= 0 && code <= 12) ? text(10 + code) : kNone;
}

std::string baseErrorMessage(std::string_view areaTag, int code) {
  // Text 9 is a format taking two arguments, the area tag first and the error text second.
  return formatText(text(9), {areaTag, baseErrorText(code)});
}

Language& programLanguage() { return theLanguage; }

bool writeLanguagePalette(const std::string& path,
                          const std::array<std::uint8_t, LanguageHeader::kPaletteSize>& palette) {
  lngio::Fd fd = lngio::openWritable(path);
  if (!fd) return false;
  std::array<std::uint8_t, LanguageHeader::kSize> raw{};
  // The whole header is read back so the bytes outside the palette are rewritten unchanged.
  if (!lngio::readAt(fd.get(), raw.data(), raw.size(), 0)) return false;
  // The palette is not covered by the checksum, so the file stays valid.
  std::copy(palette.begin(), palette.end(), raw.begin() + LanguageHeader::kPaletteOffset);
  return lngio::writeAt(fd.get(), raw.data(), raw.size(), 0);
}

bool savePalette() {
  // Empty until loadLanguage has run; false then, and nothing is written.
  if (languagePath.empty()) return false;
  const auto block = paletteBlock();
  std::array<std::uint8_t, LanguageHeader::kPaletteSize> palette{};
  std::copy(block.begin(), block.end(), palette.begin());
  return writeLanguagePalette(languagePath, palette);
}

std::string expandTokens(std::string_view text) {
  struct Token {
    std::string_view name;
    const std::string* value;
  };
  static const std::string version = kVersionText;
  const Token tokens[] = {{"@longpid", &longPid}, {"@pid", &shortPid}, {"@version", &version}};

  // The input is cut to 249 characters first, and again after each replacement.
  std::string out(text.substr(0, kMaxLanguageText));
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '@') continue;
    // For "@@pid" the first '@' is kept as written and "@pid" is expanded on the next step.
    if (i + 1 < out.size() && out[i + 1] == '@') continue;  // the second '@' is looked at next
    for (const Token& t : tokens) {
      // Skips tokens that would run past the end of the text.
      if (out.size() - i < t.name.size()) continue;
      const bool match = std::equal(t.name.begin(), t.name.end(), out.begin() + static_cast<std::ptrdiff_t>(i),
                                    [](char a, char b) {
                                      const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
                                      return lower(a) == lower(b);
                                    });
      if (!match) continue;
      out.replace(i, t.name.size(), *t.value);
      if (out.size() > kMaxLanguageText) out.resize(kMaxLanguageText);
      // Go on behind the inserted value, so an empty value or one holding
      // an '@' can neither skip text nor expand again.
      i += t.value->size();
      --i;
      break;
    }
  }
  return out;
}
