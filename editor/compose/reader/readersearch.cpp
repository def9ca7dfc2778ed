// The reader's side of the message search: the search command, and the next
// and previous commands while a search that showed a message goes on.
#include "editor/compose/afterwrite.h"
#include "editor/compose/reader/reader.h"
#include "editor/compose/reader/readercmds.h"
#include "editor/compose/search/searchwin.h"
#include "editor/config/charmaps.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"

bool MessageReader::searchCommand(std::uint16_t code) {
  using namespace readercmd;
  const bool continuing = searchMode_ && (code == kNextMessage || code == kPrevMessage);
  if (code != kSearch && !continuing) return false;
  if (code == kSearch) {
    if (nav_.current() == nullptr) return false;
    nav_.area().bookmark = nav_.current()->number;
  }
  SearchHost host;
  host.areas = &nav_.areas();
  host.options = &nav_.options();
  host.areaIndex = [this] { return nav_.areaIndex(); };
  host.base = [this]() -> MsgBase& { return nav_.base(); };
  host.switchArea = [this](std::size_t index) {
    if (const int error = nav_.switchArea(index); error != 0) {
      tui::messageBox(baseErrorMessage(nav_.areas()[index].tag, error));
      return false;
    }
    listArea_ = nav_.areaIndex();
    return true;
  };
  host.status = status_;
  host.searchMode = searchMode_;
  host.searchText = search_;
  host.translate = [](MsgRecord& rec) { translateMsg(rec, MapDirection::kRead); };
  host.afterWrite = [](const AreaRecord& area, MsgBase& written) { afterLocalWrite(area, written); };
  if (code == kSearch)
    readerSearch(messageSearch(), host);
  else
    continueSearch(messageSearch(), host, code == kPrevMessage);
  searchMode_ = host.searchMode;
  if (searchMode_) search_ = host.searchText;
  // Whatever the search did (another area, messages gone), the reader
  // shows the area's current message again.
  load(nav_.area().lastread, searchMode_);
  showAreaStatus();
  return true;
}
