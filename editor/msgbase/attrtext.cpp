/*
 * Turns attribute bits into texts by walking fixed tables of (text, mask) pairs in order, and
 * turns texts back into bits through the shared name table kAttrNames. The header date and time
 * texts are built with snprintf into small buffers. Month names live in one function-local array
 * that is filled from kMonthNames on first use and can then be overwritten in place by
 * setHeaderMonthNames.
 */
#include "editor/msgbase/attrtext.h"

#include <array>
#include <cstdio>

#include "editor/msgbase/msgdate.h"
#include "editor/msgbase/msgrecord.h"
#include "editor/msgbase/textutil.h"

namespace {

// One table entry: the text shown for a set bit and the mask that selects it.
struct BitText {
  const char* text;
  std::uint32_t mask;
};

// Entry order is the display order; each text already carries its trailing blank, so collect only
// concatenates.
constexpr BitText kHeaderList[] = {
    {"DEL ", attr::kDel}, {"LOK ", attr::kLok}, {"UNS ", attr::kUns}, {"pvt ", attr::kPvt},
    {"CRA ", attr::kCra}, {"rcv ", attr::kRcv}, {"snt ", attr::kSnt}, {"scn ", attr::kScn},
    {"fil ", attr::kFil}, {"frq ", attr::kFrq}, {"urq ", attr::kUrq}, {"fwd ", attr::kFwd},
    {"orp ", attr::kOrp}, {"k/s ", attr::kKs},  {"loc ", attr::kLoc}, {"hld ", attr::kHld},
    {"a/s ", attr::kAs},  {"IMM ", attr::kImm}, {"DIR ", attr::kDir}, {"RRQ ", attr::kRrq},
    {"rrc ", attr::kRrc}, {"cfm ", attr::kCfm}, {"arq ", attr::kArq}, {"tfs ", attr::kTfs},
    {"kfs ", attr::kKfs}, {"xma ", attr::kXma}, {"hub ", attr::kHub}, {"zon ", attr::kZon},
    {"trs ", attr::kTrs},
};

constexpr BitText kFlagsList[] = {
    {"HLD ", attr::kHld}, {"A/S ", attr::kAs},  {"DIR ", attr::kDir}, {"ZON ", attr::kZon},
    {"HUB ", attr::kHub}, {"FRQ ", attr::kFrq}, {"IMM ", attr::kImm}, {"XMA ", attr::kXma},
    {"KFS ", attr::kKfs}, {"TFS ", attr::kTfs}, {"LOK ", attr::kLok}, {"CFM ", attr::kCfm},
};

// Initialised once, on the first call, from kMonthNames; the reference lets setHeaderMonthNames
// overwrite the same array that headerDateText reads.
std::array<std::string, 12>& monthNames() {
  static std::array<std::string, 12> names = [] {
    std::array<std::string, 12> n;
    for (int i = 0; i < 12; ++i) n[static_cast<std::size_t>(i)] = kMonthNames[i];
    return n;
  }();
  return names;
}

template <std::size_t N>
std::string collect(const BitText (&table)[N], std::uint32_t bits) {
  std::string out;
  for (const auto& e : table)
    if (bits & e.mask) out += e.text;
  return out;
}

}  // namespace

std::string headerAttrText(std::uint32_t bits) { return collect(kHeaderList, bits); }

std::string flagsText(std::uint32_t bits) { return collect(kFlagsList, bits); }

std::string attrNameList(std::uint32_t bits) {
  std::string out;
  for (const auto& e : kAttrNames) {
    if (bits & e.mask) {
      out += e.name;
      out += ' ';
    }
  }
  return out;
}

std::uint32_t attrFromText(std::string_view text) {
  std::uint32_t bits = 0;
  for (const auto& e : kAttrNames)
    if (kit::ifind(text, e.name) != std::string_view::npos) bits |= e.mask;
  return bits;
}

std::string headerDateText(const std::tm& t) {
  const std::string month = (t.tm_mon >= 0 && t.tm_mon < 12)
                                ? monthNames()[static_cast<std::size_t>(t.tm_mon)]
                                : std::string("???");
  char buf[40];
  // The precision 2 pads with zeros ("05"), and % 100 keeps each field to two digits. The year
  // works even for a negative tm_year: tm_year 124 gives 24, and tm_year -1 gives (-1 + 100) % 100
  // = 99.
  std::snprintf(buf, sizeof buf, "%2.2u %3.3s %2.2u", static_cast<unsigned>(t.tm_mday) % 100u,
                month.c_str(), static_cast<unsigned>(((t.tm_year % 100) + 100) % 100));
  return buf;
}

std::string headerTimeText(const std::tm& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(t.tm_hour) % 100u,
                static_cast<unsigned>(t.tm_min) % 100u, static_cast<unsigned>(t.tm_sec) % 100u);
  return buf;
}

void setHeaderMonthNames(std::span<const std::string> names) {
  // A list of the wrong size is ignored as a whole and the previous names stay.
  if (names.size() != 12) return;
  for (std::size_t i = 0; i < 12; ++i) monthNames()[i] = names[i].substr(0, 3);
}
