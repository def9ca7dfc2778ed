#include "editor/msgbase/list/replytext.h"

namespace {
std::string number(std::int32_t pos) { return std::to_string(static_cast<std::uint32_t>(pos)); }
}  // namespace

std::string replyText(const MsgRecord& rec, const NumberToPos& toPos) {
  std::string text;
  // A parent that is not in the area (deleted, or never tossed here) has
  // no position to show.
  if (const std::int32_t parent = rec.replyTo != 0 ? toPos(rec.replyTo) : 0; parent != 0)
    text = "-" + number(parent) + " ";
  // nextReplyIndex counts replyTo as entry 0, so entry k is replies[k - 1].
  const int sibling = rec.nextReplyIndex;
  const int hasSibling = sibling >= 1 && sibling <= MsgRecord::kMaxReplies;
  const int end = hasSibling ? sibling - 1 : MsgRecord::kMaxReplies;
  bool first = true;
  for (int i = 0; i < end && rec.replies[i] != 0; ++i) {
    const std::string piece = (first ? "+" : "") + number(toPos(rec.replies[i])) + " ";
    if (text.size() + piece.size() > kReplyTextLimit) break;
    text += piece;
    first = false;
  }
  if (hasSibling && rec.replies[sibling - 1] != 0) {
    const std::string piece = "*" + number(toPos(rec.replies[sibling - 1])) + " ";
    if (text.size() + piece.size() <= kReplyTextLimit + 1) text += piece;
  }
  return text;
}

std::string replyText(const MsgRecord& rec, MsgBase& base) {
  return replyText(rec, [&base](std::uint32_t n) { return base.numberToPos(n); });
}
