// Attribute bits as texts: the header attribute list, the FLAGS control-line
// value, the name list, attribute names found in a text, and the header's
// date and time texts.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

// The header's attribute list: four characters per set bit ("pvt ", "CRA "),
// upper case for those that deserve attention, in display order.
std::string headerAttrText(std::uint32_t bits);
// The FLAGS control-line value for the attributes the stored formats may not
// carry ("HLD DIR "), each with a trailing blank; empty means no FLAGS line.
std::string flagsText(std::uint32_t bits);
// The three-letter names of all set bits in name-table order, each followed
// by one blank.
std::string attrNameList(std::uint32_t bits);
// OR of the masks of every name of the name table that occurs anywhere in
// the text, without regard to case ("pvt,cra" gives PVT|CRA; "orphan" ORP).
std::uint32_t attrFromText(std::string_view text);

// "%2.2u %3.3s %2.2u": day, month name ("???" outside 0-11), year mod 100.
std::string headerDateText(const std::tm& t);
// "%2.2u:%2.2u:%2.2u": hour, minute, second.
std::string headerTimeText(const std::tm& t);
// Replaces the month names of headerDateText (the configuration's month
// keyword); each is cut to three characters. Needs exactly 12 names.
void setHeaderMonthNames(std::span<const std::string> names);
