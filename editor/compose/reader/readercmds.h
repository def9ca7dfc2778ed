// The reader's command codes (key context R): the keyword hashes of their
// names, as the key bindings deliver them.
#pragma once

#include <cstdint>

namespace readercmd {
// Moving
inline constexpr std::uint16_t kNextMessage = 0xA14F;
inline constexpr std::uint16_t kPrevMessage = 0xBE31;
inline constexpr std::uint16_t kFirstMessage = 0x008A;
inline constexpr std::uint16_t kLastMessage = 0x2BF2;
inline constexpr std::uint16_t kNextUnread = 0xC2BA;
inline constexpr std::uint16_t kPrevUnread = 0x86BE;
inline constexpr std::uint16_t kPageDownOrNext = 0xBEEA;
inline constexpr std::uint16_t kGotoLastread = 0xFB65;
inline constexpr std::uint16_t kGotoNumber = 0xEAFE;
inline constexpr std::uint16_t kGotoParent = 0xBE2F;
inline constexpr std::uint16_t kGotoReply = 0x0A61;
inline constexpr std::uint16_t kToggleBookmark = 0x1C2E;
inline constexpr std::uint16_t kBookmarkSwap = 0x937E;
inline constexpr std::uint16_t kNextArea = 0xAC4E;
inline constexpr std::uint16_t kPrevArea = 0x3190;
inline constexpr std::uint16_t kSearch = 0xD63C;
// Scrolling
inline constexpr std::uint16_t kLineDown = 0xB1B9;
inline constexpr std::uint16_t kLineUp = 0xF16C;
inline constexpr std::uint16_t kPageDown = 0xE253;
inline constexpr std::uint16_t kPageUp = 0x21EE;
inline constexpr std::uint16_t kEnd = 0x6CDF;
inline constexpr std::uint16_t kShowAnyway = 0xDE65;
// Display
inline constexpr std::uint16_t kToggleKludges = 0xC9E1;
inline constexpr std::uint16_t kToggleHidden = 0x9E4C;
inline constexpr std::uint16_t kToggleKludgesHidden = 0x4C00;
inline constexpr std::uint16_t kToggleRot13 = 0x41B4;
inline constexpr std::uint16_t kToggleHex = 0x8F5B;
inline constexpr std::uint16_t kToggleScrollBar = 0xF09C;
inline constexpr std::uint16_t kSearchHighlight = 0x5DA7;
inline constexpr std::uint16_t kEmphasisMode = 0x5461;
inline constexpr std::uint16_t kFilterDefault = 0x8B1E;
// Writing (only the read state and the tags are the reader's own)
inline constexpr std::uint16_t kNewMessage = 0x9CAA;
inline constexpr std::uint16_t kToggleRead = 0xCBDF;
inline constexpr std::uint16_t kToggleTag = 0x6B95;
inline constexpr std::uint16_t kTagMenu = 0x6FF0;
// Tools
inline constexpr std::uint16_t kSenderInfo = 0xAB6D;
inline constexpr std::uint16_t kRecipientInfo = 0xBD6B;
inline constexpr std::uint16_t kMacroMenu = 0x370A;
inline constexpr std::uint16_t kRenumber = 0xF56D;
// Leaving
inline constexpr std::uint16_t kMessageList = 0x8458;
inline constexpr std::uint16_t kThreadList = 0x59C4;
inline constexpr std::uint16_t kLeaveArea = 0x31E1;
inline constexpr std::uint16_t kQuit = 0x3684;
inline constexpr std::uint16_t kQuitNow = 0xCE88;
}  // namespace readercmd

// The commands of later work that need a message shown (reply, change,
// delete, print, ...): they do nothing in an empty area.
bool readerCommandNeedsMessage(std::uint16_t code);
// The commands of later work that are bound but not built yet.
bool readerCommandNotYet(std::uint16_t code);
