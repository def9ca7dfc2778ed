// Building a message that is being written: the quote of the source text,
// the sender and recipient of a reply, the body after editing (trailing
// blanks, control lines, tear and origin line) and the control lines that
// go ahead of the body. Everything here is a pure function of its inputs,
// so each rule can be checked alone; composing and saving put them
// together.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/addrmisc.h"
#include "editor/compose/neutralise.h"
#include "editor/config/settings.h"
#include "editor/msgbase/line.h"
#include "editor/msgbase/msgrecord.h"

// ---- Quoting

// The quote prefix for a sender: the quote template with "F" replaced by
// the first letter of the name's first word, "M" by that of its second word
// (only when the name has three words) and "L" by that of its last word
// (only with two words or more); a letter without a value is dropped. Only
// the first three blank-separated words count.
std::string quotePrefixFor(std::string_view quoteTemplate, std::string_view senderName);

// The quote of a source text (lines as read, each ending in "\n" where a
// paragraph ends): paragraphs of the sender's own text are re-flowed at
// width less the prefix, neutralised and prefixed line by line; quote
// lines already there get one more ">" in front of their first one; lines
// longer than width are re-flowed, an overflow joining the next line of the
// same quote. Every line of the result ends in "\n" and has its quote flag.
LineList quoteText(const LINE* source, std::string_view prefix, std::int32_t width,
                   const NeutraliseTexts& texts);

// ---- Sender and recipient

// The own address for a reply to dest: the address of the first aka rule
// whose pattern matches dest as text; none when no rule matches.
std::optional<address> akaMatch(const address& dest, std::span<const AkaRule> rules);

// Who a message is written to.
struct ComposeRecipient {
  std::string name;
  std::string address;   // as text; empty outside netmail
  std::string internet;  // the Internet recipient, for a "To:" line
};

// What the recipient rules look at besides the mode and the source.
struct RecipientRules {
  bool netArea = false;         // the target area is a netmail area
  bool sourceNetArea = false;   // the source was read in a netmail area
  bool gatewayReplies = false;  // the area sends gateway replies to the gateway
  std::string gatewayName;      // the configured gateway (default user)
  std::string gatewayAddress;
  std::string defaultName;      // the area's recipient of new messages
};

// The recipient of a compose of the given mode (composemode bits): new
// messages the default name; replies to the sender the sender (in netmail
// with the address, or, when the source has a REPLYADDR, the gateway or the
// REPLYTO line's name and address, the REPLYADDR then being the Internet
// recipient); comments the source's recipient (and, netmail to netmail,
// the recipient's address).
ComposeRecipient composeRecipient(std::uint32_t mode, const MsgRecord* source, const RecipientRules& rules);

// ---- The body after editing

inline constexpr std::size_t kOriginReflowWidth = 255;

// What post-processing needs to know.
struct PostProcessOptions {
  int areaKind = 0;               // areakind::
  std::string_view tearText;      // written as "--- %s\n"
};

// Post-processes an edited body: trailing blanks go; control lines that are
// written from the record (MSGID, REPLY, PID, INTL, FMPT, TOPT, FLAGS,
// CHRS, CHARSET, X-Newsreader) go; in news and e-mail areas the Internet
// header lines at the top go; in echomail the origin line moves behind the
// last line; the last tear line becomes the program's, or one is put in
// front of the origin (or at the end).
void postProcessBody(LineList& body, const PostProcessOptions& options);

// Puts the sender address into the echomail origin line at the end of the
// body: a body that does not end in an origin line gets
// " * Origin: <origin> (<address>)"; an origin line whose last "(" stands
// before its last ")" has the parentheses' text replaced; another origin
// line gets " (<address>)" behind it. The address has no domain.
void addOriginAddress(LineList& body, std::string_view origin, const aka& sender);

// The " * Origin:" line of the text with a new origin text: its
// parentheses' address is kept when it had one. False when the text has no
// origin line.
bool replaceOriginText(LineList& body, std::string_view origin);

// True when the line is an origin line (" * Origin:").
bool isOriginLine(std::string_view line);

// ---- Control lines

// Settings of the area that shape the control lines.
struct ControlLineOptions {
  int areaKind = 0;               // areakind::
  std::string areaTag;            // written in an AREA line when areaLine
  bool areaLine = false;
  bool chrs = true;               // "CHRS:" rather than "CHARSET:"
  bool flagsLine = false;
  std::int32_t timeZone = 0;      // hhmm, signed; 0 writes no TZUTC line
};

// The FLAGS words of a set of attributes, each followed by a blank, in the
// order tossers expect them; empty when none applies.
std::string flagsWords(std::uint32_t attributes);

// "\x01TZUTC: hhmm\n" with a minus sign only for a negative offset; empty
// for 0.
std::string tzutcLine(std::int32_t hhmm);

// The system's offset from UTC at time t as hhmm (daylight saving
// included), e.g. 100 for one hour east and -530 for five and a half hours
// west.
std::int32_t localTimeZone(std::time_t t);

// The time zone written into new messages: the configured one when the
// configuration sets it (0 included), else the system's at time t.
std::int32_t effectiveTimeZone(std::time_t t);

// The control lines of a record (each beginning with byte 1 and ending in
// "\n"): AREA, FMPT, TOPT, INTL, MSGID with the given serial, REPLY, PID,
// CHRS or CHARSET, FLAGS, TZUTC, each when it applies.
LineList buildControlLines(const MsgRecord& rec, const ControlLineOptions& options, std::uint32_t serial);
