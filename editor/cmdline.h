// The editor's command line: options, the usage text and number reading.
//
// Every option works with '-' or '/' in front and in any case of letters:
//   -h  --help                      print the usage text, exit code 255
//   -w  --write                     write the areafile, no user interface
//   -c  --config <file>             configuration file, taken as it stands
//   -sw --screenwidth <number>      screen columns
//   -sh --screenheight <number>     screen rows
// Arguments without a prefix are ignored. An unknown option, or an option
// whose argument is missing, prints the usage text (exit code 255).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the command line sets; configPath comes in holding the default.
struct CommandLineOptions {
  std::string configPath;
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  bool screenWidthGiven = false;
  bool screenHeightGiven = false;
  bool writeAreafile = false;  // -w sets this and the no-interface flag
};

enum class CommandLineResult {
  Run,    // go on starting
  Usage,  // print usageText(options.configPath) and end with exit code 255
};

// Reads the arguments that follow the program name, first to last. On Usage,
// options.configPath holds the path for the usage text (the default, or the
// path of a -c that came earlier).
CommandLineResult parseCommandLine(std::span<const std::string> args, CommandLineOptions& options);

// The usage text with configPath in the brackets of the -c line.
std::string usageText(const std::string& configPath);

// A decimal integer as C's atoi reads it: leading white space, an optional
// sign, digits up to the first non-digit; no digits give 0. Values beyond
// 32 bits are clamped.
std::int32_t readDecimal(std::string_view text);

// Exit code after the usage text.
inline constexpr int kUsageExitCode = 255;
