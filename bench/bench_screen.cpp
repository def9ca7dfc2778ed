// Cost of presenting the screen: bytes sent and time per frame for a full
// screen change (80x25 and 200x60) and a one-line change, against a naive
// writer that positions and colours every cell (measured in the same run).
#include <benchmark/benchmark.h>

#include <string>

#include "editor/tui/cp437.h"
#include "editor/tui/screen.h"
#include "editor/tui/screenout.h"

namespace {

using namespace tui;

// The naive baseline: cursor position, colours and glyph for every cell.
std::size_t naiveFrameBytes(std::int32_t w, std::int32_t h) {
  std::string out;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      const Cell c = screenCell(x, y);
      const int a = c >> 8;
      out += "\x1b[" + std::to_string(y + 1) + ';' + std::to_string(x + 1) + "H\x1b[" +
             std::to_string((a & 8 ? 90 : 30) + kDosToAnsi[a & 7]) + ';' +
             std::to_string((a & 0x80 ? 100 : 40) + kDosToAnsi[(a >> 4) & 7]) + 'm';
      out += cp437ToUtf8(static_cast<std::uint8_t>(c & 0xFF));
    }
  return out.size();
}

// A text-like screen: each row one colour pair, words of varying letters.
void drawPage(std::int32_t w, std::int32_t h, int seed) {
  for (std::int32_t y = 0; y < h; ++y) {
    const auto attr = static_cast<std::uint8_t>(y == 0 ? 0x1F : (y % 7 == 3 ? 0x0E : 0x07));
    bufFill(0, w, ' ', attr);
    std::string text;
    for (std::int32_t x = 0; x < w - 1; ++x)
      text += (x + y + seed) % 6 == 0 ? ' ' : static_cast<char>('a' + (x * 7 + y * 3 + seed) % 26);
    bufWrite(0, text, attr);
    bufFlush(0, y, w, 1);
  }
}

void BM_FullScreenChange(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  screenInit(w, h);
  setCursorShape(kCursorHidden);
  ScreenWriter writer;
  writer.reset(true);
  writer.frame();
  int seed = 0;
  std::size_t bytes = 0, frames = 0, naive = 0;
  for (auto _ : state) {
    drawPage(w, h, ++seed);
    const std::string f = writer.frame();
    benchmark::DoNotOptimize(f.data());
    bytes += f.size();
    ++frames;
  }
  naive = naiveFrameBytes(w, h);
  const double perFrame = static_cast<double>(bytes) / static_cast<double>(frames);
  state.counters["bytes_per_frame"] = perFrame;
  state.counters["bytes_per_cell"] = perFrame / (static_cast<double>(w) * h);
  state.counters["naive_bytes_per_cell"] = static_cast<double>(naive) / (static_cast<double>(w) * h);
  state.counters["ratio_to_naive"] = perFrame / static_cast<double>(naive);
}
BENCHMARK(BM_FullScreenChange)->Args({80, 25})->Args({200, 60});

void BM_OneLineChange(benchmark::State& state) {
  const auto w = static_cast<std::int32_t>(state.range(0));
  const auto h = static_cast<std::int32_t>(state.range(1));
  screenInit(w, h);
  setCursorShape(kCursorHidden);
  drawPage(w, h, 0);
  ScreenWriter writer;
  writer.reset(true);
  writer.frame();
  int n = 0;
  std::size_t bytes = 0, frames = 0, changed = 0;
  std::string last;
  for (auto _ : state) {
    // A status line: the same text with a changing counter at its end.
    const std::string text = " 12 of 345 messages, " + std::to_string(1000 + (++n % 9000));
    for (std::size_t i = 0; i < text.size(); ++i) changed += i >= last.size() || text[i] != last[i];
    last = text;
    bufFill(0, w, ' ', 0x70);
    bufWrite(0, text, 0x70);
    bufFlush(0, h - 1, w, 1);
    const std::string f = writer.frame();
    benchmark::DoNotOptimize(f.data());
    bytes += f.size();
    ++frames;
  }
  const double perFrame = static_cast<double>(bytes) / static_cast<double>(frames);
  state.counters["bytes_per_frame"] = perFrame;
  state.counters["bytes_per_changed_cell"] = static_cast<double>(bytes) / static_cast<double>(changed);
  state.counters["naive_line_bytes"] = static_cast<double>(naiveFrameBytes(w, h)) / h;
}
BENCHMARK(BM_OneLineChange)->Args({80, 25})->Args({200, 60});

}  // namespace

BENCHMARK_MAIN();
