#include "editor/startwindow.h"

#include "editor/tui/program.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"

// The window's palette entries: fill, frame, frame style, then the logo,
// the banner and the credits.
namespace {
constexpr std::uint32_t kFill = 61, kFrame = 62, kStyle = 63;
constexpr std::uint32_t kLogoColour = 65, kBannerColour = 66, kCreditColour = 67;
}  // namespace

const std::vector<std::string>& startLogo() {
  // K O R V A N E in double-line box characters, 43 columns.
  static const std::vector<std::string> logo = {
      "\xBA  \xC9\xBC \xC9\xCD\xCD\xCD\xBB \xC9\xCD\xCD\xCD\xBB \xBA     \xBA \xC9\xCD\xCD\xCD\xBB \xC9\xBB  \xBA \xC9\xCD\xCD\xCD\xCD",
      "\xBA \xC9\xBC  \xBA   \xBA \xBA   \xBA \xC8\xBB   \xC9\xBC \xBA   \xBA \xBA\xC8\xBB \xBA \xBA    ",
      "\xCC\xCD\xB9   \xBA   \xBA \xCC\xCD\xCB\xCD\xBC  \xC8\xBB \xC9\xBC  \xCC\xCD\xCD\xCD\xB9 \xBA \xC8\xBB\xBA \xCC\xCD\xCD\xCD ",
      "\xBA \xC8\xBB  \xBA   \xBA \xBA \xC8\xBB    \xC8\xBB\xC9\xBC  \xBA   \xBA \xBA  \xC8\xB9 \xBA    ",
      "\xBA  \xC8\xBB \xC8\xCD\xCD\xCD\xBC \xBA  \xC8\xBB    \xC8\xBC   \xBA   \xBA \xBA   \xBA \xC8\xCD\xCD\xCD\xCD",
  };
  return logo;
}

std::string startCredits() {
  return "\x03" "Korvane\n"
         "\x03" "FidoNet mail reader\n"
         "\x03" "and editor\n"
         "\x03" "for the Linux terminal";
}

namespace {

// Over the whole screen but its last row; at another screen size the
// credits and the line under them stretch to the new right edge.
class StartWindow : public tui::TGroup {
 public:
  StartWindow()
      : TGroup(tui::TRect(0, 0, screenWidth - 1, screenHeight - 2), 4, kFill, kFrame, kStyle) {
    using tui::TRect;
    std::string logo;
    for (const std::string& line : startLogo()) logo += "\x03" + line + "\n";
    add<tui::TStaticText>(TRect(3, 1, 50, 6), logo, kLogoColour);
    add<tui::TStaticText>(TRect(4, 6, 46, 6), std::string("\x03") + kBannerText, kBannerColour);
    credits_ = add<tui::TStaticText>(TRect(54, 2, screenWidth - 3, 6), startCredits(), kCreditColour);
    line_ = add<tui::TSeparator>(TRect(0, 7, screenWidth - 1, 7));
    add<tui::TSeparator>(TRect(52, 0, 52, 7));
  }

  void relayout() override {
    assign(0, 0, screenWidth - 1, screenHeight - 2);
    place(0);
    credits_->assign(54, 2, screenWidth - 3, 6);
    line_->assign(0, 7, screenWidth - 1, 7);
    draw();
  }

 private:
  tui::TStaticText* credits_ = nullptr;
  tui::TSeparator* line_ = nullptr;
};

}  // namespace

std::unique_ptr<tui::TGroup> openStartWindow() {
  auto window = std::make_unique<StartWindow>();
  window->draw();
  return window;
}
