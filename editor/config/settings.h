// The editor's global settings: every value the configuration file sets
// outside the area settings blocks, with its default.
//
// One plain struct, filled by the configuration reader at start-up and read
// by the rest of the editor for the whole run. resetConfig() puts back the
// defaults (the load phase calls it before reading; tests call it between
// cases). Colours are not kept here: the colour keyword writes straight into
// the palette (editor/tui/palette.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "editor/config/area.h"

// One entry of the address book.
struct AddressBookEntry {
  std::string nickname;
  std::string fullName;        // the name written to; the default user's when not given
  std::string subject;
  std::string recipient;       // Internet recipient (for gateways)
  address addr{};
  std::int32_t attributes = 0;
};

// A pair of texts: path substitutions and abbreviations.
struct TextPair {
  std::string from;
  std::string to;
};

// An aka rule: the first pattern matching a destination picks the sender.
struct AkaRule {
  std::string pattern;         // address pattern
  address addr{};
};

// One semaphore entry: an event (the hash of its word), the file it concerns,
// and for the rescan events the kind of areas or a tag list file.
struct SemaphoreEntry {
  static constexpr std::uint16_t kEventNetmail = 0x9662;    // netmail written
  static constexpr std::uint16_t kEventEchomail = 0xA410;   // echomail written
  static constexpr std::uint16_t kEventPersonal = 0x737B;   // rescan with personal count
  static constexpr std::uint16_t kEventScan = 0xB92D;       // rescan counts
  static constexpr std::uint16_t kKindNet = 0x2278;         // every netmail area
  static constexpr std::uint16_t kKindAll = 0x27E8;         // every area
  static constexpr std::uint16_t kKindEcho = 0x2FAA;        // every echomail area
  static constexpr std::uint16_t kKindList = 0x5CC8;        // text names a tag list file
  std::uint16_t event = 0;
  std::string file;
  std::uint16_t kind = 0;      // 0 for the flag-file events
  std::string text;            // with kKindList: the list file
};

// Include, exclude and re-include tag patterns of a start-up scan.
struct TagSelection {
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::vector<std::string> reinclude;
};

// A closed group block: its own area settings and the patterns that pick
// its areas ("#12", a group letter, or a tag wildcard).
struct GroupBlock {
  AreaSettings settings;
  std::vector<std::string> patterns;
};

// Nodelist kinds (the hash of the kind word).
namespace nodelistkind {
inline constexpr std::uint16_t kNone = 0;
inline constexpr std::uint16_t kVersion7 = 0x1AEE;   // directory and two base names
inline constexpr std::uint16_t kNoLookup = 0x8AD7;   // no nodelist window
inline constexpr std::uint16_t kCompiled = 0xE4F6;   // the files kvnc writes
inline constexpr std::uint16_t kUserList = 0x5E57;   // sorted user list text file
}  // namespace nodelistkind

// Bits of Config::areaListOptions.
namespace arealistopt {
inline constexpr std::uint16_t kSortMask = 0x000F;      // sort mode 1-6
inline constexpr std::uint16_t kDisplayMask = 0x00F0;   // list display mode, shifted by 4
inline constexpr std::uint16_t kKeepLastread = 0x0100;  // read and write the lastread state file
inline constexpr std::uint16_t kPageBar = 0x0200;       // scroll bar in the area list
inline constexpr std::uint16_t kWrap = 0x0400;
}  // namespace arealistopt

// Bits of Config::displaySwitches.
namespace displayswitch {
inline constexpr std::uint8_t kExtraKeys = 0x01;    // the extra key bindings
inline constexpr std::uint8_t kStatusClock = 0x02;  // the clock at the right end of the status line
inline constexpr std::uint8_t kStatusLogo = 0x04;   // the program's banner before the status text
}  // namespace displayswitch

struct Config {
  // ---- Identities and addresses
  std::vector<address> addresses;           // the first one becomes mainaka
  std::vector<AreaIdentity> identities;     // names outside group blocks
  std::vector<AddressBookEntry> addressBook;
  bool hasDefaultUser = false;
  AreaIdentity defaultUser;                 // fills address-book gaps
  std::vector<AkaRule> akaRules;

  // ---- Lists of texts
  std::vector<std::string> hiddenPrefixes{"SEEN-BY"};
  std::vector<std::string> robotNames{"AreaFix", "AreaMgr", "FileFix", "FileScan", "AreaLink",
                                      "AllFix",  "TicMgr",  "Raid",    "GEcho"};
  std::vector<std::string> requestExtensions{
      ".arj", ".zip", ".arc", ".pak", ".lzh", ".sqz", ".com", ".exe", ".lha", ".zoo",
      ".txt", ".sdn", ".sda", ".ans", ".jpg", ".gif", ".tar", ".rar", ".ico", ".bat",
      ".uc2", ".cmd", ".bmp", ".wav", ".avi", ".doc", ".mp3", ".mod"};
  std::vector<TextPair> pathSubstitutions;  // applied to area paths before opening
  std::vector<TextPair> abbreviations;      // short word -> expansion (internal editor)
  std::vector<std::string> searchHistory;

