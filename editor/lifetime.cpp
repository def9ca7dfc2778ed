#include "editor/lifetime.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "editor/areafilemode.h"
#include "editor/arealoop.h"
#include "editor/compose/search/searchrun.h"
#include "editor/config/areacomplete.h"
#include "editor/config/areafile.h"
#include "editor/config/arealist.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/config/areascan.h"
#include "editor/config/lastreadstate.h"
#include "editor/config/baseoptions.h"
#include "editor/config/charmaps.h"
#include "editor/config/fault.h"
#include "editor/config/reader.h"
#include "editor/config/arealist/scanbox.h"
#include "editor/config/semaphorepoll.h"
#include "editor/config/settings.h"
#include "editor/startup.h"
#include "editor/startwindow.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keyfile.h"
#include "editor/tui/language.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/program.h"
#include "editor/tui/screen.h"
#include "editor/tui/statusline.h"
#include "editor/tui/terminal.h"
#include "editor/tui/textformat.h"
#include "common/pathres.h"
#include "common/clock.h"

namespace {

// Language texts of the lifetime.
constexpr int kTextHudsonWarning = 3;
constexpr int kTextReadingConfig = 4;
constexpr int kTextNoTerminal = 8;
constexpr int kTextConfigRead = 75;
constexpr int kTextNoBindings = 176;
constexpr int kTextWritingAreafile = 261;

bool headless = true;
bool idleEnabled = false;
bool stateLoaded = false;  // the area list was completed: its state may be written
tui::CursorRecord savedCursor;
std::unique_ptr<tui::TStatusLine> statusLine;
SemaphorePoller semaphores;
AreaListWindow* areaWindow = nullptr;
bool areasChanged = false;

// Shows what a rescan changed, unless a dialog is open over the list (the
// list then catches up when it is drawn next).
void redrawAreaList() {
  areasChanged = true;
  if (areaWindow == nullptr || tui::keyBindings().dialogWaiting()) return;
  areaWindow->refresh();
  areaWindow->draw();
  areasChanged = false;
}

// Idle work while the editor waits for a key: the semaphore polling (once
// the load phase is over) and the clock. Returns how long it may sleep.
int idleWork() {
  if (idleEnabled) {
    const Config& cfg = config();
    if (cfg.semaphoreInterval > 0 && !cfg.semaphores.empty()) {
      ScanBox progress(setStatusText);
      if (semaphores.poll(static_cast<std::int64_t>(monoMillis() / 10), cfg.semaphoreInterval,
                          cfg.semaphores, areaList().areas, scanSetup(), progress))
        redrawAreaList();
    }
  }
  int wait = statusLine && idleEnabled ? statusLine->idle() : -1;
  if (idleEnabled && config().semaphoreInterval > 0) {
    const int poll = config().semaphoreInterval * 1000;
    wait = wait < 0 ? poll : std::min(wait, poll);
  }
  return wait;
}

// The Hudson message text file has grown past its warning size.
bool hudsonTooLarge(const Config& cfg) {
  if (cfg.hudsonDir.empty()) return false;
  const std::string path = resolvePath(joinPath(cfg.hudsonDir, "msgtxt.bbs"));
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > cfg.hudsonSizeLimit;
}

}  // namespace

bool haveTerminal() { return ::isatty(0) == 1 && ::isatty(1) == 1; }

void setStatusText(const std::string& t) {
  if (headless) {
    if (!t.empty()) std::fprintf(stderr, "%s\n", t.c_str());
    return;
  }
  if (statusLine) statusLine->setText(t);
}

