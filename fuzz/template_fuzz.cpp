// libFuzzer target: the template step on any template text and header
// values. Whatever the input, the step must not read or write outside its
// texts, must insert the quoted and forwarded text at most once, and must
// give a cursor line inside the body.
//
// Input: byte 0-1 the mode, byte 2 the editor width, then NUL-separated
// pieces: the template text, then values for the header's text fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/template/template.h"

namespace {

std::vector<std::string_view> pieces(std::string_view data) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t nul = data.find('\0');
    out.push_back(data.substr(0, nul));
    if (nul == std::string_view::npos) return out;
    data.remove_prefix(nul + 1);
  }
}

std::size_t countLines(const LineList& body, std::string_view text) {
  std::size_t n = 0;
  for (const LINE& l : body) n += l.text == text;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint32_t mode = static_cast<std::uint32_t>(data[0] | data[1] << 8) & 0x0FFF;
  const std::int32_t width = data[2];
  const std::vector<std::string_view> parts = pieces(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));

  ComposeHeader h;
  std::size_t i = 1;
  const auto next = [&]() { return i < parts.size() ? parts[i++] : std::string_view(); };
  setField(h.fromName, next());
  setField(h.fromAddress, next());
  setField(h.toName, next());
  setField(h.subject, next());
  setField(h.internetRecipient, next());
  setField(h.srcFromName, next());
  setField(h.srcToName, next());
  setField(h.srcSubject, next());
  setField(h.srcAreaTag, next());
  setField(h.origin, next());
  setField(h.tagline, next());
  setField(h.tearLine, next());

  std::vector<std::string> lines;
  std::string_view text = parts[0];
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    lines.emplace_back(text.substr(0, std::min(nl, kTemplateLineMax)));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }

  // Sentinels that no template line or header value can produce: they hold
  // a NUL, and the input is split at NULs.
  const std::string quoteLine = std::string("\0QUOTE\n", 7), messageLine = std::string("\0MESSAGE\n", 9);
  TemplateInput in;
  in.mode = mode;
  in.header = &h;
  in.editorWidth = width;
  in.quoted.append(quoteLine);
  in.forwarded.append(messageLine);
  TemplateEnv env;
  // No file is ever found: @include and @random see missing files.
  env.preparePath = [](std::string_view) { return std::string("/nonexistent/template-fuzz"); };
  env.random = [] { return 7u; };
  const TemplateResult r = expandTemplate(std::span<const std::string>(lines), std::move(in), env);

  const std::size_t n = r.body.size();
  if (r.cursorLine < 0 || (n == 0 ? r.cursorLine != 0 : static_cast<std::size_t>(r.cursorLine) >= n)) std::abort();
  if (countLines(r.body, quoteLine) > 1 || countLines(r.body, messageLine) > 1) std::abort();
  for (const LINE& l : r.body)
    if (l.text != quoteLine && l.text != messageLine && l.text.find('\0') != std::string::npos) std::abort();
  return 0;
}
