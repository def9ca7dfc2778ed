// The configuration reader: korved.cfg and the files it includes.
//
// Each line is read by these rules, in order: a line whose first character
// is one of # % * + - / : ; < > | is a comment; the line is cut at the
// first ';' outside double quotes; tabs become blanks up to the next
// multiple of 8 columns; the first word is the keyword and the rest, blanks
// trimmed, its argument text. IF, ELIF, ELSEIF, ELSE, ENDIF and IGNORE
// switch one skip flag per file (there is no nesting); every other keyword
// is ignored while it is set, else found by its hash in the table of its
// first letter and handed its argument text.
//
// Faults are shown one by one, naming the file and line; reading goes on
// with the next line and nothing read before is undone. A file that keeps
// failing (binary junk) is abandoned after kMaxFileFaults faults.
#pragma once

#include <string>

// Faults after which the rest of one file is skipped.
inline constexpr int kMaxFileFaults = 100;
// Include levels below the main file; deeper includes are refused.
inline constexpr int kMaxIncludeDepth = 16;
// Files one reading may open in all (main, included and list files aside).
inline constexpr int kMaxFilesRead = 1000;

// Load-phase entry: puts every default of config() and areaList() back,
// reads the configuration file at path (the -c path or configPath), and
// drops a group block still open at its end. False when the file cannot be
// opened (language text 23 has been shown). Completing the area list
// (checks, sorting, numbering, group blocks applied) is the caller's next
// step.
bool readConfig(const std::string& path);

// Reads one file with these rules into the settings as they stand: the main
// file, included files and the import keyword's include form. Its own line
// numbers and skip flag; a group block stays open across it. False when it
// cannot be opened (language text 23 shown), or when it is already being
// read (an include circle), nested too deeply or one file too many
// (language text 128 shown).
bool readConfigFile(const std::string& path);

// The key file to load: the configured macro file when it exists, else
// "zephkeys.cfg" in the current directory when that exists, else
// "zephkeys.cfg" in the data directory.
std::string chooseMacroFile();
