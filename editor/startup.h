// The editor's start-up: everything before the screen is taken over.
//
// Order: standard output unbuffered; Ctrl-C and Ctrl-\ ignored (they are keys
// in the editor, not signals); program directory; default configuration
// path; command line; language file; message serial counter; program
// identification texts.
#pragma once

#include <optional>
#include <string>

// Where the program's own files are looked for, in order: $KORVANE_HOME when
// set; else the per-user directory ($XDG_CONFIG_HOME/korvane, default
// ~/.config/korvane) when it exists; else the directory of the executable.
// An installed program (a pristine language file in <exeDir>/../share/korvane
// and none beside the executable) starting for a user without a per-user
// directory gets the per-user directory, where its language file and
// charset maps are then copied.
struct ProgramDirInputs {
  std::optional<std::string> korvaneHome;    // $KORVANE_HOME
  std::optional<std::string> xdgConfigHome;  // $XDG_CONFIG_HOME
  std::optional<std::string> home;           // $HOME (or the password entry)
  std::string exeDir;                        // absolute, no trailing '/'
  std::string cwd;                           // for relative variables
};

// The program directory by the rules above; absolute, no trailing '/'.
std::string chooseProgramDir(const ProgramDirInputs& in);

// The per-user directory: $KORVANE_HOME, else $XDG_CONFIG_HOME/korvane, else
// ~/.config/korvane (empty when no home is known).
std::string userProgramDir(const ProgramDirInputs& in);

// Where pristine copies of the program's files are kept: the installed
// share/korvane directory beside the executable's bin directory.
std::string installedDataDir(const std::string& exeDir);

// Makes a path absolute against cwd and resolves "." and ".." lexically;
// no trailing '/' (except for the root itself).
std::string absolutePath(const std::string& path, const std::string& cwd);

// The directory of the running executable (/proc/self/exe; argv0 made
// absolute when that cannot be read).
std::string executableDir(const char* argv0);

// The program's own files that a program directory lacking them gets from
// the pristine copies (the language file has rules of its own: it is looked
// for in the current directory first): help, key definitions, the message
// template and the charset maps. A file the pristine directory lacks is
// skipped.
inline constexpr const char* kCopiedFiles[] = {"korved.hlp", "zephkeys.cfg", "korved.tpl", "readmaps.dat",
                                               "writmaps.dat"};

// The commented sample configuration among the pristine files. It is not
// called korved.cfg, so that a build tree's korved never reads it as its
// configuration.
inline constexpr const char* kSampleConfigName = "korved.sample.cfg";

// Copies each of kCopiedFiles that programDir lacks (in any case) from the
// pristine directory, never replacing a file; nothing when pristine is empty.
void copyMissingFiles(const std::string& programDir, const std::string& pristine);

// "korved.cfg" when a plain file of that name is in the current directory,
// else "<programDir>/korved.cfg".
std::string defaultConfigPath(const std::string& programDir);

// The first start without a configuration: when the file configPath is
// missing and -c did not name it (named false), copies the sample from the
// pristine directory to configPath, never replacing a file. Returns what the
// user is to do (which file to edit, and what in it), for one message box
// and standard error; empty when there is a configuration or it was named.
std::string prepareFirstConfig(const std::string& configPath, const std::string& pristine, bool named);

// prepareFirstConfig for this start: the configuration and pristine
// directory startUp chose, and whether -c named the file.
std::string prepareFirstConfig();

// Runs the start-up. Returns an exit code when the program must end now
// (usage text: 255), nothing when it goes on. Language file failures end the
// program inside (exit code 1).
std::optional<int> startUp(int argc, char** argv);
