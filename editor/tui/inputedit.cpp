/*
 * Implements the editing operations on the text, the scroll offset first_, the cursor column and
 * the selection described in inputedit.h. Moving right goes through advance, and moving left
 * decrements the cursor before first_. This keeps the edit position first_ + cursor_ between 0 and
 * the text length. The editing keys drop the selection first, except type, which replaces it.
 */
#include "editor/tui/inputedit.h"

#include <algorithm>

namespace tui {

InputEdit::InputEdit(std::int32_t maxLength, std::int32_t width)
    : maxLength_(std::max<std::int32_t>(maxLength, 0)), width_(width) {}

void InputEdit::setText(std::string_view text) {
  // Everything after a NUL is cut before the length limit is applied.
  text = text.substr(0, text.find('\0'));
  text_.assign(text.substr(0, static_cast<std::size_t>(maxLength_)));
  first_ = cursor_ = 0;
  dropSelection();
}

void InputEdit::selectAll() {
  const auto len = static_cast<std::int32_t>(text_.size());
  selStart_ = 0;
  selEnd_ = len;
  showEnd();
}

// The cursor steps right, or the text scrolls when the cursor has reached
// the last column it may use.
void InputEdit::advance() {
  // With width 10 the cursor climbs to column 8, and the next step raises first_ instead.
  if (cursor_ < width_ - 2)
    ++cursor_;
  else
    ++first_;
}

bool InputEdit::type(std::uint8_t c) {
  if (hasSelection()) {
    text_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    // After the selection is erased, the edit position becomes its start, shown at column 0.
    first_ = selStart_;
    cursor_ = 0;
  }
  dropSelection();
  const std::int32_t p = position();
  if (p >= maxLength_) return false;
  const auto at = static_cast<std::size_t>(p);
  if (overwrite_ && at < text_.size()) {
    text_[at] = static_cast<char>(c);
  } else {
    text_.insert(at, 1, static_cast<char>(c));
    // Inserting into a full text pushes its last character out: with maximum 3 and "abc", typing x
    // at position 0 gives "xab".
    if (text_.size() > static_cast<std::size_t>(maxLength_)) text_.resize(static_cast<std::size_t>(maxLength_));
  }
  advance();
  return true;
}

void InputEdit::backspace() {
  dropSelection();
  if (cursor_ > 0)
    --cursor_;
  else if (first_ > 0)
    --first_;
  else
    return;
  // The position is stepped back first, and then the character now at it is erased.
  text_.erase(static_cast<std::size_t>(position()), 1);
}

void InputEdit::del() {
  dropSelection();
  if (static_cast<std::size_t>(position()) < text_.size()) text_.erase(static_cast<std::size_t>(position()), 1);
}

void InputEdit::home() {
  dropSelection();
  first_ = cursor_ = 0;
}

void InputEdit::end() {
  dropSelection();
  showEnd();
}

void InputEdit::showEnd() {
  const auto len = static_cast<std::int32_t>(text_.size());
  // A text shorter than the window keeps first at 0: a length of 5 in width 10 puts the cursor at
  // column 5.
  first_ = std::max<std::int32_t>(len + 1 - width_, 0);
  cursor_ = len - first_;
}

void InputEdit::left() {
  dropSelection();
  if (cursor_ > 0)
    --cursor_;
  else if (first_ > 0)
    --first_;
}

// Only inside the text: the edit position never passes its end, so typing
// can never leave a gap.
void InputEdit::right() {
  dropSelection();
  if (static_cast<std::size_t>(position()) >= text_.size()) return;
  advance();
}

}  // namespace tui
