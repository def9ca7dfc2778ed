// A synthetic FidoNet nodelist for tests and benchmarks, shaped like a real
// distribution nodelist: a ';' comment header, zones, regions, hosts, hubs,
// nodes (plain, Pvt, Hold, Down) and points, names with underscores, CRLF
// line ends and a closing 1Ah byte.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/addrmisc.h"

namespace nlgen {

// One indexed line: its address and the sysop name as the index shows it
// (blanks for underscores, not yet turned around).
struct GenNode {
  aka addr;
  std::string sysop;
};

// A nodelist of about `entries` indexed lines; every line it writes is
// listed in *out (when given) in file order.
inline std::string generate(int entries, unsigned seed, std::vector<GenNode>* out) {
  static const char* const kFirst[] = {"John", "Jane", "Bjorn", "Ulrich", "Tommi", "Maria", "Ward",
                                       "Mike", "Anna", "Christian", "Holger", "Mats", "Ake", "Erik"};
  static const char* const kLast[] = {"Public", "Doe", "Felten", "Schroeter", "Koivula", "Garcia",
                                      "Dossche", "Powell", "Nass", "Sacks", "Granholm", "Wallin",
                                      "Esperi", "Oberg", "van_der_Vlist", "O'Hara"};
  static const char* const kStatus[] = {"", "", "", "", "Pvt", "Hold", "Down"};
  std::mt19937 rng(seed);
  auto pick = [&](auto& table) { return table[rng() % (sizeof table / sizeof table[0])]; };
  std::string text =
      ";A Synthetic Nodelist for Friday, May 2, 2014 -- Day number 122 : 00000\r\n"
      ";A\r\n;A  Made for the tests and benchmarks of the nodelist compiler.\r\n;A\r\n";
  int made = 0;
  aka cur;
  auto line = [&](const std::string& kw, int number, bool point) {
    std::string sysop = std::string(pick(kFirst)) + (rng() % 5 == 0 ? "_Q_" : "_") + pick(kLast);
    text += kw + "," + std::to_string(number) + ",System_" + std::to_string(made) + ",Town_" +
            std::to_string(rng() % 500) + "," + sysop + "," +
            (rng() % 3 ? "-Unpublished-,300,CM,IBN,INA:bbs.example.org" : "46-8-53043088,9600,V34,XA") +
            "\r\n";
    if (point) cur.point = static_cast<std::int16_t>(number);
    if (out != nullptr) {
      std::string shown = sysop;
      for (char& c : shown)
        if (c == '_') c = ' ';
      out->push_back({cur, shown});
    }
    ++made;
  };
  for (std::int16_t zone = 1; made < entries; ++zone) {
    cur = {zone, zone, 0, 0};
    line("Zone", zone, false);
    for (int r = 0; r < 8 && made < entries; ++r) {
      const int region = zone * 10 + r;
      cur = {zone, static_cast<std::int16_t>(region), 0, 0};
      line("Region", region, false);
      for (int h = 0; h < 12 && made < entries; ++h) {
        const int net = region * 100 + h;
        cur = {zone, static_cast<std::int16_t>(net), 0, 0};
        line("Host", net, false);
        for (int n = 1; n <= 60 && made < entries; ++n) {
          cur.node = static_cast<std::int16_t>(n);
          cur.point = 0;
          line(n % 20 == 1 ? "Hub" : pick(kStatus), n, false);
          for (int p = 1; rng() % 4 == 0 && p < 5 && made < entries; ++p) line("Point", p, true);
        }
      }
    }
  }
  text += "\x1A";
  return text;
}

}  // namespace nlgen
