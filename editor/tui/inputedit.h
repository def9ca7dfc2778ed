// The editing state of an input line, apart from drawing and events.
//
// The text is at most maximum length characters. `first` is the index of the
// first character shown and `cursor` the cursor column relative to it, so the
// edit position is first + cursor; it never lies beyond the end of the text.
// A selection is the range [selection start, selection end); both 0 means
// none. The visible window is `width` columns: width - 1 characters of text
// (the last column is kept for the history mark), and the cursor moves right
// only up to column width - 2 before the text scrolls instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

class InputEdit {
 public:
  InputEdit(std::int32_t maxLength, std::int32_t width);

  const std::string& text() const { return text_; }
  std::int32_t first() const { return first_; }
  std::int32_t cursor() const { return cursor_; }
  std::int32_t selectionStart() const { return selStart_; }
  std::int32_t selectionEnd() const { return selEnd_; }
  bool hasSelection() const { return selStart_ < selEnd_; }
  std::int32_t maxLength() const { return maxLength_; }
  std::int32_t width() const { return width_; }
  bool overwrite() const { return overwrite_; }
  // The edit position: first + cursor.
  std::int32_t position() const { return first_ + cursor_; }

  // Replaces the text by at most maximum length characters of text (up to a
  // NUL byte); first, cursor and selection go to 0.
  void setText(std::string_view text);
  // Selects the whole text and shows its end (what gaining the focus does).
  void selectAll();
  // Forgets the selection.
  void dropSelection() { selStart_ = selEnd_ = 0; }

  // Types c at the edit position: a selection is replaced; beyond the
  // maximum length nothing happens. False when the character was ignored.
  bool type(std::uint8_t c);
  // Removes the character before the edit position.
  void backspace();
  // Removes the character at the edit position.
  void del();
  void home();
  void end();
  void left();
  void right();
  // Switches between insert and overwrite mode.
  void toggleOverwrite() { overwrite_ = !overwrite_; }
  void setOverwrite(bool on) { overwrite_ = on; }

 private:
  void advance();
  void showEnd();

  std::string text_;
  std::int32_t first_ = 0;
  std::int32_t cursor_ = 0;
  std::int32_t selStart_ = 0;
  std::int32_t selEnd_ = 0;
  std::int32_t maxLength_;
  std::int32_t width_;
  bool overwrite_ = false;
};

}  // namespace tui
