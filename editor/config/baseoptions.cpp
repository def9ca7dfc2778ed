/*
 * Copies the configuration's message-base settings into a MsgBaseOptions and keeps one lazily
 * built copy. baseOptions builds it from config() on first use, and baseOptionsChanged drops it so
 * the next call rebuilds from the current configuration.
 */
#include "editor/config/baseoptions.h"

#include <optional>

MsgBaseOptions msgBaseOptionsFrom(const Config& cfg) {
  MsgBaseOptions opt;
  for (const TextPair& p : cfg.pathSubstitutions) opt.pathSubstitutions.emplace_back(p.from, p.to);
  opt.fidoLastreadName = cfg.fidoLastreadFile;
  opt.fidoUser = static_cast<std::uint32_t>(cfg.fidoUserNumber);
  opt.hudsonSysDir = cfg.hudsonLastreadDir;
  opt.hudsonUser = static_cast<std::uint32_t>(cfg.hudsonUserNumber);
  opt.squishUser = static_cast<std::uint32_t>(cfg.squishUserNumber);
  for (const AreaIdentity& id : cfg.identities) opt.identities.push_back({id.name, id.addr});
  opt.notify.hudsonSysDir = cfg.hudsonDir;
  // Without an announce directory, JAM notifications use the Hudson directory.
  opt.notify.jamNotifyDir = cfg.announceDir.empty() ? cfg.hudsonDir : cfg.announceDir;
  return opt;
}

namespace {
std::optional<MsgBaseOptions>& cached() {
  static std::optional<MsgBaseOptions> options;
  return options;
}
}  // namespace

const MsgBaseOptions& baseOptions() {
  // The returned reference points into the cached optional, so it should not be held across
  // baseOptionsChanged, which resets that object.
  if (!cached()) cached() = msgBaseOptionsFrom(config());
  return *cached();
}

void baseOptionsChanged() { cached().reset(); }
