// Creating a message base object from plain values. openMsgBase (which sees
// the area record and the configuration) and kvmsg (which takes a base name
// from its command line) both end here, so a format that implements its
// maker below is usable everywhere at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/msgbase/msgbase.h"

// Everything a format's constructor needs.
struct MsgBaseParams {
  int format = 0;             // baseformat::
  std::string path;           // directory (*.MSG, Hudson) or base name (JAM, Squish)
  int board = 0;              // Hudson board (1-200)
  std::string hudsonSysDir;   // Hudson: directory of lastread.bbs (the path when empty)
  std::string lastreadName = "lastread";  // *.MSG: lastread file inside the directory
  std::uint32_t user = 0;     // user number (*.MSG, Hudson, Squish)
  std::uint32_t jamUserKey = 0;  // JAM: CRC-32 of the lower-cased user name
};

// A new, closed base of the given format; none for an unknown format or a
// format that is not built in. No open() is done.
std::unique_ptr<MsgBase> createMsgBase(const MsgBaseParams& p);

// One maker per format, each in its own file (create_<format>.cpp); a maker
// returns none while its format is not built.
std::unique_ptr<MsgBase> makeFidoBase(const MsgBaseParams& p);
std::unique_ptr<MsgBase> makeHudsonBase(const MsgBaseParams& p);
std::unique_ptr<MsgBase> makeJamBase(const MsgBaseParams& p);
std::unique_ptr<MsgBase> makeSquishBase(const MsgBaseParams& p);
