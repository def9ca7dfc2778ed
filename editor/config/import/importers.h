// The tosser importers of the import keyword, one per format word. Each
// takes the expanded file name (a directory without its trailing separator
// for the directory formats) and the import line, reads the tosser's files
// and adds its areas (and, where the format holds them, the user's
// addresses and the Hudson base directory). A file that cannot be opened is
// reported with language text 132 and adds nothing; a line or record that
// does not fit is skipped.
#pragma once

#include <string>

#include "editor/config/cfgline.h"

void importAreasBbs(const std::string& path, const CfgLine& line);
void importBbtArea(const std::string& dir, const CfgLine& line);
void importTextTosser(const std::string& path, const CfgLine& line);
void importSquish(const std::string& path, const CfgLine& line);
void importFrontDoor(const std::string& dir, const CfgLine& line);
void importFastEcho(const std::string& path, const CfgLine& line);
void importFMail(const std::string& dir, const CfgLine& line);
void importGEcho(const std::string& dir, const CfgLine& line);
void importIMail(const std::string& dir, const CfgLine& line);
void importWaterGate(const std::string& dir, const CfgLine& line);
void importFidoConfig(const std::string& path, const CfgLine& line);
void importCrashmail(const std::string& path, const CfgLine& line);
