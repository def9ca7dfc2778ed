// The nodelist lookup: a window over the configured nodelist, positioned at
// the name or address typed so far, in which the user moves through the
// entries in order and picks one.
//
// Callers (the reader's and the editor's sender and recipient information,
// the header form's lookup, the CC lines) call nodelistLookup(); the list
// model below is the window's logic without the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/addrmisc.h"
#include "editor/nodelist/entry.h"
#include "editor/tui/frame.h"

struct Config;

namespace nodelist {

// Longest search text.
inline constexpr std::size_t kSearchMax = 78;

// What a lookup hands back: the person and the system's address.
struct LookupChoice {
  std::string name;
  aka address{};
};

// Opens the nodelist the configuration names; none when its kind has no
// nodelist window, when none is configured or when its files are unusable.
std::unique_ptr<NodelistBackend> openConfiguredNodelist(const Config& c);

// Opens the configured nodelist, runs the lookup window started with
// startText and closes it all again. Shows language text 173 and gives
// none when there is no usable nodelist; none also on Escape.
std::optional<LookupChoice> nodelistLookup(std::string_view startText);

// The entries shown, the cursor and the search text of a lookup window of
// a given number of rows.
class LookupList {
 public:
  LookupList(NodelistBackend& backend, int rows);

  // Takes the search text (cut to kSearchMax) and positions on it: by
  // address when it is a valid address, else by name. The found entry
  // comes near the middle, with up to half a window of entries above it.
  void setText(std::string_view text);
  // Takes a new number of rows, the cursor's entry kept near the middle.
  void setRows(int rows);
  // Up, Down, PgUp, PgDn, Home, End, Ctrl-PgUp, Ctrl-PgDn, Backspace and
  // printable characters; false for any other key.
  bool key(std::uint16_t code);

  const std::vector<NodeEntry>& entries() const { return entries_; }
  int cursor() const { return cursor_; }
  int rows() const { return rows_; }
  const std::string& text() const { return text_; }
  bool byAddress() const { return byAddress_; }
  // The entry under the cursor; none for an empty list.
  const NodeEntry* current() const;

 private:
  void reposition();
  // Shows found with up to half a window above it.
  void showAround(const NodePos& found);
  // Shows p in the first row / in the last row, the cursor on it.
  void showFrom(const NodePos& p);
  void showUpTo(const NodePos& p);
  // Fills the rows below the last one, then above the first one, as far as
  // the list goes.
  void fill();
  void down();
  void up();
  void push_front(const NodePos& p);
  void push_back(const NodePos& p);

  NodelistBackend& backend_;
  int rows_;
  std::string text_;
  bool byAddress_ = false;
  std::vector<NodePos> positions_;
  std::vector<NodeEntry> entries_;
  int cursor_ = 0;
};

// The row texts of an entry: " %-25.25s %-24.24s %-24.24s " (name, address,
// location) when its line was read, else " %-45.45s %-30.30s " (name,
// address).
std::string rowText(const NodeEntry& e);

// The lookup window: a frame of the screen's width less one (at most 79
// columns) and height less two, the search text in its first row, the entries below a separator, the
// details of the cursor entry in its borders.
class LookupWindow : public tui::TFrame {
 public:
  explicit LookupWindow(NodelistBackend& backend);
  void draw() override;
  // Takes the new screen size: the frame's size and the rows follow it, the
  // cursor's entry and the search text stay.
  void relayout() override;
  // Runs the window; the chosen entry, or none on Escape.
  std::optional<LookupChoice> run(std::string_view startText);
  LookupList& list() { return list_; }

 private:
  LookupList list_;
};

}  // namespace nodelist
