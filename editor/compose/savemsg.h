// Saving a composed message into the open base of its area: the record's
// fields, the origin line's sender address, the write charset, the control
// lines, the write itself, the steps after a local write and the reply
// link in the replied message. Also the two base walks around it: linking
// a reply and deleting the replied netmail by its number.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "editor/compose/afterwrite.h"
#include "editor/compose/msgbuild.h"
#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"

// What the compose put together for one message.
struct ComposedMessage {
  std::string fromName;
  address from{};
  std::string toName;
  address to{};
  std::string subject;
  std::uint32_t attributes = 0;
  std::string replyId;              // the MSGID of the replied message
  std::string replyInetMsgId;       // news and e-mail: its Internet message id
  std::uint32_t replyNumber = 0;    // the replied message in the same area; 0 none
  std::string origin;               // the origin text for echomail
  std::tm written{};                // date written
  bool markRead = true;             // own messages count as read
};

// Settings of the save besides the message.
struct SaveOptions {
  ControlLineOptions control;       // AREA, CHRS, FLAGS and TZUTC as the area wants
  std::string writeCharset;         // the area's write charset; empty none
  std::uint32_t serial = 0;         // the MSGID serial
  const AfterWriteSetup* after = nullptr;  // none: the program's configuration
};

struct SaveResult {
  bool written = false;
  int error = 0;                    // msgerr:: of a failed write
  std::uint32_t number = 0;         // the new message's number
  bool linked = false;              // the reply link was stored
};

// Writes body (post-processed) as a new message into base (open, of area).
SaveResult saveComposed(MsgBase& base, const AreaRecord& area, const ComposedMessage& msg, LineList body,
                        const SaveOptions& options);

// Stores newNumber as a reply of the message numbered parent in a base of
// the given format, along the format's links: *.MSG and Hudson along the
// first reply down to a message without one; JAM in the parent's first
// reply, else behind the last sibling of that reply; Squish in the first
// free of the parent's eight reply entries. The walk stops, without a link,
// at a message it has visited, at a missing message, or after as many
// steps as the area has messages. True when a header was rewritten.
bool linkReply(MsgBase& base, int format, std::uint32_t parent, std::uint32_t newNumber);

// Deletes the message numbered number, found again by its number (what was
// its position may hold another message by now). False when it is gone or
// cannot be deleted; nothing else is touched.
bool removeByNumber(MsgBase& base, std::uint32_t number);
