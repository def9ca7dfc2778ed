// The header box: the full header of one message in four rows and a
// separator row, above the message list and above the reader.
//
// Usage: make the box over five screen rows, then for each message call
// setMessage (which takes what it needs from the record and the base, so
// neither has to stay alive) and draw(). Three cases:
//   no record      the separator; "no messages" (language text 63) on row 1
//   read error     the separator; "** <error text> (<position>)" on row 1
//   a message      row 0 "Msg" (65), "%lu of %lu (#%lu) %s" (67: position,
//                  the area's count, number, reply text) at column 7 and the
//                  attribute list right-aligned; a mark in column 6: 16 when
//                  tagged, '*' when bookmarked; row 1 "From" (66), sender,
//                  origin address at 38, date and time written at W - 19 and
//                  W - 9; row 2 "To" (68), recipient, in netmail areas the
//                  destination at 38, date and time of arrival when known;
//                  row 3 "Subj" (69), subject; the separator carries
//                  "Length: %lu, key: %08lX" (64) at column 13.
// Colours (palette): 2 window and labels, 3 number line of a read message,
// 4 of an unread one, 5 attributes, 6 sender, 7 recipient, 8 the user's own
// names, 9 separator row, 10 subject, 11 origin, 12 destination, 13 date
// written, 14 date of arrival.
#pragma once

#include <cstdint>
#include <string>

#include "editor/config/area.h"
#include "editor/msgbase/list/ownnames.h"
#include "editor/msgbase/msgbase.h"
#include "editor/tui/view.h"

class THeaderBox : public tui::TView {
 public:
  // Rows r.a.y .. r.a.y + 4 of the screen; the width is the rectangle's.
  // The own names are those of the running configuration.
  explicit THeaderBox(const tui::TRect& r);

  // Takes the header to show: rec (none: null) read from base in area.
  // base may be null; reply positions then cannot be shown.
  void setMessage(const MsgRecord* rec, MsgBase* base, const AreaRecord& area);
  // Draws the five rows.
  void draw() override;

  // Names and addresses counted as the user's (tests set their own).
  OwnNames own;

 private:
  enum class Kind { kNone, kError, kMessage };
  Kind kind_ = Kind::kNone;
  std::string errorLine_;
  std::string numberLine_;   // language text 67 filled in
  std::string attrs_;
  std::string lengthLine_;   // language text 64 filled in
  std::string sender_, senderAddr_, written_, writtenTime_;
  std::string recipient_, recipientAddr_, arrived_, arrivedTime_;
  std::string subject_;
  char mark_ = ' ';
  bool read_ = false, senderMine_ = false, recipientMine_ = false;
};
