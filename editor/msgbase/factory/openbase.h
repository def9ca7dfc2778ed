// openMsgBase: the one piece of the message base kit that sees the area
// record. It turns an area of the area list, with the configuration's base
// settings, into a closed MsgBase of the right format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/msgbase/notify.h"

// The configuration values that opening a base needs.
struct MsgBaseOptions {
  // (text, replacement) pairs applied in order to every area path; every
  // occurrence is replaced without regard to case.
  std::vector<std::pair<std::string, std::string>> pathSubstitutions;
  std::string fidoLastreadName = "lastread";  // *.MSG lastread file
  std::uint32_t fidoUser = 0;                 // *.MSG user number
  std::string hudsonSysDir;                   // holds lastread.bbs; empty = the area path
  std::uint32_t hudsonUser = 0;
  std::uint32_t squishUser = 0;
  std::vector<UserIdentity> identities;       // the configured user names
  NotifySettings notify;  // JAM directory and Squish file; the Hudson one is hudsonSysDir
};

// Applies the path substitutions to a path.
std::string translatePath(std::string path, const MsgBaseOptions& opt);

// The JAM user key of an area: CRC-32 (from FFFFFFFFh, not inverted) of the
// lower-cased user name that belongs to the area's address (the settings
// block's identity, else the identity with that address), or of the first
// configured name when none belongs to it.
std::uint32_t jamUserKey(const AreaRecord& area, const MsgBaseOptions& opt);

// A closed base for the area, with its area and area kind set; none for an
// unknown format nibble or a format that is not built (callers treat that
// as a failed open).
std::unique_ptr<MsgBase> openMsgBase(const AreaRecord& area, const MsgBaseOptions& opt);

// Notifies the mail processor of a new local message written in area
// through base (call right after a successful writeMsg(0)).
bool notifyNewMail(const AreaRecord& area, const MsgBase& base, const MsgBaseOptions& opt);
