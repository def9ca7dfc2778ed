// A one-line text field with selection, insert and overwrite modes,
// horizontal scrolling, a character filter and an optional history that
// Down opens as a drop-down list.
//
// Gaining the focus selects the whole text, and typing then replaces it.
// Enter moves to the next field (it becomes Tab) unless enterAccepts is set,
// when it gives CmdOk; either way a non-empty text that the history lacks is
// added to it first (unless noHistoryEntry). Up is left to the dialog.
//
// Dialog data: a field of maximum length bytes holding the text, padded with
// 0 bytes when shorter (a text of the full length has no terminator there).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/tlist.h"
#include "editor/tui/inputedit.h"
#include "editor/tui/view.h"

namespace tui {

// Rows of entries in the history drop-down.
constexpr std::int32_t kHistoryRows = 5;

class TInputLine : public TView {
 public:
  // history is not owned and may be none.
  TInputLine(const TRect& r, std::int32_t maxLength, TSTRLIST* history = nullptr);

  void draw() override;
  // Selects the whole text.
  void gotFocus() override;
  void handleEvent(TEvent& event) override;
  void getData(std::span<std::uint8_t> dest) override;
  void setData(std::span<const std::uint8_t> src) override;
  std::int32_t dataSize() const override { return edit.maxLength(); }

  const std::string& text() const { return edit.text(); }
  // Replaces the text (at most maximum length characters).
  void setText(std::string_view text) { edit.setText(text); }

  // Runs the history drop-down below the line (keys read unmapped); Enter
  // takes the focused entry into the line. Nothing without history entries.
  void historyDropDown();

  InputEdit edit;
  bool enterAccepts = false;
  TSTRLIST* history;
  std::int32_t historyTop = 0;
  std::int32_t historyFocus = 0;
  bool noHistoryEntry = false;
  // Decides which typed characters are taken (default: code 32 or higher).
  std::function<bool(std::uint8_t)> filter;

 private:
  bool hasHistory() const { return history != nullptr && history->count() > 0; }
  void addToHistory();
  void drawDropDown();
};

}  // namespace tui
