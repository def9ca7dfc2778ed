/*
 * Prepares the inputs for createMsgBase from an area record and the configuration's base options.
 * The area path goes through the substitution pairs, and the format-specific fields (lastread
 * name, board, user number, JAM user key) are filled. Any base that is built gets its area pointer
 * and kind set. notifyNewMail describes a just-written message to the notify layer, using the same
 * translated Hudson directory.
 */
#include "editor/msgbase/factory/openbase.h"

#include "editor/msgbase/create.h"
#include "editor/msgbase/textutil.h"

std::string translatePath(std::string path, const MsgBaseOptions& opt) {
  // Pairs are applied one after another, each over the result of the one before. An empty search
  // text is skipped, since it would match at every position.
  for (const auto& [from, to] : opt.pathSubstitutions) {
    if (from.empty()) continue;
    std::string out;
    std::size_t i = 0;
    for (;;) {
      // The hit is relative to i. Text before the hit is copied and the replacement is appended,
      // then the search goes on after the match in the source, so replacement text is never
      // searched again. Example: ("d:", "/mnt/d") turns "D:/echo" into "/mnt/d/echo".
      const std::size_t hit = kit::ifind(std::string_view(path).substr(i), from);
      if (hit == std::string_view::npos) break;
      out.append(path, i, hit);
      out += to;
      i += hit + from.size();
    }
    out.append(path, i, std::string::npos);
    path = std::move(out);
  }
  return path;
}

std::uint32_t jamUserKey(const AreaRecord& area, const MsgBaseOptions& opt) {
  const std::string* name = nullptr;
  // The name is chosen in this order: the settings block's non-empty identity, then the first
  // identity whose address matches the area's, then the first identity. With no identities at all
  // the empty name is hashed.
  if (area.settings && area.settings->hasIdentity && !area.settings->identity.name.empty())
    name = &area.settings->identity.name;
  for (const auto& id : opt.identities) {
    if (name) break;
    if (addrcomp(id.addr, area.addr)) name = &id.name;
  }
  if (!name && !opt.identities.empty()) name = &opt.identities.front().name;
  std::string lower = name ? *name : std::string();
  for (char& c : lower) c = kit::lower(c);
  return kit::crc32(0xFFFFFFFFu, lower);
}

std::unique_ptr<MsgBase> openMsgBase(const AreaRecord& area, const MsgBaseOptions& opt) {
  MsgBaseParams p;
  p.format = area.format();
  p.path = translatePath(area.path, opt);
  switch (p.format) {
    case baseformat::kFido:
      p.lastreadName = opt.fidoLastreadName;
      p.user = opt.fidoUser;
      break;
    case baseformat::kHudson:
      // Only the low byte of the board number is passed to the Hudson base.
      p.board = area.board & 0xFF;
      p.hudsonSysDir = opt.hudsonSysDir.empty() ? p.path : translatePath(opt.hudsonSysDir, opt);
      p.user = opt.hudsonUser;
      break;
    case baseformat::kJam:
      p.jamUserKey = jamUserKey(area, opt);
      break;
    case baseformat::kSquish:
      p.user = opt.squishUser;
      break;
    default:
      return nullptr;
  }
  std::unique_ptr<MsgBase> base = createMsgBase(p);
  if (!base) return nullptr;
  // The base keeps only a pointer, so the area record must outlive it.
  base->area = &area;
  base->setAreaKind(area.kind());
  return base;
}

bool notifyNewMail(const AreaRecord& area, const MsgBase& base, const MsgBaseOptions& opt) {
  NewMail m;
  m.format = area.format();
  m.kind = area.kind();
  m.tag = area.tag;
  m.basePath = base.path;
  m.number = base.record.number;
  m.hudsonRecord = base.record.toKey;
  NotifySettings where = opt.notify;
  where.hudsonSysDir = opt.hudsonSysDir.empty() ? std::string() : translatePath(opt.hudsonSysDir, opt);
  return notifyNewMail(m, where);
}
