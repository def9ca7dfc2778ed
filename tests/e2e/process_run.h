// Running a built program as a child process with both output streams
// captured in files, for tests that check exit codes and exact output.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct ProcessResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out, err;
};

struct ProcessSetup {
  std::filesystem::path scratch;   // where the output files are kept
  std::filesystem::path workDir;   // current directory of the child; empty: unchanged
  bool noTerminal = false;         // standard input from /dev/null and a new session, as under cron
  std::vector<std::pair<std::string, std::string>> env;  // variables set in the child
};

// The whole content of a file; empty when it cannot be read.
std::string slurp(const std::filesystem::path& p);

// Runs program with args and waits for it.
ProcessResult runProcess(const std::string& program, std::vector<std::string> args, const ProcessSetup& setup);

// A process whose parent is ppid (the program under a wrapper shell); 0
// when there is none.
int childProcess(int ppid);

// True while process pid runs (a zombie that nobody reaps has ended).
bool processRunning(int pid);

}  // namespace e2e
