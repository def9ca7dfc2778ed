// Charset translation maps: messages that declare another character set in
// their CHRS or CHARSET control line are translated into the PC character
// set ("IBMPC", code page 437) for reading, and messages saved in an area
// with a write charset are translated out of it before they are stored.
//
// The maps come from "readmaps.dat" and "writmaps.dat" in the data
// directory (layout in charmap_file.h), loaded once at start-up. A level-1
// map changes the 7-bit characters, a level-2 map the characters 128-255,
// one character into one or two.
//
// The charset value of a message (MsgRecord::charset, filled from the
// control line by parseControlLine) is "NAME LEVEL", e.g. "LATIN-1 2"; the
// level may be missing. Names are compared on their first 8 characters
// without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/config/charmap_file.h"
#include "editor/msgbase/msgrecord.h"

enum class MapDirection { kRead, kWrite };

// Longest sender or recipient name, Internet sender and subject a
// translation may produce.
inline constexpr std::size_t kMapNameLimit = 35;
inline constexpr std::size_t kMapInetNameLimit = 99;
inline constexpr std::size_t kMapSubjectLimit = 71;

// The four lists of maps of the running program, each in file order.
struct CharMaps {
  std::vector<CharMap> readLevel1, readLevel2;    // from readmaps.dat
  std::vector<CharMap> writeLevel1, writeLevel2;  // from writmaps.dat

  enum class LoadStatus { kOk, kBadReadFile, kBadWriteFile };
  // Replaces the lists with the maps of "<dataDir>/readmaps.dat" and
  // "<dataDir>/writmaps.dat" (names found in any case). A file that dataDir
  // lacks is taken from fallbackDir when that has it (the pristine copies
  // an installation keeps); missing or unreadable in both, it gives no maps
  // of its direction. On a file whose header does not name "IBMPC" the
  // loading stops there with its status.
  LoadStatus load(std::string_view dataDir, std::string_view fallbackDir = {});

  // The read map for a charset value "NAME [LEVEL]": with level 1 a level-1
  // map whose source is NAME, else a level-2 one; with level 2 or no level
  // the other way round; with any other level, or a name beginning with
  // "IBMPC", none.
  const CharMap* findReadMap(std::string_view value) const;
  // The write map whose target is the first word of name: level 2 first,
  // then level 1; none for names beginning with "IBMPC".
  const CharMap* findWriteMap(std::string_view name) const;
};

// The file name that a load status complains about ("readmaps.dat" or
// "writmaps.dat"); empty for kOk.
std::string_view mapFileName(CharMaps::LoadStatus status);

// The maps of the running editor.
CharMaps& charMaps();
// Start-up: loads charMaps() from dataDir, with the pristine copies of the
// installation (pristineDir) for files it lacks. A file with a bad header ends
// the program: the terminal is given back, "Invalid charset translation
// file readmaps.dat.\n" (or writmaps.dat) is printed, exit code -1 (255).
void loadCharMaps(std::string_view dataDir);
// The same with the configured data directory (config().dataDir).
void loadCharMaps();

// True when the first word of a charset value begins with "IBMPC" (any
// case): the PC set itself, never translated.
bool isLocalCharset(std::string_view value);

// The level written into the charset value for a map's target: the level of
// the known names (ASCII 1, LATIN-1 2, MAC 2, SWEDISH 1, VT100 1), else the
// map's own level.
unsigned charsetLevel(const CharMap& map);

// Translates text in place with map; two-character results grow it.
// Characters outside the map's range are left alone, and no entry ever
// brings in or takes out a NUL, CR or LF: such entries leave the character.
void translateText(const CharMap& map, std::string& text);
// Translates a text that may hold at most limit characters (a name or a
// subject field): two-character results may make it longer, so the result
// is cut at the limit rather than part of it left untranslated.
void translateLimited(const CharMap& map, std::string& text, std::size_t limit);
// Translates the names a header shows: sender, recipient, the Internet
// sender (inetFrom) and the subject, each cut at its field's limit.
void translateNames(const CharMap& map, MsgRecord& rec);

// How the text of a message is made readable: through a read map, or from
// UTF-8 (utf8mail.h), which needs no map. Empty when the message is to be
// shown as it stands.
struct ReadTranslation {
  const CharMap* map = nullptr;
  bool utf8 = false;

  explicit operator bool() const { return map != nullptr || utf8; }
  // Translates one text (a line, or a whole text) in place.
  void text(std::string& text) const;
  // Translates the names a header shows (as translateNames does).
  void names(MsgRecord& rec) const;
};

// The translation for reading a message with this charset value: UTF-8 for
// "UTF-8"/"UTF8" at any level; none for the internal code page itself
// ("IBMPC", and the names of code page 866 when that is the display code
// page); else the read map findReadMap gives, if any.
ReadTranslation readTranslation(const CharMaps& maps, std::string_view value);

// Translates a message in place: the names of translateNames, and every line of extraLines and bodyLines that is not a control line (first
// byte 1); controlLines are never touched. The value is rec.charset:
//   reading  "NAME [LEVEL]", through readTranslation.
//   writing  the charset name to store in (the caller puts it there); it
//            becomes "IBMPC 2" for the PC set; "UTF-8 4" for UTF-8, the
//            text converted through the glyph table (utf8mail.h); "CP866 2"
//            for a name of code page 866 under that display code page, the
//            text unchanged; else "<target> <level>" with the map's target
//            name and charsetLevel. Without a map the value stays and the
//            caller clears it (no control line).
// Returns 1 when the message is fine as it is or was translated, 0 when no
// map was found.
int translateMsg(const CharMaps& maps, MsgRecord& rec, MapDirection dir);
// The same with the maps of the running editor.
int translateMsg(MsgRecord& rec, MapDirection dir);