  // ---- Semaphores
  std::vector<SemaphoreEntry> semaphores;
  std::int32_t semaphoreInterval = 0;       // seconds between polls; 0 = never

  // ---- Area list
  std::vector<std::string> ignoredAreas;    // tag patterns never added
  TagSelection scanSelection;               // start-up count scan
  TagSelection personalSelection;           // start-up personal-mail scan
  // Bits 0-3 sort mode, 4-7 display mode, 8 keep lastread state, 9 scroll
  // bar, 10 wrap. A sort number outside 1-6 is kept (the areas are then not
  // sorted); one that does not fit the four bits is kept as 0.
  std::uint16_t areaListOptions = 0x0511;
  std::string areaListLayout;               // empty: the built-in layout
  // Group order: a character code, or a group number plus 255.
  std::vector<std::int32_t> groupOrder;
  // Closed group blocks in the order they were closed. Held by pointer so
  // that area records may point at a block's settings.
  std::vector<std::unique_ptr<GroupBlock>> groups;

  // ---- Attributes
  std::int32_t echomailAttributes = 2;
  std::int32_t localAttributes = 2;
  std::int32_t netmailAttributes = 3;
  std::int32_t composeAttributes = 0x4007;

  // ---- Quoting and composing
  std::string quoteOrigin = " + Origin:";   // replaces " * Origin:" in quoted text
  std::string quoteTear = "-+- ";           // replaces "--- "
  std::string quoteSeenBy = "SEEN+BY";      // replaces "SEEN-BY"
  std::string messageFile = "korved.msg";   // work file of external editors and tools
  std::string editorProgram;                // external editor; empty = internal editor
  std::string editorParameters;
  std::uint8_t globalSwitches = 0xFF;       // bits 5-6: copy line mode
  std::uint8_t displaySwitches = 0x17;      // bit 0 extra keys, bits 3-5 emphasis mode
  std::string emphasisMarkers = "_/*#";
  std::string emphasisDelimiters = "().,;-+<=>[\\\"]{|}";
  std::int16_t timeZone = 0;                // offset for TZUTC
  bool timeZoneSet = false;                 // set by the keyword; else the system's offset

  // ---- Printers (LPT1-LPT8)
  std::array<std::string, 8> printerReset;
  std::array<std::string, 8> printerInit;

  // ---- Directories and files
  std::string dataDir;                      // default: programDir
  std::string macroFile;                    // default: programDir + "/zephkeys.cfg"
  std::string fidoLastreadFile = "lastread";
  std::int32_t fidoUserNumber = 0;
  std::string hudsonDir;                    // empty: no Hudson base
  std::string hudsonLastreadDir;            // empty: the Hudson base directory
  std::int32_t hudsonSizeLimit = 16000000;
  std::int32_t hudsonUserNumber = 0;
  std::int32_t squishUserNumber = 0;
  std::string announceLog = "echotoss.log";
  std::string announceDir;                  // empty: the Hudson base directory

  // ---- Nodelist
  std::uint16_t nodelistKind = nodelistkind::kNone;
  std::string nodelistDir;
  std::array<std::string, 2> nodelistNames;  // Version 7: data and index base names
  std::array<std::string, 16> nodelistFlags{"Hub", "Host", "Region", "Zone", "CM"};
  std::array<std::string, 16> nodelistFlags2;

  // ---- Dates
  std::array<std::string, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

  // Sort mode (area list options bits 0-3).
  int sortMode() const { return areaListOptions & arealistopt::kSortMask; }
  // Area list display mode (bits 4-7): 1 all, 2 tagged, 4 unread, 6 tagged unread.
  int displayMode() const { return (areaListOptions & arealistopt::kDisplayMask) >> 4; }
  // Emphasis mode (display switches bits 3-5): 0 none, 1 markers drawn,
  // 2 markers left out, 3 blanks in place of markers.
  int emphasisMode() const { return (displaySwitches >> 3) & 0x07; }
  // What the status line shows besides its text.
  bool statusClock() const { return (displaySwitches & displayswitch::kStatusClock) != 0; }
  bool statusLogo() const { return (displaySwitches & displayswitch::kStatusLogo) != 0; }
  // Copy line mode (global switches bits 5-6): how "XC: ", "CP: " and "XP: "
  // lines of a new message are treated; 3 asks each time.
  int copyLineMode() const { return (globalSwitches >> 5) & 0x03; }
};

// The program's settings.
Config& config();

// Puts every default back: data directory and macro file follow programDir
// as it is now.
void resetConfig();

// Appends a to the address list; the first address becomes mainaka, the
// default for every part later addresses leave out.
void addOwnAddress(const address& a);
