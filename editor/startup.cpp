/*
 * Prepares the editor before its screen opens. startUp installs the allocation handler and ignores
 * interrupt, quit and broken-pipe signals. It then works out the program directory from the
 * environment, the executable's location and the current directory, and from that the default
 * configuration path, which the command line may replace; the chosen options land in globals.
 * Last, missing support files are copied from a pristine directory, the language is loaded and the
 * message serial is seeded. prepareFirstConfig() reads what startUp stored, so it must run
 * afterwards.
 */
#include "editor/startup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "common/pathres.h"
#include "common/strutil.h"
#include "editor/cmdline.h"
#include "editor/outofmemory.h"
#include "editor/tui/language.h"
#include "editor/tui/language_io.h"
#include "editor/tui/program.h"

namespace {

// An empty path is no directory, without calling stat; userProgramDir gives empty when no home is
// known.
bool isDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// stat follows symbolic links, so a link to a regular file counts; directories and missing paths
// do not.
bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether -c named the configuration file of this start.
bool configNamed = false;

// An empty variable is treated as unset, so every value returned has at least one character, which
// lets userProgramDir read its first character.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// $HOME first, then the password entry of the real user id; a lookup error, a missing entry or an
// empty home directory gives none.
std::optional<std::string> homeDirectory() {
  if (auto home = environment("HOME")) return home;
  std::vector<char> buf(16384);
  struct passwd pw {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return std::string(found->pw_dir);
  return std::nullopt;
}

// On ERANGE the buffer doubles from 4096 bytes up to 2 MiB; any other failure, or a path longer
// still, gives "/".
std::string currentDirectory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

}  // namespace

// Splits on '/' and keeps a stack of names: "." and empty pieces (from "//" or a trailing '/') are
// dropped, and ".." pops one name, or nothing at the root. Example: "../a/./b" against "/home/u"
// becomes /home/u/../a/./b, leaving home, a, b, so "/home/a/b". Symbolic links are not followed.
std::string absolutePath(const std::string& path, const std::string& cwd) {
  const std::string full = (!path.empty() && path[0] == '/') ? path : cwd + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Running until start passes the size takes the last piece even when the path has no trailing
  // '/'.
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string userProgramDir(const ProgramDirInputs& in) {
  // A relative $KORVANE_HOME is taken against cwd.
  if (in.korvaneHome) return absolutePath(*in.korvaneHome, in.cwd);
  // Relative XDG_CONFIG_HOME values are invalid and must be ignored.
  if (in.xdgConfigHome && (*in.xdgConfigHome)[0] == '/') return absolutePath(*in.xdgConfigHome + "/korvane", in.cwd);
  if (in.home) return absolutePath(*in.home + "/.config/korvane", in.cwd);
  return {};
}

std::string installedDataDir(const std::string& exeDir) {
  // For exeDir /usr/bin this gives /usr/share/korvane.
  return absolutePath(exeDir + "/../share/korvane", "/");
}

std::string chooseProgramDir(const ProgramDirInputs& in) {
  const std::string user = userProgramDir(in);
  // $KORVANE_HOME is taken even when that directory does not exist yet; otherwise the per-user
  // directory wins only if it already exists.
  if (in.korvaneHome || isDirectory(user)) return user;
  const std::string lng = std::string("/") + kLanguageFileName;
  // With no per-user directory yet, it is still chosen when a home is known, the executable's
  // directory has no language file and the installed data directory has one; otherwise the
  // executable's directory serves.
  if (!user.empty() && !isPlainFile(in.exeDir + lng) && isPlainFile(installedDataDir(in.exeDir) + lng))
    return user;
  return in.exeDir;
}

std::string executableDir(const char* argv0) {
  std::vector<char> buf(4096);
  for (;;) {
    // readlink adds no terminator and cuts long targets silently, so a result that fills the
    // buffer may be truncated and is read again with twice the room.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < buf.size()) {
      const std::string exe(buf.data(), static_cast<std::size_t>(n));
      // max with 1 keeps "/" for an executable in the root instead of an empty string.
      return exe.substr(0, std::max<std::size_t>(exe.rfind('/'), 1));
    }
    if (buf.size() > (1u << 20)) break;
    buf.resize(buf.size() * 2);
  }
  // Without /proc, or past 2 MiB, argv0 is resolved against the current directory.
  const std::string exe = absolutePath(argv0 != nullptr ? argv0 : "", currentDirectory());
  return exe.substr(0, std::max<std::size_t>(exe.rfind('/'), 1));
}

std::string defaultConfigPath(const std::string& programDir) {
  // The name as it is spelled on disk, so that KORVED.CFG copied from DOS
  // counts too.
  if (const std::string here = lngio::findPlainFile(".", "korved.cfg"); !here.empty()) return here.substr(2);
  if (std::string own = lngio::findPlainFile(programDir, "korved.cfg"); !own.empty()) return own;
  // When neither exists, the path still points into the program directory; prepareFirstConfig
  // deals with the missing file.
  return programDir + "/korved.cfg";
}

std::string prepareFirstConfig(const std::string& configPath, const std::string& pristine, bool named) {
  // Nothing to do when -c named the file or a plain file is already there.
  if (named || isPlainFile(configPath)) return {};
  const std::string parent = dirPart(configPath);
  // A bare file name has no directory part, so the copy goes to the current directory.
  const std::string dir = parent.empty() ? "." : parent;
  const std::string name(fileNamePart(configPath));
  const std::string sample = pristine.empty() ? "" : lngio::findPlainFile(pristine, kSampleConfigName);
  const std::string what =
      "your name (UserName), your address (Address) and your message areas (AreaDef). The areas can "
      "also be read from your tosser's configuration with AreaFile";
  // A missing sample or a failed copy gives the second text, which asks the user to write the
  // file.
  if (!sample.empty() && lngio::copyNewFile(sample, dir, name))
    return "No configuration was found, so a sample was copied to\n" + configPath +
           "\nEdit it before the next start: " + what + ", as its comments show.";
  return "No configuration was found. Write one at\n" + configPath + "\nwith " + what +
         " (see korved.sample.cfg in share/korvane of an installation).";
}

// Reads the globals startUp sets, so it means something only after startUp.
std::string prepareFirstConfig() { return prepareFirstConfig(configPath, pristineDir, configNamed); }

void copyMissingFiles(const std::string& programDir, const std::string& pristine) {
  if (pristine.empty()) return;
  for (const char* name : kCopiedFiles) {
    // A name programDir already has is left alone.
    if (!lngio::findPlainFile(programDir, name).empty()) continue;
    if (const std::string source = lngio::findPlainFile(pristine, name); !source.empty())
      lngio::copyNewFile(source, programDir, name);
  }
}

std::optional<int> startUp(int argc, char** argv) {
  // Every message printed before an exit must show at once.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Installed first, so an allocation failure anywhere in the start-up ends through outofmemory().
  installOutOfMemoryHandler();

  // Ctrl-C and Ctrl-\ are keys of the editor. A printer or tool pipe that
  // closes early must not kill the program either.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);

  ProgramDirInputs in;
  in.korvaneHome = environment("KORVANE_HOME");
  in.xdgConfigHome = environment("XDG_CONFIG_HOME");
  in.home = homeDirectory();
  in.exeDir = executableDir(argc > 0 ? argv[0] : nullptr);
  in.cwd = currentDirectory();
  // Needed before the command line, since the default configuration path depends on it.
  programDir = chooseProgramDir(in);

  CommandLineOptions options;
  const std::string defaultConfig = defaultConfigPath(programDir);
  // Seeding the option with the default lets the usage text show it and lets -c replace it.
  options.configPath = defaultConfig;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (parseCommandLine(args, options) == CommandLineResult::Usage) {
    std::fputs(usageText(options.configPath).c_str(), stdout);
    return kUsageExitCode;
  }
  // Named means the path differs from the default, so -c giving exactly the default path counts as
  // not named.
  configNamed = options.configPath != defaultConfig;
  configPath = options.configPath;
  // Sizes that were not given keep their current values.
  if (options.screenWidthGiven) screenWidth = options.screenWidth;
  if (options.screenHeightGiven) screenHeight = options.screenHeight;
  screenWidthGiven = options.screenWidthGiven;
  screenHeightGiven = options.screenHeightGiven;
  // Writing the area file also runs without the interface.
  writeAreafile = noInterface = options.writeAreafile;

  // A pristine copy comes from an installation, or in a build tree from
  // beside the executable when the program directory is elsewhere.
  std::string pristine = installedDataDir(in.exeDir);
  // With no installed language file, the executable's directory serves as pristine only when it is
  // not the program directory itself; else pristine stays empty and nothing is copied.
  if (!isPlainFile(pristine + "/" + kLanguageFileName)) pristine = in.exeDir != programDir ? in.exeDir : "";
  pristineDir = pristine;
  // Files are copied before the language is loaded; loadLanguage gets the pristine directory as
  // well.
  copyMissingFiles(programDir, pristine);
  loadLanguage(programDir, pristine);

  // Seconds of the start time shifted left five bits: the low five bits start at zero and the top
  // five bits of the time are dropped.
  msgSerial = static_cast<std::uint32_t>(std::time(nullptr)) << 5;
  longPid = kLongPidText;
  shortPid = kShortPidText;
  return std::nullopt;
}
