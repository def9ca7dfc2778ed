// The reader's text path on a 1 MB message (tens of thousands of lines with
// quotes, kludges, tabs and long lines): processing the loaded text and
// building its display lines, and drawing page after page of it into a row
// buffer. Drawing is compared with a plain copy of the same characters into
// cells (the baseline, measured in the same run); the memory of the display
// lines is reported per line and as peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "editor/compose/displayline.h"
#include "editor/compose/readtext.h"
#include "editor/compose/reader/textdraw.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr std::int32_t kWidth = 80;
constexpr std::int32_t kTextRows = 23;  // a 25-row screen: header box above, status row

// About 1 MB of message text in the stored form.
const std::vector<std::string>& messageLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    out.push_back("\x01MSGID: 2:240/1 12345678\n");
    out.push_back("\x01" "CHRS: IBMPC 2\n");
    std::size_t bytes = 0;
    for (int i = 0; bytes < (1u << 20); ++i) {
      std::string l;
      switch (i % 8) {
        case 0: l = " AB> quoted words of an earlier message, with more words to make it wrap once or twice "
                    "across the screen width " + std::to_string(i) + "\n"; break;
        case 1: l = ">> *deeper* quote " + std::to_string(i) + "\n"; break;
        case 2: l = "\tindented\twith tabs " + std::to_string(i) + "\n"; break;
        case 3: l = std::string(180, 'x') + "\n"; break;  // one long word
        case 4: l = "\n"; break;
        default: l = "Plain text of the reply, /some/ _emphasis_ and ordinary words " + std::to_string(i) + "\n";
      }
      bytes += l.size();
      out.push_back(std::move(l));
    }
    out.push_back("--- tear\n");
    out.push_back(" * Origin: bench (2:240/1)\n");
    out.push_back("SEEN-BY: 240/1 2 3\n");
    out.push_back("\x01PATH: 240/1\n");
    return out;
  }();
  return lines;
}

// The body as a base read hands it over (appended at the tail, as the
// bases do: LineList::append walks the chain every time).
LineList freshBody() {
  LineList body;
  LINE* tail = nullptr;
  for (const auto& l : messageLines()) tail = tail ? tail->insert(l) : body.append(l);
  return body;
}

const std::vector<std::string> kHidden{"SEEN-BY"};
const CharMaps kMaps;

ReadText processed(std::uint8_t show) {
  MsgRecord rec;
  rec.bodyLines = freshBody();
  ReadTextRules rules;
  rules.kind = areakind::kEcho;
  rules.format = baseformat::kJam;
  rules.showOptions = show;
  rules.hiddenPrefixes = &kHidden;
  rules.maps = &kMaps;
  return processText(rec, rules);
}

long peakRssKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// Load: process the text and build its display lines (the body copied in
// outside the timing, as a base read would hand it over).
void BM_LoadMessage(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MsgRecord rec;
    rec.bodyLines = freshBody();
    state.ResumeTiming();
    ReadTextRules rules;
    rules.kind = areakind::kEcho;
    rules.format = baseformat::kJam;
    rules.showOptions = showopt::kHidden | showopt::kKludges | showopt::kQuotes;
    rules.hiddenPrefixes = &kHidden;
    rules.maps = &kMaps;
    ReadText text = processText(rec, rules);
    DisplayLines d = buildDisplayLines(text.text, kWidth, kHidden);
    lines = d.size();
    benchmark::DoNotOptimize(d.quoteShare());
    state.PauseTiming();
    text.text.reset();  // free outside the timing too
    state.ResumeTiming();
  }
  state.counters["display_lines"] = static_cast<double>(lines);
  state.counters["message_lines"] = static_cast<double>(messageLines().size());
  // Baseline: only copying the body into lines, as a base read hands it over.
  const double copy = bench::bestOfFive([] { return freshBody().size(); });
  const double full = bench::bestOfFive([] {
    ReadText t = processed(showopt::kHidden | showopt::kKludges | showopt::kQuotes);
    return buildDisplayLines(t.text, kWidth, kHidden).size();
  });
  state.counters["copy_ms"] = copy * 1e3;
  state.counters["copy_process_build_ms"] = full * 1e3;
  state.counters["ratio_to_copy"] = full / copy;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_LoadMessage)->Unit(benchmark::kMillisecond);

// Memory of the display lines of the message.
void BM_DisplayLineMemory(benchmark::State& state) {
  ReadText text = processed(0xFF);
  const long rssBefore = peakRssKiB();
  DisplayLines d;
  for (auto _ : state) {
    d = buildDisplayLines(text.text, kWidth, kHidden);
    benchmark::DoNotOptimize(d.size());
  }
  std::size_t textBytes = 0;
  for (const LINE& l : text.text) textBytes += l.text.size();
  state.counters["display_lines"] = static_cast<double>(d.size());
  state.counters["bytes_per_display_line"] = static_cast<double>(sizeof(DisplayLine));
  state.counters["display_line_KiB"] = static_cast<double>(d.size() * sizeof(DisplayLine)) / 1024.0;
  state.counters["text_KiB"] = static_cast<double>(textBytes) / 1024.0;
  state.counters["peak_rss_KiB"] = static_cast<double>(peakRssKiB());
  state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakRssKiB() - rssBefore);
}
BENCHMARK(BM_DisplayLineMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Drawing: one page of text rows per iteration, the page moving down the
// message and wrapping at its end, with emphasis and quote colours. The
// baseline copies the same characters into cells in one colour; both are
// timed here (best of five runs of 2000 pages) and their ratio reported.
void drawPages(const DisplayLines& d, std::vector<tui::Cell>& row, bool real, std::size_t pages) {
  TextDrawStyle style;
  style.emphasisMode = 2;
  std::size_t top = 0;
  for (std::size_t p = 0; p < pages; ++p) {
    for (std::int32_t r = 0; r < kTextRows; ++r) {
      const DisplayLine& line = d[(top + static_cast<std::size_t>(r)) % d.size()];
      if (real) {
        drawTextRow(row, 0, line, style);
      } else {
        std::fill(row.begin(), row.end(), tui::makeCell(' ', 0x17));
        const std::size_t n = std::min<std::size_t>(line.length, row.size());
        for (std::size_t i = 0; i < n; ++i) row[i] = tui::makeCell(static_cast<std::uint8_t>(line.text[i]), 0x17);
      }
      benchmark::DoNotOptimize(row.data());
    }
    top += kTextRows - 1;
  }
}

void BM_DrawPage(benchmark::State& state) {
  ReadText text = processed(0xFF);
  const DisplayLines d = buildDisplayLines(text.text, kWidth, kHidden);
  std::vector<tui::Cell> row(kWidth);
  constexpr std::size_t kPages = 2000;
  const double plain = bench::bestOfFive([&] {
    drawPages(d, row, false, kPages);
    return row[0];
  });
  const double reader = bench::bestOfFive([&] {
    drawPages(d, row, true, kPages);
    return row[0];
  });
  for (auto _ : state) drawPages(d, row, true, 1);
  state.counters["reader_ns_per_page"] = reader / kPages * 1e9;
  state.counters["plain_copy_ns_per_page"] = plain / kPages * 1e9;
  state.counters["ratio_to_plain_copy"] = reader / plain;
}
BENCHMARK(BM_DrawPage);

}  // namespace

BENCHMARK_MAIN();
