// The pick lists of an area's per-message choices: tagline, tear line and
// origin (with their "random" row), the user's address and identity, and
// the write charset; and the reader commands that open them.
//
// Identity, charset and template file are settings of the area's settings
// block, so a choice made in one area holds for every area of its group
// (or, outside groups, for every area of the default block).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/template/choose.h"
#include "editor/config/area.h"

// Pops up a list of rows, centred, with the title in its top border and
// row focus focused. The chosen row, or -1 on Escape.
std::int32_t showPickList(std::string_view title, const std::vector<std::string>& rows, std::int32_t focus);

// Reader: the area's list of that kind; the choice is stored for the area
// (an origin is fixed, the random row releases it). False on Escape.
bool chooseAreaEntry(AreaRecord& area, PickKind kind);
// Pre-edit menu: the text for this message only. Choosing the random row
// draws another entry and shows the list again with it focused. No value
// on Escape.
std::optional<std::string> chooseMessageText(const AreaRecord& area, PickKind kind, const RandomSource& rnd = {});

// The area's address from the configured addresses.
bool chooseAreaAka(AreaRecord& area);
// The identity (name and address pattern) the area writes with.
bool chooseAreaIdentity(AreaRecord& area);
// The write charset among those the charset maps can write.
bool chooseAreaCharset(AreaRecord& area);
// Asks for the area's template file name (language text 263, 250 characters).
bool editAreaTemplate(AreaRecord& area);

// The settings block an area points to, for changing it; null when the
// area's block is not one the configuration owns.
AreaSettings* editableSettings(const AreaRecord& area);

// The write charsets offered: "IBMPC" and the target of every write map,
// each name once, in map order.
std::vector<std::string> writeCharsetNames();

// Runs the reader command of that code when it is one of the choices here
// (tagline, origin, tear line, aka, identity, charset, template); false for
// any other code.
bool runAreaChoiceCommand(std::uint16_t code, AreaRecord& area);
