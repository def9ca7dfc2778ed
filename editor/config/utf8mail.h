// UTF-8 mail: the conversions between UTF-8 message text and the internal
// code page (437, or 866 as the display code page, common/codepage.h).
//
// Reading needs no map file. Each character becomes the internal byte with
// the same glyph; a character the code page lacks becomes one or two ASCII
// characters from the replacement table data/utf8repl.inc (quotes, dashes,
// accented letters as their base letter, Cyrillic and Greek transliterated,
// "EU" for the euro sign, ...), else "?". Bytes that are not valid UTF-8
// (mislabelled 8-bit mail, overlong forms, surrogates) are kept as they
// stand, and no character ever turns into a control byte (below 20h).
//
// Writing turns every byte of 80h and above into the UTF-8 of its glyph;
// bytes below 80h, control bytes among them, stay as they are. A character
// read from UTF-8 and written back is the same character wherever the
// display code page has it, so a reply gives back what its source held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/msgbase/msgrecord.h"

// The charset value written into messages stored in UTF-8.
inline constexpr std::string_view kUtf8CharsetValue = "UTF-8 4";
// The value written for code page 866 when that is the display code page.
inline constexpr std::string_view kCp866CharsetValue = "CP866 2";

// True when the first word of a charset value is "UTF-8" or "UTF8" (any
// case); the level does not matter.
bool isUtf8Charset(std::string_view value);
// True when the charset value names code page 866 ("CP866", "+7_FIDO",
// "RUSSIAN", any case) and 866 is the display code page: such mail is
// already in the internal code page.
bool isDisplayCharset(std::string_view value);

// UTF-8 text to internal bytes, for reading.
std::string utf8ToInternal(std::string_view text);
// The same, cut at limit characters after the conversion (a name or a
// subject field).
std::string utf8ToInternal(std::string_view text, std::size_t limit);

// Internal bytes to UTF-8, for writing.
std::string internalToUtf8(std::string_view text);
// The same for a field of at most limit bytes: the text ends before the
// first character that would not fit whole.
std::string internalToUtf8(std::string_view text, std::size_t limit);

// Converts the names, the Internet sender and the subject of a record read
// in UTF-8, each cut at its field's character limit (35, 35, 99, 71).
void utf8NamesToInternal(MsgRecord& rec);
// Converts a message being written into UTF-8: sender, recipient, Internet
// sender and subject within their fields' byte limits (35, 35, 99, 71),
// and every line of extraLines and bodyLines that is not a control line.
// The charset value becomes "UTF-8 4".
void messageToUtf8(MsgRecord& rec);
