/*
 * Turns "KIND:WHERE" into MsgBaseParams. parseBaseSpec splits at the first colon, looks up the
 * kind by exact, case-sensitive name in kKinds, and hands the text after the colon to that entry's
 * parser. Each parser sets the format, then stores the path through needPath, which refuses an
 * empty WHERE. The Hudson parser first takes a board number from after the last colon. Every
 * function returns nullopt on success or an error text.
 */
#include "tools/kvmsg/basespec.h"

#include <cstdlib>

namespace {

std::optional<std::string> needPath(std::string_view where, MsgBaseParams& p) {
  if (where.empty()) return "missing path";
  p.path = std::string(where);
  return std::nullopt;
}

std::optional<std::string> parseMsg(std::string_view where, MsgBaseParams& p) {
  p.format = baseformat::kFido;
  return needPath(where, p);
}

std::optional<std::string> parseJam(std::string_view where, MsgBaseParams& p) {
  p.format = baseformat::kJam;
  return needPath(where, p);
}

std::optional<std::string> parseSquish(std::string_view where, MsgBaseParams& p) {
  p.format = baseformat::kSquish;
  return needPath(where, p);
}

// DIR:BOARD; the board is the text after the last colon, 1-200.
std::optional<std::string> parseHudson(std::string_view where, MsgBaseParams& p) {
  p.format = baseformat::kHudson;
  // rfind, not find, so a DIR that holds a colon stays whole: for "C:\BBS:12" the board is "12"
  // and the path is "C:\BBS".
  const std::size_t colon = where.rfind(':');
  if (colon == std::string_view::npos) return "expected hudson:DIR:BOARD";
  const std::string_view board = where.substr(colon + 1);
  // At most three digits keeps atoi far from overflow; "0" and "201" pass here and are refused by
  // the range check below.
  if (board.empty() || board.size() > 3 || board.find_first_not_of("0123456789") != std::string_view::npos)
    return "board must be a number from 1 to 200";
  const int b = std::atoi(std::string(board).c_str());
  if (b < 1 || b > 200) return "board must be a number from 1 to 200";
  p.board = b;
  if (auto e = needPath(where.substr(0, colon), p)) return e;
  // The system directory is set only after needPath has accepted the path.
  p.hudsonSysDir = p.path;
  return std::nullopt;
}

constexpr BaseKind kKinds[] = {
    {"msg", "msg:DIR", parseMsg},
    {"jam", "jam:PATH", parseJam},
    {"squish", "squish:PATH", parseSquish},
    {"hudson", "hudson:DIR:BOARD", parseHudson},
};

}  // namespace

const BaseKind* baseKinds(std::size_t& count) {
  count = std::size(kKinds);
  return kKinds;
}

std::optional<std::string> parseBaseSpec(std::string_view spec, MsgBaseParams& p) {
  const std::size_t colon = spec.find(':');
  if (colon == std::string_view::npos) return "a base is named KIND:WHERE (msg:DIR, jam:PATH, ...)";
  const std::string_view kind = spec.substr(0, colon);
  // With no match here, "MSG:x" is unknown because "MSG" differs from "msg".
  for (const BaseKind& k : kKinds)
    if (kind == k.name) return k.parse(spec.substr(colon + 1), p);
  return "unknown base kind '" + std::string(kind) + "'";
}
