// Actions of the keywords whose rules are longer than one line, and the
// small helpers that the letters' tables share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/config/area.h"
#include "editor/config/cfgline.h"

// A value word and the number it stands for.
struct WordValue {
  std::uint16_t crc;
  int value;
};

// The value of word (by its hash) in table; -1 when it is not there.
int wordValue(std::string_view word, std::span<const WordValue> table);

// Yes/no argument into a bit of a field of the current settings block.
void settingBit(const CfgLine& line, std::uint8_t AreaSettings::*field, unsigned mask);

// Area lines: definition, change and separator.
void areaDefinition(const CfgLine& line);
void changeArea(const CfgLine& line);
void separatorLine(const CfgLine& line);

// Import keyword, in all its formats.
void importKeyword(const CfgLine& line);

// Address book: the two entry forms and the file.
void addressBookEntry(const CfgLine& line);
void addressBookEntry2(const CfgLine& line);
void addressBookFile(const CfgLine& line);

// Colour keyword.
void colourKeyword(const CfgLine& line);

// Nodelist keyword and the two flag-name keywords.
void nodelistKeyword(const CfgLine& line);
void nodelistFlagName(const CfgLine& line);
void nodelistFlagName2(const CfgLine& line);

// Semaphore keyword.
void semaphoreKeyword(const CfgLine& line);

// Filters: name (sender or recipient), sender, recipient and subject.
void nameFilter(const CfgLine& line);
void senderFilter(const CfgLine& line);
void recipientFilter(const CfgLine& line);
void subjectFilter(const CfgLine& line);

// The status line's banner and clock: one setting each, spelt with a word
// of its own or with an alias (display switch 2, display switch 1).
void statusLogo(const CfgLine& line);
void statusClock(const CfgLine& line);

// Printer keywords of the two tables.
void printerReset(const CfgLine& line);
void printerInit(const CfgLine& line);
