/*
 * Two levels of emptying a MsgRecord: clear() wipes what compose fills, and reset() runs clear()
 * and then also wipes the MSGID, REPLY, charset and internet texts and the header list.
 */
#include "editor/msgbase/msgrecord.h"

#include <algorithm>

void MsgRecord::clear() {
  setField(from, "");
  setField(to, "");
  setField(subject, "");
  orig = {};
  dest = {};
  written = {};
  arrived = {};
  arrivedValid = 0;
  attr = 0;
  timesRead = 0;
  cost = 0;
  replyTo = 0;
  nextReplyIndex = 0;
  std::fill(std::begin(replies), std::end(replies), 0u);
  number = 0;
  position = 0;
  toKey = 0;
  textLength = 0;
  controlLines.reset();
  extraLines.reset();
  bodyLines.reset();
  rawText.clear();
  rawControl.clear();
  readStatus = 0;
}

void MsgRecord::reset() {
  // Fields that reset() does not name are wiped only through clear(), so a new record field must
  // be wiped in one of the two.
  clear();
  msgIdCrc = 0;
  replyCrc = 0;
  setField(msgId, "");
  setField(replyId, "");
  setField(charset, "");
  setField(inetFrom, "");
  setField(replyTo2, "");
  setField(replyAddr, "");
  setField(inetMsgId, "");
  headerList.clear();
}
