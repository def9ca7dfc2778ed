/*
 * Builds the text of the demo's korved.cfg from a DemoSetup: global keywords first, then one
 * AreaDef line per area under its group's separator, then an override block for each area whose
 * message list must read whole messages. The two helpers turn the areakind and baseformat numbers
 * into the words of a definition line; unknown values fall back to Echo and Fido.
 */
#include "tools/mkdemo/democonfig.h"

#include "editor/msgbase/msgbase.h"

namespace {

const char* kindWord(int kind) {
  switch (kind) {
    case areakind::kNet: return "Net";
    case areakind::kLocal: return "Local";
    default: return "Echo";
  }
}

const char* formatWord(int format) {
  switch (format) {
    case baseformat::kHudson: return "Hudson";
    case baseformat::kJam: return "Jam";
    case baseformat::kSquish: return "Squish";
    default: return "Fido";
  }
}

}  // namespace

std::string demoConfigText(const DemoSetup& s, const std::string& dir) {
  std::string t;
  t += "; korved.cfg of the Korvane demo point, written by mkdemo.\n";
  t += "; docs/configuration.md describes every keyword.\n\n";
  t += "Address " + s.user.address + "\n";
  t += "UserName \"" + s.user.name + "\", " + s.user.address + "\n";
  t += "DataPath " + dir + "\n";
  t += "HudsonPath " + dir + "/bases/hudson\n";
  t += "Origin \"Lindqvist Point, Hamburg\"\n\n";
  t += "; The reader shows quoted lines (they are left out unless asked for).\n";
  t += "ViewQuote Yes\n\n";
  t += "; Count every area at start and look for mail to the user.\n";
  t += "AreaScan *\n";
  t += "AreaPmScan *\n\n";
  t += "; Netmail first, then the echoes, then the local areas.\n";
  t += "AreaGroupOrder ";
  // The group letters in separator order; separators A, N and L give "AreaGroupOrder ANL".
  for (const DemoSeparator& sep : s.separators) t += sep.group;
  t += "\n\n";
  t += "; Areas: tag, description, group, kind, format, path or board, address,\n";
  t += "; attributes. \".\" is the first address above.\n";
  for (const DemoSeparator& sep : s.separators) {
    t += "\nAreaSep ";
    t += sep.group;
    t += " " + sep.text + "\n";
    // Each separator scans every area, so areas keep their setup order within a group, and an area
    // whose group has no separator gets no AreaDef line.
    for (const DemoArea& a : s.areas) {
      if (a.group != sep.group) continue;
      t += "AreaDef " + a.tag + " \"" + a.description + "\" ";
      t += a.group;
      t += " ";
      t += kindWord(a.kind);
      t += " ";
      t += formatWord(a.format);
      t += " ";
      // Hudson areas are named by board number, the others by a path under dir.
      t += a.format == baseformat::kHudson ? std::to_string(a.board) : dir + "/" + a.path;
      t += " .";
      if (!a.attributes.empty()) t += " (" + a.attributes + ")";
      t += "\n";
    }
  }
  for (const DemoArea& a : s.areas) {
    if (!a.fullList) continue;
    t += "\n; The message list reads whole messages here, so that names and subjects\n";
    t += "; written in another character set are translated.\n";
    t += "Group " + a.tag + "\nMsgListFast No\nEndGroup\n";
  }
  return t;
}
