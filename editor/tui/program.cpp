/*
 * Defines the program-wide settings; each starts empty, false or zero until start-up fills it in.
 */
#include "editor/tui/program.h"

std::string programDir;
std::string configPath;
std::string languagePath;
std::string pristineDir;
bool screenWidthGiven = false;
bool screenHeightGiven = false;
bool writeAreafile = false;
bool noInterface = false;
std::uint8_t exitCode = 0;
std::string longPid;
std::string shortPid;
std::uint32_t msgSerial = 0;
