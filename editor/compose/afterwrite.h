// The steps after a message was written locally (a new message, an edited
// one, a copy or a move): remember the area kind for the exit code, drop the
// tosser's flag files, and leave the new-mail notification.
#pragma once

#include <cstdint>
#include <span>

#include "editor/config/area.h"
#include "editor/config/settings.h"
#include "editor/msgbase/factory/openbase.h"

// Exit-code bit of an area kind: netmail 01h, echomail 02h, local 04h,
// e-mail 08h, news 10h; 0 for anything else.
std::uint8_t exitBitOfKind(int kind);

// What the steps use besides the area and the base.
struct AfterWriteSetup {
  const MsgBaseOptions* options = nullptr;  // notification places (required)
  std::span<const SemaphoreEntry> semaphores;
  std::uint8_t* exitBits = nullptr;         // the program's exit code, or none
};

// Runs the steps for the message just written through base into area (its
// number and header record in base.record). False when a notification file
// could not be written; the other steps are done regardless.
bool afterLocalWrite(const AreaRecord& area, const MsgBase& base, const AfterWriteSetup& setup);

// The same with the program's configuration: its semaphores, its base
// options (the toss log named by the configuration as the Squish and *.MSG
// notification file) and the program's exit code.
bool afterLocalWrite(const AreaRecord& area, const MsgBase& base);
