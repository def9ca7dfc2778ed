// Program-wide values of the editor.
//
// Set during start-up (command line, program directory, language file,
// program identification) and read by every layer of the editor; they live
// here, at the bottom of the editor's layers, so that views, configuration
// and compose code can all reach them without including the start-up code.
#pragma once

#include <cstdint>
#include <string>

// The program's identity texts.
inline constexpr char kVersionText[] = "1.51.1";
inline constexpr char kBannerText[] = "Korvane/386 1.51.1";
inline constexpr char kLongPidText[] = "Korvane/386 1.51.1+";
inline constexpr char kShortPidText[] = "KRV386 1.51";

// Directory of the program's own files, absolute, without trailing '/'.
extern std::string programDir;
// Configuration file to read.
extern std::string configPath;
// Language file in force (set by the language loader).
extern std::string languagePath;
// Where pristine copies of the program's files are found: the installed
// share/korvane directory, or in a build tree the executable's directory
// when the program directory is elsewhere; empty when there are none.
extern std::string pristineDir;

// Text columns and rows the program draws on (owned by the screen module,
// screen.h); a value given on the command line (its Given mark set) wins
// over the size the terminal reports.
extern std::int32_t screenWidth;
extern std::int32_t screenHeight;
extern bool screenWidthGiven;
extern bool screenHeightGiven;

// -w: write the areafile after reading the configuration ...
extern bool writeAreafile;
// ... and end after the load phase instead of running the user interface.
extern bool noInterface;

// Bit set of the area kinds in which messages were saved; the exit code.
extern std::uint8_t exitCode;

// Program identification for the "@longpid" and "@pid" tokens, PID lines
// and default tear lines; empty until start-up sets them.
extern std::string longPid;
extern std::string shortPid;

// Start value for the serial numbers of new messages (MSGID).
extern std::uint32_t msgSerial;
