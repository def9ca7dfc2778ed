// A framed window area that saves the screen under it and gives it back.
//
// Windows are stacked only by saving: a frame copies the cells under its
// rectangle when it is made and writes them back when it is destroyed, so
// closing a window never redraws the ones below.
//
// When the screen changes size, a frame about centred is centred again,
// any other stays where it is, moved in where it would run off the screen
// (and clipped when it cannot fit); it saves what now lies
// under it and draws itself. A window that fills the screen, or one whose
// contents are drawn outside draw(), overrides relayout() (see
// docs/resize.md).
#pragma once

#include <cstdint>
#include <vector>

#include "editor/tui/drawbuffer.h"
#include "editor/tui/resize.h"
#include "editor/tui/screen.h"

namespace tui {

// Creation flags of a frame.
enum : std::uint32_t { kCentreX = 0x01, kCentreY = 0x02 };

class TFrame : public TDrawBuffer, public Resizable {
 public:
  // Frame in palette entry 1 for border and inside, double style.
  TFrame(const TRect& r, std::uint32_t flags = 0);
  // Frame with palette codes for the inside, the border and the border style
  // (the style entry holds 0 none, 1 single, 2 double).
  TFrame(const TRect& r, std::uint32_t flags, std::uint32_t fillCode, std::uint32_t frameCode,
         std::uint32_t styleCode);
  // Writes the saved screen back.
  ~TFrame() override;
  TFrame(const TFrame&) = delete;
  TFrame& operator=(const TFrame&) = delete;

  // Draws the inside and the border; nothing at all with style 0.
  virtual void draw();
  // Draws a separator (one column or one row, screen coordinates) in the
  // border's colour, joined to the border where it touches it.
  virtual void drawSeparator(const TRect& r);
  // Places the frame again (keepPlace of resize.h), saves the screen under
  // it and draws it (the windows beneath have drawn themselves already).
  void relayout() override;

  std::uint8_t frameAttr = 0;
  std::int32_t frameStyle = 2;
  std::uint8_t fillAttr = 0;

 protected:
  // Centres the frame by flags (kCentreX, kCentreY) and saves what is under it.
  void place(std::uint32_t flags);
  // Moves the frame for the new screen size by keepPlace and saves what
  // lies under it there.
  void reposition();
  std::uint32_t flags_ = 0;  // the flags it was made with
  std::int32_t placedWidth_ = 0;  // the screen's size when it was placed
  std::int32_t placedHeight_ = 0;

 private:
  std::vector<Cell> saved_;
};

}  // namespace tui
