// The demo point setup as plain data: the user, the areas and their
// messages. Everything is generated from fixed tables and a fixed-seed
// generator, so two runs give byte-identical content (the dates included).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Who runs the demo point.
struct DemoUser {
  std::string name;
  std::string address;  // the point address, "zone:net/node.point"
  std::string boss;     // the boss node
};

// One message, ready to be put into a MsgRecord.
struct DemoMessage {
  std::string from, to, subject;
  std::string orig, dest;          // address texts
  std::tm written{};
  std::uint32_t attr = 0;          // attr:: bits
  std::vector<std::string> control;  // control lines without the leading byte 1
  std::vector<std::string> body;     // text lines (SEEN-BY and PATH last), no line ends
  int parent = -1;                 // index of the message replied to, -1 = none
};

// One area of the demo.
struct DemoArea {
  std::string tag, description;
  char group = 'A';
  int kind = 0;        // areakind::
  int format = 0;      // baseformat::
  std::string path;    // relative to the demo directory (JAM, Squish: base name)
  int board = 0;       // Hudson board
  std::string attributes;  // attribute names for the definition line, or ""
  std::vector<DemoMessage> messages;
  int lastread = 0;    // position the user has read up to
  bool fullList = false;  // the message list reads whole messages (charset translated)
};

// A separator line of the area list.
struct DemoSeparator {
  char group;
  std::string text;
};

struct DemoSetup {
  DemoUser user;
  std::vector<DemoSeparator> separators;
  std::vector<DemoArea> areas;
};

// The whole demo content.
DemoSetup makeDemoSetup();
