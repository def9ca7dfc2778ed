// Arbitrary bytes as the lines of a FidoNet nodelist, a Points24 point list
// and a Boss point list for the nodelist compiler's line grammars, and as a
// whole list compiled into the two indexes. Nothing may crash or hang, and
// every entry a line gives must point at its own system name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bp/bplus.h"
#include "bp/nodeidx.h"
#include "common/textfile.h"
#include "fuzz/fuzz_support.h"
#include "kvnc/compiler.h"
#include "kvnc/config.h"
#include "kvnc/nlparse.h"

namespace {

std::string blanks_for_underscores(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

// What the compiler does with one line of a list of the given type.
void parse(std::string_view line, int type, std::int16_t zone, aka& cur, const _config& cfg) {
  const std::size_t lead = line.find_first_not_of(" \t");
  if (lead == std::string_view::npos || line[lead] == ';') return;
  line.remove_prefix(lead);
  NodeLine nl;
  if (!parse_line(line, type, zone, cur, nl)) return;
  if (nl.addr.zone == 0 || nl.system.empty() || nl.sysop.empty()) std::abort();
  // The offset the index keeps must lead to the system name in the line.
  if (nl.system_at + nl.system.size() > line.size()) std::abort();
  if (blanks_for_underscores(line.substr(nl.system_at, nl.system.size())) != nl.system) std::abort();
  const std::string turned = turn_name(nl.sysop);
  if (turned.size() > nl.sysop.size() + 1) std::abort();
  address_wanted(cfg, nl.addr);
}

FILE* null_output() {
  static FILE* f = std::fopen("/dev/null", "w");
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int type = data[0] % 3;
  const auto zone = static_cast<std::int16_t>(data[1] % 8);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::vector<std::string> lines = splitTextLines(text);

  // The first line doubles as an address pattern.
  _config cfg;
  if (!lines.empty()) cfg.exclude.insertText(lines[0].substr(0, 80));
  cfg.include.insertText("*:*/1*");
  for (int t = 0; t < 3; ++t) {
    aka cur{zone, 0, 0, 0};
    for (const std::string& l : lines) parse(std::string_view(l).substr(0, 254), t, zone, cur, cfg);
  }

  // The whole list through the compiler, the way kvnc reads a file.
  const std::string& dir = fuzz::scratchDir("kvnlfuzz");
  const std::string list = dir + "/nodelist.122";
  fuzz::writeFile(list, data + 2, size - 2);
  _config run;
  run.base = dir;
  run.count = 1;
  run.nodelist[0].name = run.nodelist[0].file = list;
  run.nodelist[0].type = static_cast<std::int16_t>(type);
  run.nodelist[0].zone = zone;
  if (compile_all(run, null_output(), false) != 0) std::abort();

  // Every entry of the user index carries a record whose address is in the
  // address index.
  IX_DESC nodes, users;
  open_index(dir + "/nodelist.kvi", nodes, 1);
  nodes.compare = addr_comp;
  open_index(dir + "/userlist.kvi", users, 1);
  users.compare = user_comp;
  ENTRY u;
  int n = 0;
  for (int r = first_key(u, users); r == 1 && n < 64; r = next_key(u, users), ++n) {
    if (u.dta_length != kNodeIdxSize) std::abort();
    ENTRY k;
    set_key(k, get_data(u));
    if (find_key(k, nodes) != 1) std::abort();
  }
  close_index(nodes);
  close_index(users);
  return 0;
}
