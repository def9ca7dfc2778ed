#include "editor/compose/reflow.h"

#include <string>

#include "editor/compose/displayline.h"
#include "editor/compose/quote.h"

std::int32_t quotePrefixLength(const LINE& line) {
  return line.quote != 0 ? quotePrefix(line.text).length : 0;
}

namespace {

// Appends part to the line, with a blank between unless the line ends with one.
void appendWithBlank(std::string& text, std::string_view part) {
  if (!text.empty() && text.back() != ' ') text.push_back(' ');
  text.append(part);
}

// Step for a line of w characters or more: false when the wrap rule finds no
// cut (the line ends at w - 1 with a line end or a blank).
bool pushOverflow(LINE* cur, std::int32_t w) {
  const std::size_t cut = wrapCut(cur->text, w);
  if (cut == 0) return false;
  std::string overflow = cur->text.substr(cut);
  LINE* next = cur->next;
  if (next != nullptr && !hasHardEnd(cur->text) && next->quote == cur->quote) {
    next->text.insert(static_cast<std::size_t>(quotePrefixLength(*next)), overflow);
  } else {
    // The prefix goes along only while it leaves the new line room to
    // take text: a cut lies behind w / 2 (or at w - 1), so a longer prefix
    // would be cut off and added again for ever.
    const std::int32_t prefix = quotePrefixLength(*cur);
    if (cur->quote != 0 && prefix < w / 2) overflow.insert(0, cur->text, 0, static_cast<std::size_t>(prefix));
    LINE* made = cur->insert(std::move(overflow));
    made->quote = cur->quote;
    made->block = cur->block;
  }
  cur->text.resize(cut);
  return true;
}

enum class Pull { kNone, kJoined, kMoved };

// Step for a soft-ended line shorter than w: takes text up from the next line.
Pull pullUp(LINE* cur, std::int32_t w) {
  LINE* next = cur->next;
  if (next == nullptr || next->text.empty() || hasHardEnd(cur->text)) return Pull::kNone;
  const std::size_t prefix = static_cast<std::size_t>(quotePrefixLength(*next));
  // The next line's prefix is dropped on joining only as a repeat of this
  // line's own; text that merely looks like a prefix (a long prefix is not
  // carried along by the wrap) or another quote is text, and stays apart.
  if (prefix > 0 && (static_cast<std::size_t>(quotePrefixLength(*cur)) != prefix ||
                     cur->text.compare(0, prefix, next->text, 0, prefix) != 0))
    return Pull::kNone;
  const std::string_view s = std::string_view(next->text).substr(prefix);
  const std::size_t b = cur->text.size();
  const std::size_t room = static_cast<std::size_t>(w) - b;
  if (s.size() < room) {
    appendWithBlank(cur->text, s);
    next->remove();
    return Pull::kJoined;
  }
  // Words moved up must fit behind the separating blank too, so that a
  // pull never leaves the line at the width.
  const bool blank = b == 0 || cur->text.back() == ' ';
  if (room <= (blank ? 0u : 1u)) return Pull::kNone;
  const std::size_t k = room - (blank ? 1 : 2);
  std::size_t end;
  if (s[k] == ' ') {
    std::size_t j = k;
    while (j < s.size() && s[j] == ' ') ++j;
    end = (j >= s.size() || s[j] == '\n' || s[j] == '\r') ? k : j;
  } else {
    std::size_t i = k;
    while (i > 0 && s[i - 1] != ' ') --i;
    if (i == 0) return Pull::kNone;
    end = i;
  }
  if (end == 0) return Pull::kNone;
  appendWithBlank(cur->text, s.substr(0, end));
  next->text.erase(prefix, end);
  return Pull::kMoved;
}

}  // namespace

bool reflowParagraph(LINE* line, std::int32_t w) {
  if (w < 2) w = 2;
  bool changed = false;
  LINE* cur = line;
  while (cur != nullptr) {
    if (cur->text.size() >= static_cast<std::size_t>(w)) {
      if (!pushOverflow(cur, w)) break;
      changed = true;
      cur = cur->next;
      continue;
    }
    const Pull pulled = pullUp(cur, w);
    if (pulled == Pull::kNone) break;
    changed = true;
    // A line that took a whole line may take more, or now be too long.
    if (pulled == Pull::kMoved) cur = cur->next;
  }
  return changed;
}
