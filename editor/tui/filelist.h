// A list of the files of one directory: directories first (Enter goes into
// them, "..\\" goes up), type-ahead search by name, and Alt-C or Ctrl-C to
// type another path. Enter on a file gives CmdFileChosen with the file's
// full path as infoText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/filedir.h"
#include "editor/tui/listviewer.h"

namespace tui {

// Language texts of the file list.
constexpr int kTextFileListPath = 331;   // title of the path input box
constexpr int kTextNoSuchDirectory = 337;

class TFileList : public TListViewer {
 public:
  // path names a directory and a file pattern ("/mail/in/*.pkt"), or just a
  // directory; the list is read at once.
  TFileList(const TRect& r, std::string_view path, TScrollBar* bar);

  void handleEvent(TEvent& event) override;
  std::int32_t itemCount() const override { return static_cast<std::int32_t>(entries.size()); }
  void drawItem(std::int32_t index, std::uint8_t attr) override;
  // The path, or the type-ahead text while there is one.
  void drawTitle() override;

  // Takes a new path (relative to the current directory); a directory that
  // does not exist is reported with language text 337 and taken all the
  // same (the list is then empty).
  void setPath(std::string_view text);
  // Reads the entries of the directory; the focus goes to the first one.
  void readDirectory();

  std::string path;       // directory and pattern
  std::string directory;  // absolute
  std::string pattern;
  std::string typeAhead;
  std::vector<FileEntry> entries;
  std::string chosen;     // full path of the file last chosen with Enter

 private:
  void enterOrChoose(TEvent& event);
  void typeAheadChar(std::uint8_t c);
  void askPath();
};

}  // namespace tui
