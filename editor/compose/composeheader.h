// The header of the message being written: what compose fills from the
// area, the user's identity and the source message, what the header form
// edits, and where the template tokens take their values from.
//
// Text fields are NUL-terminated fixed arrays; every write goes through
// setField (msgrecord.h), which never copies more than the field holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/msgbase/msgrecord.h"

// The kind of a compose: one message-kind bit and, added by compose from the
// target area, one area-kind bit. The same bits choose template sections.
namespace composemode {
inline constexpr std::uint32_t kChanged = 0x0001;  // message changed in place
inline constexpr std::uint32_t kForward = 0x0002;  // the source text is the message
inline constexpr std::uint32_t kMoved = 0x0004;    // reply written to another area
inline constexpr std::uint32_t kComment = 0x0008;  // to the source's recipient, quoted
inline constexpr std::uint32_t kReply = 0x0010;    // to the sender, not quoted
inline constexpr std::uint32_t kQuoted = 0x0020;   // to the sender, quoted
inline constexpr std::uint32_t kNew = 0x0040;      // new message
inline constexpr std::uint32_t kEcho = 0x0080;     // target area kinds
inline constexpr std::uint32_t kLocal = 0x0100;
inline constexpr std::uint32_t kNet = 0x0200;
inline constexpr std::uint32_t kNews = 0x0400;
inline constexpr std::uint32_t kEmail = 0x0800;

// The area-kind bit of an area kind (1 echomail, 2 netmail, 3 local,
// 4 e-mail, 5 news); 0 for anything else.
constexpr std::uint32_t areaKindBit(int kind) {
  switch (kind) {
    case 1: return kEcho;
    case 2: return kNet;
    case 3: return kLocal;
    case 4: return kEmail;
    case 5: return kNews;
    default: return 0;
  }
}
}  // namespace composemode

// What a file list of the header holds.
namespace filelistkind {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kRequest = 1;  // names, each with an optional password
inline constexpr std::uint32_t kAttach = 2;
}  // namespace filelistkind

struct ComposeHeader {
  // Longest texts the choices put into origin, tagline and tear line (the
  // tagline's count is behind its "... ").
  static constexpr std::size_t kOriginMax = 79;
  static constexpr std::size_t kTaglineTextMax = 74;
  static constexpr std::size_t kTearLineMax = 79;

  char fromName[36] = {};
  char fromAddress[76] = {};
  char toName[36] = {};
  char toAddress[76] = {};          // netmail only
  char subject[72] = {};
  std::uint16_t attributes[20] = {};  // one box per attribute bit 0-19
  char time[10] = {};               // "%2.2u:%2.2u:%2.2u"
  char date[10] = {};               // "%2.2u %3.3s %2.2u"
  char areaDescription[56] = {};    // the target area
  char areaTag[50] = {};
  char internetRecipient[100] = {}; // put as "To:" at the top of the body
  std::vector<std::string> fileList;
  std::uint32_t fileListKind = filelistkind::kNone;
  // Copied from the replied or forwarded message; the area is the one it
  // was read in.
  char srcFromName[36] = {};
  char srcFromAddress[76] = {};
  char srcToName[36] = {};
  char srcToAddress[76] = {};
  char srcSubject[112] = {};
  char srcTime[10] = {};
  char srcDate[10] = {};
  char srcAreaDescription[56] = {};
  char srcAreaTag[158] = {};
  // Chosen for this message.
  char origin[80] = {};
  char tagline[80] = {};            // "... " in front, or empty
  char tearLine[84] = {};
  // The number of the replied message (0 for none). A field of its own: it
  // is no part of any text.
  std::uint32_t replyNumber = 0;
};

// The program's one header, cleared at the start of each compose.
ComposeHeader& composeHeader();
// Puts every field of the program's header back to empty.
void clearComposeHeader();
