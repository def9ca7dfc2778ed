// The layout of one row of the message list: number column with the tag
// and bookmark marks, then sender, recipient, subject and date (or, in
// thread mode, the tree prefix and the sender), in the colour of the
// message's state.
//
// Columns for a row of width W, with w = (W - 22) / 3:
//   0-6        "%6.6s " of the position (or message number); character 16
//              in column 0 when tagged, '*' in column 6 when bookmarked
//   7          sender, w wide (own-name colour when it is one of the user's)
//   w + 8      recipient, w wide (own-name colour when it is the user)
//   2w + 9     subject, w wide, a blank and the date text
// Without the recipient column the subject starts at w + 8 and is 2w + 1
// wide. Thread mode: the tree prefix with a blank after each character and
// the sender, from the horizontal offset, at column 7, at most W - 23
// characters (character 16 ends a cut text); the date at W - 13.
// A record read with an error shows "** <error text> (<position>)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/msgbase/msgrecord.h"

// Attributes of the row states; the cursor row has its own variants.
struct ListColours {
  std::uint8_t read = 0x1F, unread = 0x1A, unsent = 0x1B, own = 0x1E;
  std::uint8_t cursorRead = 0x71, cursorUnread = 0x7A, cursorUnsent = 0x7B, cursorOwn = 0x7E;
};

// The list's colours from the palette: 76 read (the window), 81 unread,
// 82 unsent, 80 own names, 79 the cursor row. The cursor variants of the
// unread, unsent and own-name states keep their foreground on the cursor
// row's background.
ListColours paletteListColours();

// What the row shows besides the record.
struct ListLineSetup {
  std::int32_t width = 78;     // W
  std::uint8_t mode = 1;       // listmode::
  bool hideRecipient = false;
  bool showNumbers = false;
  std::int32_t hOffset = 0;    // thread mode: columns of the prefix skipped
};

// Facts about the row's message that the record does not hold.
struct ListLineMarks {
  bool tagged = false;
  bool bookmark = false;
  bool cursor = false;
  bool fromMine = false;        // the sender is one of the user's names
  bool toMine = false;          // the recipient is the user
  std::string_view treePrefix;  // thread mode
  std::string_view errorText;   // the text of rec.readStatus's code
};

// One row: text and attrs both have exactly width cells.
struct ListRow {
  std::string text;
  std::vector<std::uint8_t> attrs;
};

ListRow layoutListLine(const MsgRecord& rec, const ListLineSetup& setup, const ListLineMarks& marks,
                       const ListColours& colours);

// The thread-mode text of an entry: each prefix character followed by a
// blank, then the sender.
std::string threadLineText(std::string_view prefix, std::string_view sender);