namespace {

// Shows the faults of the key file one by one; true when bindings exist.
bool loadKeys() {
  const Config& cfg = config();
  tui::KeyBindings& keys = tui::keyBindings();
  keys.clear();
  const bool defaults = (cfg.displaySwitches & 0x01) != 0;
  const tui::KeyLoadResult r = tui::loadKeyBindings(keys, defaults, chooseMacroFile(), cfg.dataDir);
  for (const tui::KeyFileError& e : r.errors) showFault(tui::keyFileErrorText(text(e.text), r.path, e));
  if (r.empty) {
    showFault(formatText(text(kTextNoBindings), {r.path}));
    return false;
  }
  return true;
}

// The status line shows the program's banner and the clock as configured.
void applyStatusFlags(const Config& cfg) {
  if (!statusLine) return;
  statusLine->showName = cfg.statusLogo();
  statusLine->showClock = cfg.statusClock();
  statusLine->draw();
}

enum class LoadResult {
  Interface,   // go on with the top-level loop
  Done,        // -w, or no key bindings: end normally
  Unusable,    // the configuration cannot be used, or the areafile failed
};

// The load phase: configuration, key bindings, area list, palette and, with
// -w, the areafile.
LoadResult loadPhase() {
  std::unique_ptr<tui::TGroup> startWindow;
  if (!headless) startWindow = openStartWindow();
  setStatusText(text(kTextReadingConfig));

  readConfig(configPath);
  Config& cfg = config();
  applyStatusFlags(cfg);
  if (!loadKeys()) noInterface = true;
  loadCharMaps(cfg.dataDir);
  AreaList& list = areaList();
  if (!completeAreaList(list, cfg)) return LoadResult::Unusable;
  applyGroupBlocks(list.areas, cfg.groups);
  stateLoaded = true;
  baseOptionsChanged();
  savePalette();
  setStatusText(text(kTextConfigRead));

  LoadResult result = LoadResult::Done;
  if (writeAreafile) {
    setStatusText(text(kTextWritingAreafile));
    if (!saveAreafile()) result = LoadResult::Unusable;
  }
  if (noInterface) return result;
  setStatusText("");
  if (hudsonTooLarge(cfg)) tui::messageBox(text(kTextHudsonWarning));
  startWindow.reset();
  idleEnabled = true;
  return LoadResult::Interface;
}

// The scans the configuration asks for at start: counts, then personal mail.
void startUpScans(std::vector<AreaRecord>& areas) {
  const Config& cfg = config();
  const auto scan = [&](const TagSelection& sel, int mode) {
    const ScanPatterns patterns{sel.include, sel.exclude, sel.reinclude};
    const std::vector<std::size_t> which = selectAreas(areas, patterns);
    if (which.empty()) return;
    ScanBox progress(setStatusText);
    scanAreas(areas, which, mode, scanSetup(), progress);
  };
  scan(cfg.scanSelection, kScanCounts);
  scan(cfg.personalSelection, kScanPersonal);
}

// The top-level loop: the area list, and a visit for each area opened.
void topLevelLoop() {
  AreaList& list = areaList();
  const Config& cfg = config();
  AreaListSetup setup;
  setup.layout = cfg.areaListLayout;
  setup.options = cfg.areaListOptions;
  setup.mainList = true;
  AreaListWindow window(tui::TRect(0, 0, screenWidth - 1, screenHeight - 2), list.areas, setup);
  window.setStatusSink(setStatusText);
  areaWindow = &window;
  struct Forget {
    ~Forget() { areaWindow = nullptr; }
  } forget;
  window.draw();
  startUpScans(list.areas);
  window.refresh();
  for (;;) {
    if (areasChanged) window.refresh(), areasChanged = false;
    const std::int32_t command = window.run();
    if (command == CmdQuit) break;
    if (command != CmdShowReader && command != CmdShowList && command != CmdShowThreads) continue;
    std::size_t area = window.currentArea();
    list.current = static_cast<int>(area);
    const std::int32_t result = runAreaLoop(list.areas, area, command, baseOptions());
    list.current = static_cast<int>(area);
    if (result == CmdQuit) break;
    window.refresh();
    window.selectArea(area);
  }
}

// True when fd is a terminal (or was one before it hung up).
bool isCharDevice(int fd) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

// Prints the configuration faults shown in boxes during the run to standard
// error, one a line, so they can still be read and mended.
void printShownFaults() {
  // After a hang-up only a standard error that is not the lost terminal
  // (a log file, a pipe) gets them.
  if (tui::ttyLost() && isCharDevice(2)) return;
  for (const std::string& fault : shownFaults()) std::fprintf(stderr, "%s\n", fault.c_str());
  std::fflush(stderr);
}

// The shutdown, after the loop or right after the load phase.
int shutdown(int code) {
  const Config& cfg = config();
  statusLine.reset();
  if (!headless) tui::restoreCursor(savedCursor);
  if (stateLoaded && (cfg.areaListOptions & arealistopt::kKeepLastread))
    writeLastreadStateFile(cfg.dataDir, areaList().areas);
  releaseMessageSearch();
  if (!headless) {
    tui::screenEnd();
    tui::ttyRestore();
  }
  printShownFaults();
  // Standard output is the terminal: after a hang-up it is gone.
  if (!tui::ttyLost()) {
    std::printf("\n%s\n", kBannerText);
    std::fflush(stdout);
  }
  return code;
}

}  // namespace

int runEditor() {
  headless = !haveTerminal();
  if (headless) {
    // Scripts and cron: only the areafile can be written without a terminal.
    if (noInterface) {
      if (const std::string note = prepareFirstConfig(); !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
        return 1;
      }
      return runAreafileMode();
    }
    std::fputs(text(kTextNoTerminal).c_str(), stderr);
    return 1;
  }
  if (!headless) {
    std::int32_t w = 0, h = 0;
    std::string error;
    if (!tui::decideScreenSize(1, screenWidthGiven ? screenWidth : 0, screenHeightGiven ? screenHeight : 0,
                               w, h, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    tui::screenInit(w, h);
    if (!tui::ttyEnter(0, 1)) {
      std::fputs(text(kTextNoTerminal).c_str(), stderr);
      return 1;
    }
    tui::keyboardInit();
    tui::saveCursor(savedCursor);
    tui::setCursorShape(tui::kCursorHidden);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    statusLine = std::make_unique<tui::TStatusLine>(true, true);
    statusLine->setText("");
    statusLine->idle();
  }
  tui::KeyBindings& keys = tui::keyBindings();
  keys.setIdleWork(idleWork);
  keys.setHangupHandler([] {
    tui::ttyHangup();
    throw TerminalGone{};
  });

  int code = exitCode;
  try {
    // A first start without any configuration: one box that says which file
    // to edit (kept for standard error), instead of a box for every setting
    // an absent file lacks.
    if (const std::string note = prepareFirstConfig(); !note.empty()) {
      showFault(note);
      return shutdown(1);
    }
    switch (loadPhase()) {
      case LoadResult::Interface:
        // Help lives with the editor's other files; the pristine copy
        // stands in when the data directory lacks one.
        tui::setHelpDirectories({config().dataDir, pristineDir});
        topLevelLoop();
        code = exitCode;
        break;
      case LoadResult::Done: code = exitCode; break;
      case LoadResult::Unusable: code = 1; break;
    }
  } catch (const TerminalGone&) {
    code = exitCode;
  }
  return shutdown(code);
}
