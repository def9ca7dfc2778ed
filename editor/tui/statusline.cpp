/*
 * Keeps the bottom screen row as a status line. The cells under it are saved when it is made and
 * given back when it is destroyed. setText stores and draws the text, and idle, called repeatedly,
 * redraws the clock only when the second has changed. relayout, after a resize, saves the new row,
 * cuts the text anew and forces the clock to be redrawn.
 */
#include "editor/tui/statusline.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "editor/tui/program.h"

namespace tui {

namespace {
constexpr std::int32_t kClockCells = 11;
constexpr std::size_t kMaxStatusText = 255;
}  // namespace

TStatusLine::TStatusLine(bool name, bool clock)
    : TStatusText(TRect(0, screenHeight - 1, screenWidth - 1, screenHeight - 1)), showName(name), showClock(clock) {
  saved_ = saveRect(a.x, a.y, width, height);
}

TStatusLine::~TStatusLine() { restoreRect(a.x, a.y, width, height, saved_); }

void TStatusLine::setText(std::string_view t) {
  // full_ keeps the text up to 255 characters so that relayout can cut it again for a wider
  // screen; text holds only what fits.
  t = t.substr(0, kMaxStatusText);
  full_.assign(t);
  t = t.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(screenWidth - 1, 0)));
  text.assign(t);
  draw();
}

void TStatusLine::relayout() {
  assign(0, screenHeight - 1, screenWidth - 1, screenHeight - 1);
  saved_ = saveRect(a.x, a.y, width, height);
  // A text set by assigning the member directly has no full copy.
  const std::string t = full_.empty() ? text : full_;
  setText(t);
  // -1 never equals a real time, so the next showTime draws the clock at the new right edge.
  lastHour_ = lastMinute_ = lastSecond_ = -1;
  idle();
}

void TStatusLine::draw() {
  const auto attr = static_cast<std::uint8_t>(colour(21));
  fill(0, width, ' ', attr);
  std::string line;
  if (showName) line = std::string(kBannerText) + " \xB3";
  line += text;
  // Example: width 80 with the clock leaves 80 - 1 - 11 = 68 characters, written from column 1.
  const std::int32_t room = std::max<std::int32_t>(width - 1 - (showClock ? kClockCells : 0), 0);
  if (static_cast<std::int32_t>(line.size()) > room) line.resize(static_cast<std::size_t>(room));
  write(1, line, attr);
  // The clock's cells are left out of the flush so they keep the time drawn by showTime.
  flush(0, 0, showClock ? std::max(width - kClockCells, 0) : width, 1);
}

void TStatusLine::showTime(std::int32_t hour, std::int32_t minute, std::int32_t second) {
  if (!showClock) return;
  if (hour == lastHour_ && minute == lastMinute_ && second == lastSecond_) return;
  lastHour_ = hour;
  lastMinute_ = minute;
  lastSecond_ = second;
  char clock[16];
  // Taking each field % 100 keeps it at two digits, so the text fits both the 11 cells and the
  // buffer.
  std::snprintf(clock, sizeof clock, " \xB3%02u:%02u:%02u", static_cast<unsigned>(hour % 100),
                static_cast<unsigned>(minute % 100), static_cast<unsigned>(second % 100));
  const std::int32_t x = width - kClockCells;
  const auto attr = static_cast<std::uint8_t>(colour(22));
  fill(0, kClockCells, ' ', attr);
  write(0, clock, attr);
  flush(x, 0, kClockCells, 1);
}

int TStatusLine::idle() {
  if (!showClock) return -1;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  const time_t secs = now.tv_sec;
  localtime_r(&secs, &local);
  showTime(local.tm_hour, local.tm_min, local.tm_sec);
  // Example: 250 ms into the second returns 750, the wait until the clock next changes.
  return static_cast<int>(1000 - now.tv_nsec / 1000000);
}

}  // namespace tui
