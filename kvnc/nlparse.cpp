#include "kvnc/nlparse.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/strutil.h"
#include "kvnc/config.h"

namespace {

struct Field {
  std::size_t at;
  std::string_view text;
};

// The comma-separated fields of a line, with their places. A comma at the
// very start opens no empty keyword field: the first field is what follows.
std::vector<Field> fields_of(std::string_view line) {
  std::vector<Field> f;
  std::size_t i = 0;
  if (!line.empty() && line[0] == ',') i = 1;
  for (;;) {
    std::size_t end = line.find(',', i);
    if (end == std::string_view::npos) end = line.size();
    f.push_back({i, line.substr(i, end - i)});
    if (end == line.size()) break;
    i = end + 1;
  }
  return f;
}

// The number at the start of a text, read as atoi reads it, in 16 bits.
std::int16_t number(std::string_view s) {
  return static_cast<std::int16_t>(std::atoi(std::string(s.substr(0, 16)).c_str()));
}

bool starts_numeric(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

std::string blanks_for_underscores(std::string_view s) {
  std::string out(s);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// Fills the names from the three fields that start at index `first`.
bool take_names(const std::vector<Field>& f, std::size_t first, const aka& cur, NodeLine& out) {
  if (f.size() < first + 2) return false;  // no location field
  out.addr = cur;
  out.system = blanks_for_underscores(f[first].text);
  out.system_at = f[first].at;
  out.sysop = f.size() > first + 2 ? blanks_for_underscores(f[first + 2].text) : std::string();
  return cur.zone != 0 && !out.system.empty() && !out.sysop.empty();
}

bool parse_nodelist(const std::vector<Field>& f, bool keyword, aka& cur, NodeLine& out) {
  if (!keyword) {
    cur.node = number(f[0].text);
    cur.point = 0;
    return take_names(f, 1, cur, out);
  }
  if (f.size() < 2) return false;
  const std::string_view kw = f[0].text;
  const std::int16_t n = number(f[1].text);
  if (iequals(kw, "Zone")) {
    cur = {n, n, 0, 0};
  } else if (iequals(kw, "Region") || iequals(kw, "Host")) {
    cur.net = n;
    cur.node = cur.point = 0;
  } else if (iequals(kw, "Point")) {
    cur.point = n;
  } else {
    cur.node = n;
    cur.point = 0;
  }
  return take_names(f, 2, cur, out);
}

// A point line of either point list: the point number (after a status
// keyword such as Point or Pvt, when there is one), then the names.
bool parse_point(const std::vector<Field>& f, aka& cur, NodeLine& out) {
  std::size_t i = 0;
  if (!starts_numeric(f[0].text) && f.size() > 1) i = 1;
  cur.point = number(f[i].text);
  return take_names(f, i + 1, cur, out);
}

void set_boss(std::string_view text, std::int16_t list_zone, aka& cur) {
  aka a;
  setparsedaka(a, text, aka{list_zone, 0, 0, 0});
  cur = {a.zone, a.net, a.node, 0};
}

}  // namespace

bool parse_line(std::string_view line, int type, std::int16_t list_zone, aka& cur,
                NodeLine& out) {
  const bool keyword = line.empty() || line[0] != ',';
  const std::vector<Field> f = fields_of(line);
  switch (type) {
    case kPoints24:
      if (f[0].text.empty() || iequals(f[0].text, "Region")) return false;
      if (iequals(f[0].text, "Host")) {
        if (f.size() >= 3) set_boss(f[2].text, list_zone, cur);
        return false;
      }
      return parse_point(f, cur, out);
    case kBossPointlist:
      if (iequals(f[0].text, "Boss")) {
        if (f.size() >= 2) set_boss(f[1].text.substr(0, f[1].text.find_first_of("\r\n")), list_zone, cur);
        return false;
      }
      return parse_point(f, cur, out);
    default:
      return parse_nodelist(f, keyword, cur, out);
  }
}
