/*
 * Forks a child whose standard output and error go to out.txt and err.txt under setup.scratch,
 * waits for it and reads both files back into a ProcessResult. The child exits 120 when a
 * redirection, the /dev/null input or the chdir fails, and 121 when execv fails. Those codes come
 * back as ordinary exit codes. The /proc helpers read each process's stat file for its state
 * letter and parent, to find a child of a given process or to tell whether one still runs.
 */
#include "tests/e2e/process_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace e2e {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// State letter and parent of a process from /proc/<pid>/stat; false when
// the process does not exist.
bool processState(const std::filesystem::path& dir, char& state, int& parent) {
  const std::string stat = slurp(dir / "stat");
  // The command name in stat is in parentheses and may hold blanks or ')', so fields are read
  // after the last ')': "42 (a b) S 1 ..." gives state 'S' and parent 1.
  const auto close = stat.rfind(')');
  return close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2;
}

}  // namespace

int childProcess(int ppid) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    // Only all-digit entries are processes; when several match, the first in directory order wins.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (processState(e.path(), state, parent) && parent == ppid) return std::stoi(name);
  }
  return 0;
}

bool processRunning(int pid) {
  char state = 0;
  int parent = 0;
  return processState(std::filesystem::path("/proc") / std::to_string(pid), state, parent) && state != 'Z' &&
         state != 'X';
}

ProcessResult runProcess(const std::string& program, std::vector<std::string> args, const ProcessSetup& setup) {
  const std::filesystem::path outPath = setup.scratch / "out.txt", errPath = setup.scratch / "err.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(120);
    if (setup.noTerminal) {
      const int in = ::open("/dev/null", O_RDONLY);
      if (in < 0 || ::dup2(in, 0) < 0) ::_exit(120);
      ::setsid();
    }
    if (!setup.workDir.empty() && ::chdir(setup.workDir.c_str()) != 0) ::_exit(120);
    for (const auto& [name, value] : setup.env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  int status = 0;
  // A failed fork or waitpid yields a default result: exit code -1 and empty output.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outPath), slurp(errPath)};
}

}  // namespace e2e
