// The line grammars of the nodelist and the two point-list formats, the
// turned-around sysop names, the byte-swapped index record and the orders.
#include "kvnc/nlparse.h"

#include <gtest/gtest.h>

#include <string>

#include "common/addrmisc.h"
#include "kvnc/config.h"

namespace {

struct LineCase {
  const char* line;
  int type;
  aka before;        // current address before the line
  bool indexed;
  aka after;         // current address after the line
  const char* system;
  const char* sysop;
  std::size_t system_at;
};

TEST(ParseLine, Table) {
  const std::int16_t z = 2;
  const LineCase cases[] = {
      // Keyword lines of a nodelist.
      {"Pvt,12,Some_BBS,Town,John_Q_Public,-Unpublished-,300,CM", kFidoNodelist, {2, 240, 5, 0},
       true, {2, 240, 12, 0}, "Some BBS", "John Q Public", 7},
      {"Zone,3,Zone_3,Somewhere,Zone_Coordinator,1-2-3,300", kFidoNodelist, {2, 240, 5, 1}, true,
       {3, 3, 0, 0}, "Zone 3", "Zone Coordinator", 7},
      {"Region,24,R24,Germany,Reg_Coord,-,300", kFidoNodelist, {2, 240, 5, 0}, true,
       {2, 24, 0, 0}, "R24", "Reg Coord", 10},
      {"Host,201,Capital_Net,Haninge,Christer_Jonson", kFidoNodelist, {2, 20, 0, 0}, true,
       {2, 201, 0, 0}, "Capital Net", "Christer Jonson", 9},
      {"HOLD,6,Umlaut,Sweden,Bj\x94rn", kFidoNodelist, {2, 203, 0, 0}, true, {2, 203, 6, 0},
       "Umlaut", "Bj\x94rn", 7},
      {"Point,1,My_Point,Town,Point_Sysop", kFidoNodelist, {2, 240, 12, 0}, true,
       {2, 240, 12, 1}, "My Point", "Point Sysop", 8},
      // A line that begins with a comma has no keyword.
      {",13,Other_BBS,Town,Jane_Doe,1-2,300", kFidoNodelist, {2, 240, 12, 3}, true,
       {2, 240, 13, 0}, "Other BBS", "Jane Doe", 4},
      // Before the first Zone line of a list configured without zone.
      {",13,Other_BBS,Town,Jane_Doe", kFidoNodelist, {0, 0, 0, 0}, false, {0, 0, 13, 0}, "", "", 0},
      // Missing pieces: no number, no location, no sysop, empty names.
      {"Hub", kFidoNodelist, {2, 240, 5, 0}, false, {2, 240, 5, 0}, "", "", 0},
      {"Hub,100,Name_Only", kFidoNodelist, {2, 240, 5, 0}, false, {2, 240, 100, 0}, "", "", 0},
      {"Hub,100,Name,Town", kFidoNodelist, {2, 240, 5, 0}, false, {2, 240, 100, 0}, "", "", 0},
      {"Hub,100,,Town,Sysop", kFidoNodelist, {2, 240, 5, 0}, false, {2, 240, 100, 0}, "", "", 0},
      {"Hub,100,Name,Town,", kFidoNodelist, {2, 240, 5, 0}, false, {2, 240, 100, 0}, "", "", 0},
      // Points24: Region skipped, Host sets the boss, other lines are points.
      {"Region,24,x,y,z", kPoints24, {2, 240, 5, 0}, false, {2, 240, 5, 0}, "", "", 0},
      {"Host,2432,2:2432/200,x,y", kPoints24, {0, 0, 0, 0}, false, {2, 2432, 200, 0}, "", "", 0},
      {"Host,2432,2432/200", kPoints24, {0, 0, 0, 0}, false, {z, 2432, 200, 0}, "", "", 0},
      {",7,Point_Seven,Town,Pete_Point", kPoints24, {2, 2432, 200, 0}, true, {2, 2432, 200, 7},
       "Point Seven", "Pete Point", 3},
      {"Pvt,8,Point_8,Town,Polly", kPoints24, {2, 2432, 200, 7}, true, {2, 2432, 200, 8},
       "Point 8", "Polly", 6},
      // Boss point list.
      {"Boss,2:221/6", kBossPointlist, {0, 0, 0, 0}, false, {2, 221, 6, 0}, "", "", 0},
      {",66,FPoint,Ylojarvi,Tommi_Koivula,-Unpublished-,300,PING", kBossPointlist, {2, 221, 6, 0},
       true, {2, 221, 6, 66}, "FPoint", "Tommi Koivula", 4},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    aka cur = c.before;
    NodeLine nl;
    EXPECT_EQ(parse_line(c.line, c.type, z, cur, nl), c.indexed);
    EXPECT_EQ(cur, c.after);
    if (!c.indexed) continue;
    EXPECT_EQ(nl.addr, c.after);
    EXPECT_EQ(nl.system, c.system);
    EXPECT_EQ(nl.sysop, c.sysop);
    EXPECT_EQ(nl.system_at, c.system_at);
  }
}

TEST(TurnName, LastWordFirst) {
  EXPECT_EQ(turn_name("John Q Public"), "Public, John Q");
  EXPECT_EQ(turn_name("Ward Dossche"), "Dossche, Ward");
  EXPECT_EQ(turn_name("Sysop"), "Sysop");
  EXPECT_EQ(turn_name(" Trailing Blank "), "Blank, Trailing");
  EXPECT_EQ(turn_name("   "), "");
}

}  // namespace
