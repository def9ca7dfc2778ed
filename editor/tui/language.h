// The language file: every text the editor shows, by number, and the colour
// palette it starts with.
//
// The file is loaded once before the screen is taken over and the table never
// changes afterwards. The editor writes to the file at most twice per run:
// the stamp and checksum on the first run after the file was made, and the
// palette after the configuration has been read. Because of those writes the
// file in use must be a per-user copy: when none is found, a pristine copy
// shipped with the program is copied into the program directory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/language_format.h"

inline constexpr char kLanguageFileName[] = "korved.lng";

// Outcome of loading a language file; each failure has its own message.
enum class LanguageStatus {
  Ok,
  OpenFailed,       // cannot be opened for reading and writing
  BadRevision,      // header short or revision not 9
  BadChecksum,      // checksum over stamp and texts does not match
  WriteBackFailed,  // the stamped header could not be written back
};

// The console message for a failed load ("" for Ok); path is the file tried.
std::string languageMessage(LanguageStatus status, const std::string& path);

// Texts beyond this count end the table (text numbers are 16-bit).
inline constexpr std::size_t kMaxLanguageTexts = 32767;

class Language {
 public:
  // Checks and reads the file at path. A zero stamp is replaced by now
  // (the current time when now is 0) and the header written back with the
  // new checksum. On failure the table is left empty.
  LanguageStatus loadFile(const std::string& path, std::uint32_t now = 0);

  // Language text n; the empty text for an absent text or a number beyond
  // the table.
  const std::string& text(int n) const;

  // Number of records read.
  std::size_t count() const { return texts_.size(); }

  // The palette found in the file's header.
  const std::array<std::uint8_t, LanguageHeader::kPaletteSize>& palette() const { return palette_; }

 private:
  std::vector<std::string> texts_;
  std::array<std::uint8_t, LanguageHeader::kPaletteSize> palette_{};
};

// Where the language file is: "<current directory>/korved.lng" when that is
// a plain file, else "<programDir>/korved.lng". When neither exists and
// pristineDir holds a korved.lng, that copy is first copied (writable, never
// over an existing file) into programDir, which is created if missing.
std::string locateLanguageFile(const std::string& programDir, const std::string& pristineDir);

// Start-up: locates and loads the program's language file into the program's
// table, sets languagePath and the palette. On failure prints the message to
// standard output and ends the program with exit code 1.
void loadLanguage(const std::string& programDir, const std::string& pristineDir);

// Language text n of the program's table.
const std::string& text(int n);

// The error text of a message base error code 0..12 (language text 10 +
// code); empty for other codes.
const std::string& baseErrorText(int code);

// The report of a failed message base operation: language text 9 filled
// with the area tag and the error text of the code.
std::string baseErrorMessage(std::string_view areaTag, int code);

// The program's table (for start-up and tests).
Language& programLanguage();

// Writes the palette block into the header of the language file at path.
// Fails (false) when the file cannot be opened for writing, is read-only or
// its header cannot be read.
bool writeLanguagePalette(const std::string& path,
                          const std::array<std::uint8_t, LanguageHeader::kPaletteSize>& palette);

// Writes the current palette into languagePath's header; failure is silent
// to the user (the result is for callers that care).
bool savePalette();

// Expands "@longpid", "@pid" and "@version" (any case) in a tear-line text;
// the result is at most 249 characters.
std::string expandTokens(std::string_view text);
