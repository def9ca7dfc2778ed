/*
 * Carries out the steps after a local write: it records the area kind's exit-code bit, creates the
 * empty flag files of semaphores bound to the echomail or netmail event, and leaves the new-mail
 * notification. The two-argument form builds an AfterWriteSetup from the configuration and passes
 * it to the three-argument form.
 */
#include "editor/compose/afterwrite.h"

#include "common/filutil.h"
#include "editor/config/baseoptions.h"
#include "editor/tui/program.h"

std::uint8_t exitBitOfKind(int kind) {
  switch (kind) {
    case areakind::kNet: return 0x01;
    case areakind::kEcho: return 0x02;
    case areakind::kLocal: return 0x04;
    case areakind::kEmail: return 0x08;
    case areakind::kNews: return 0x10;
    default: return 0;
  }
}

bool afterLocalWrite(const AreaRecord& area, const MsgBase& base, const AfterWriteSetup& setup) {
  const int kind = area.kind();
  if (setup.exitBits) *setup.exitBits = static_cast<std::uint8_t>(*setup.exitBits | exitBitOfKind(kind));
  std::uint16_t event = 0;
  if (kind == areakind::kEcho) event = SemaphoreEntry::kEventEchomail;
  if (kind == areakind::kNet) event = SemaphoreEntry::kEventNetmail;
  for (const SemaphoreEntry& s : setup.semaphores) {
    // Only echo and net areas have an event, so other kinds create no flag file. A semaphore whose
    // file already exists is left alone.
    if (event == 0 || s.event != event || s.file.empty() || _file_exist(s.file)) continue;
    // Appending creates the flag file empty and never cuts one that a
    // tosser has just written.
    fshopen(s.file, "a");
  }
  // Without options the notification is skipped and the steps count as successful.
  return setup.options == nullptr || notifyNewMail(area, base, *setup.options);
}

bool afterLocalWrite(const AreaRecord& area, const MsgBase& base) {
  MsgBaseOptions options = baseOptions();
  // An empty notify file name falls back to the configured announce log; a name that is already
  // set is kept.
  if (options.notify.squishNotifyFile.empty()) options.notify.squishNotifyFile = config().announceLog;
  AfterWriteSetup setup;
  setup.options = &options;
  setup.semaphores = config().semaphores;
  setup.exitBits = &exitCode;
  return afterLocalWrite(area, base, setup);
}
