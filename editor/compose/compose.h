// Composing a message in the current area: a new message, a reply to the
// sender (with or without quote) or a comment to the recipient. The header
// is filled from the area, the user's identity and the source message, the
// user edits it in the header form, the body comes from the area's
// template, the text is edited, post-processed and saved with its control
// lines, and the replied message gets its link.
//
// Other target areas, forwards, CC and crosspost lines and file lists come
// in through ComposeRequest::target and the header's file list; this
// compose writes to the current area only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/compose/composeheader.h"
#include "editor/compose/msgbuild.h"
#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/msgbase.h"

struct ComposeRequest {
  std::uint32_t mode = composemode::kNew;  // kNew, kReply, kQuoted or kComment
  const MsgRecord* source = nullptr;       // the replied message (its number included)
  const LINE* sourceText = nullptr;        // its text, control lines left out
  // Receives the status line's texts (text 83 while the message is saved).
  std::function<void(const std::string&)> status;
};

// The attributes of the header's boxes, and the boxes of attributes. Box k
// is the attribute of label 106 + k (the attribute name table's order);
// attributes without a box are dropped.
std::uint32_t boxesToAttributes(const ComposeHeader& h);
void attributesToBoxes(ComposeHeader& h, std::uint32_t a);

// Fills the program's header for a compose into areas[areaIndex] (steps
// before the header form): subject, source fields, sender, origin,
// tagline and tear line, date and time, recipient, attribute boxes. Returns
// the mode with the area-kind bit added and the recipient's Internet name.
std::uint32_t prepareComposeHeader(ComposeHeader& h, const AreaRecord& area, const ComposeRequest& req,
                                   std::string* internet);

// The attributes a compose starts with in an area: its own, else those of
// its kind.
std::uint32_t defaultAttributes(const AreaRecord& area);

// The header form over the program's header: from name and address, to
// name (and in netmail the to address), subject and attributes. False when
// cancelled.
bool runHeaderForm(ComposeHeader& h, const AreaRecord& area, std::int32_t position, std::int32_t count);

// Runs a whole compose through the screen. base is the open base of
// areas[areaIndex]. Returns the new message's number, 0 when nothing was
// written.
std::uint32_t composeMessage(MsgBase& base, std::vector<AreaRecord>& areas, std::size_t areaIndex,
                             const ComposeRequest& req);
