#include "editor/compose/reader/readercmds.h"

#include <algorithm>
#include <iterator>

namespace {

struct Later {
  std::uint16_t code;
  bool needsMessage;
};

// Writing, tools and searching that belong to composing, the tools and the
// search window: bound in the reader, built elsewhere.
constexpr Later kLater[] = {
    {0xD63C, true},  {0x9CAA, false},                  // search, new message
    {0xCB90, true},  {0xB9FB, true},  {0x847B, true},  // replies
    {0xED66, true},  {0x1414, true},
    {0xD1EF, true},  {0x0BF5, true},                   // request, change
    {0x3734, true},  {0xF303, true},                   // attributes, re-edit
    {0xAD95, true},  {0x8D24, true},  {0xFC77, true},  // print, write text and header
    {0xACF2, true},  {0x34FB, true},  {0x945A, true},  // export, view, import
    {0xE7F1, true},  {0x872B, true},  {0x1F38, true},  // re-import, uudecode
    {0xEFB2, false}, {0x16D8, false}, {0x4C76, false}, // delete files, run, shell
    {0x8576, false},                                   // Ctrl-V
};

const Later* findLater(std::uint16_t code) {
  const auto it = std::find_if(std::begin(kLater), std::end(kLater),
                               [code](const Later& l) { return l.code == code; });
  return it == std::end(kLater) ? nullptr : it;
}

}  // namespace

bool readerCommandNotYet(std::uint16_t code) { return findLater(code) != nullptr; }

bool readerCommandNeedsMessage(std::uint16_t code) {
  const Later* l = findLater(code);
  return l && l->needsMessage;
}
