// The area model: one AreaRecord per message area (or separator) of the
// global area list, and the AreaSettings block an area points to (the
// default block, or the block of a group whose patterns match it).
//
// Plain data only: no screen, no configuration reader. The configuration
// reader and the tosser importers fill these records; the area list, the
// message list, the reader and compose read them; openMsgBase turns one
// into a message base.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/addrmisc.h"

// Bits of AreaRecord::flags.
namespace areaflag {
inline constexpr std::uint8_t kNumericGroup = 0x01;  // group is a number
inline constexpr std::uint8_t kScanned = 0x02;       // count and lastread known
inline constexpr std::uint8_t kUnread = 0x04;        // count not 0 and lastread below count
inline constexpr std::uint8_t kTagged = 0x08;
inline constexpr std::uint8_t kSeparator = 0x10;
}  // namespace areaflag

// One entry of the tear-line, tagline and origin lists.
struct AreaTextEntry {
  static constexpr std::uint8_t kFile = 1;  // text is an existing file name ("@" or "<")
  static constexpr std::uint8_t kText = 2;  // plain text
  std::string text;
  std::uint8_t kind = kText;
};

// A message filter of an area (applied by the reader).
struct AreaFilter {
  static constexpr std::uint8_t kSender = 1;
  static constexpr std::uint8_t kRecipient = 2;
  static constexpr std::uint8_t kSubject = 4;
  std::uint8_t test = 0;          // kSender | kRecipient, or kSubject
  std::string pattern;            // name pattern, or the text a subject contains
  std::string addressPattern;     // name tests: "*" when none was given
  std::int8_t action = 4;         // -1 none, 0-3, 4 = the block's default action
};

// A name and the address it writes from.
struct AreaIdentity {
  std::string name;
  address addr{};
};

// Settings shared by the areas of a group (or the default block). Defaults
// are the values before the configuration is read.
struct AreaSettings {
  std::uint8_t areaOptions = 0x84;     // bit 3: replies to the reply area; bits 6-7: end of area
  std::uint8_t areaOptions2 = 0x02;    // bit 0: write lastread state on leaving; bit 1: CHRS
  std::string charset = "IBMPC";       // charset name for writing
  std::string requestArea = "NETMAIL"; // area tag for file requests
  std::string replyArea;               // area tag for replies elsewhere; empty = none
  std::string copyArea;                // area tag offered for copy and move; empty = none
  std::int32_t groupAttributes = -1;   // applied to the group's areas when not -1
  std::int32_t textStartColumn = 1;
  std::int32_t wrapWidth = 0;          // 0 until set: the screen width
  std::uint8_t displayOptions = 0x80;
  std::uint8_t listOptions = 0x88;     // bit 3: fast list (headers only)
  std::uint8_t moreOptions = 0x02;
  std::int32_t lineWidth = 78;         // editor line width, at least 32
  std::string insertBeginText = "=== Begin of @file ===\n";
  std::string insertEndText = "=== End of @file ===\n";
  std::string insertFileName;
  std::string blockFileName;
  std::string templateFile = "korved.tpl";
  std::string printDestination = "korved.out";
  std::vector<AreaTextEntry> tearLines;
  std::vector<AreaTextEntry> taglines;
  std::vector<AreaTextEntry> origins;
  bool hasIdentity = false;            // identity set inside a group block
  AreaIdentity identity;
  std::uint8_t defaultFilterAction = 4;
  std::vector<AreaFilter> filters;
  std::uint8_t showOptions = 0;        // bits 0-2: hidden, control, quote lines shown
  std::int32_t quoteWidth = 0;         // at least 32 when set
  std::string quoteText;
  std::string areaTextW;
};

// One area (or separator) of the area list. Separators use tag (empty),
// description (the separator text), group and flags only.
struct AreaRecord {
  std::uint16_t number = 0;      // place among the non-separator areas after sorting, from 1
  std::string tag;
  std::string description;
  std::string path;              // directory (*.MSG, Hudson) or base path (JAM, Squish)
  std::int16_t board = 0;        // Hudson board 1-200; 0 for the other formats
  std::int16_t group = 0;        // a character code, or a number with kNumericGroup
  std::uint8_t flags = 0;        // areaflag::
  std::uint8_t type = 0;         // low nibble base format, high nibble area kind
  std::int32_t lastread = 0;     // lastread position as last known
  std::int32_t count = 0;        // message count as last known
  std::int32_t personal = 0;     // unread messages addressed to the user
  std::int32_t bookmark = 0;     // bookmarked message number, 0 = none
  std::int32_t attributes = -1;  // default attributes of new messages; -1 = kind's default
  address addr{};                // the address the user writes from here
  std::string areaText;          // optional text of the definition or change line
  std::uint8_t areaTextSource = 0;  // 0 none, 1 change-area keyword, 2 definition
  std::uint8_t listState[4] = {};   // message list state of this area
  std::int32_t pickerPositions[3] = {};  // last tagline, tear line and origin chosen
  std::int16_t savedOrder = 0;   // order in the lastread state file; 0 when absent
  std::vector<std::uint32_t> marks;  // tagged message numbers, kept sorted
  std::int32_t markCount = 0;
  const AreaSettings* settings = nullptr;  // default block or a group's block; not owned

  // Base format (low nibble of type): 1 *.MSG, 2 Hudson, 3 JAM, 4 Squish.
  int format() const { return type & 0x0F; }
  // Area kind (high nibble of type): 1 echomail, 2 netmail, 3 local, 4 e-mail, 5 news.
  int kind() const { return type >> 4; }
  bool isSeparator() const { return (flags & areaflag::kSeparator) != 0; }
};
