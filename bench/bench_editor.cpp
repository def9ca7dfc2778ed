// The internal editor on a large text: a 1 MB text of 20,000 lines whose
// first 2,000 lines form one paragraph. Reported against the time to turn
// the same stored text into lines (measured in the same run):
//  - the start of the editor (every line re-flowed and quote-tested),
//  - typing 1,000 characters at the start of the long paragraph (each one
//    re-flows the paragraph), time and terminal bytes per keystroke,
//  - paging through the whole text, time and terminal bytes per page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "editor/compose/editor/editorcmds.h"
#include "editor/compose/editor/texteditor.h"
#include "editor/msgbase/textlines.h"
#include "editor/tui/screen.h"
#include "editor/tui/screenout.h"

namespace {

constexpr int kLines = 20000;
constexpr int kParagraph = 2000;
constexpr int kWidth = 78;

// The stored form: lines of about 50 characters ended by CR, some of them
// quotes; the first 2,000 have no CR and form one paragraph.
std::string storedText() {
  std::string out;
  const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    for (int w = 0; line.size() < 44; ++w) {
      line += words[(i * 3 + w) % 8];
      line += ' ';
    }
    if (i % 7 == 3) line.insert(0, " MB> ");
    out += line;
    if (i >= kParagraph) out += '\r';
  }
  out.resize(std::min<std::size_t>(out.size(), 1 << 20));
  return out;
}

double seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The lines of the stored text as a message base gives them: the long
// paragraph arrives as one line, which the editor's start cuts up.
LineList editorLines(const std::string& stored) {
  return textToLines(std::span(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()));
}

double toLinesSeconds(const std::string& stored) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    LineList l = editorLines(stored);
    benchmark::DoNotOptimize(l.head());
    best = std::min(best, seconds(t0));
  }
  return best;
}

void BM_EditorLargeText(benchmark::State& state) {
  tui::screenInit(80, 25);
  const std::string stored = storedText();
  const double baseline = toLinesSeconds(stored);
  double startSeconds = 0, typeSeconds = 0, pageSeconds = 0;
  std::size_t typeBytes = 0, pageBytes = 0, pages = 0, keys = 0;
  for (auto _ : state) {
    LineList text = editorLines(stored);
    EditorArea area;
    area.width = kWidth;
    area.displayOptions = 0x80;
    TextEditor ed(tui::TRect(0, 0, 79, 23), area, "korved.msg");
    tui::ScreenWriter writer;
    writer.reset(true);
    auto t0 = std::chrono::steady_clock::now();
    ed.start(text, 0);
    startSeconds += seconds(t0);
    writer.frame();

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
      ed.typeChar(static_cast<std::uint8_t>(i % 6 == 5 ? ' ' : 'a' + i % 26));
      ed.draw();
      typeBytes += writer.frame().size();
      ++keys;
    }
    typeSeconds += seconds(t0);

    t0 = std::chrono::steady_clock::now();
    ed.command(editorcmd::kTextStart);
    for (LINE* last = nullptr; ed.current() != last;) {
      last = ed.current();
      ed.command(editorcmd::kPageDown);
      ed.draw();
      pageBytes += writer.frame().size();
      ++pages;
    }
    pageSeconds += seconds(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["to_lines_ms"] = baseline * 1e3;
  state.counters["start_x_to_lines"] = startSeconds / n / baseline;
  state.counters["key_us"] = typeSeconds / static_cast<double>(keys) * 1e6;
  state.counters["key_x_to_lines"] = typeSeconds / static_cast<double>(keys) / baseline;
  state.counters["bytes_per_key"] = static_cast<double>(typeBytes) / static_cast<double>(keys);
  state.counters["page_us"] = pageSeconds / static_cast<double>(pages) * 1e6;
  state.counters["page_x_to_lines"] = pageSeconds / static_cast<double>(pages) / baseline;
  state.counters["bytes_per_page"] = static_cast<double>(pageBytes) / static_cast<double>(pages);
}
BENCHMARK(BM_EditorLargeText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
