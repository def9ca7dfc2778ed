// tools/deps: silent when every package is there; with packages missing it
// installs them through apt-get when it may, and otherwise prints the
// command to run and fails. Packages are reported missing through the
// script's KORVANE_DEPS_MISSING seam, and apt-get is a stand-in that notes
// its arguments, so nothing on the machine changes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kScript = std::string(KORVANE_SOURCE_DIR) + "/tools/deps";

class DepsScript : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "deps.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // The script may run as nobody: it must reach the stand-ins and the log.
    fs::permissions(root_, fs::perms::all);
    bin_ = root_ / "bin";
    fs::create_directories(bin_);
    log_ = root_ / "calls.log";
    // Stand-ins for apt-get (and for sudo, which runs what it is given).
    writeScript("apt-get", "echo \"apt-get $*\" >>" + log_.string());
    writeScript("sudo", "[ \"$1\" = -n ] && shift; \"$@\"");
  }
  void TearDown() override { fs::remove_all(root_); }

  void writeScript(const std::string& name, const std::string& body) {
    std::ofstream(bin_ / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(bin_ / name, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  // Links the real programs the script uses into bin_, so that PATH can be
  // bin_ alone (no real sudo, apt-get or dpkg-query unless linked).
  void linkPrograms(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      for (const char* dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"})
        if (fs::exists(fs::path(dir) / n)) {
          fs::create_symlink(fs::path(dir) / n, bin_ / n);
          break;
        }
  }
  e2e::ProcessResult run(const std::string& missing, const std::string& path, bool asNobody = false) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = root_;
    setup.env = {{"KORVANE_DEPS_MISSING", missing}, {"PATH", path}};
    if (asNobody)
      return e2e::runProcess("/usr/bin/setpriv",
                             {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", kScript}, setup);
    return e2e::runProcess("/bin/sh", {kScript}, setup);
  }
  std::string calls() const { return e2e::slurp(log_); }

  fs::path root_, bin_, log_;
};

TEST_F(DepsScript, EverythingPresentDoesNothing) {
  const auto r = run("", bin_.string() + ":" + std::getenv("PATH"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(calls(), "") << "apt-get was run although nothing is missing";
}

TEST_F(DepsScript, InstallsWhatIsMissingWhenItMay) {
  // As root apt-get runs directly; as anyone else through the stand-in sudo.
  const auto r = run("tmux crashmail", bin_.string() + ":" + std::getenv("PATH"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("apt-get install --no-install-recommends tmux crashmail"), std::string::npos) << r.err;
  EXPECT_EQ(calls(),
            "apt-get update -qq\n"
            "apt-get install -y -qq --no-install-recommends tmux crashmail\n");
}

TEST_F(DepsScript, FailedInstallStopsWithTheCommand) {
  writeScript("apt-get", "echo \"apt-get $*\" >>" + log_.string() + "; [ \"$1\" = update ]");
  const auto r = run("groff-base", bin_.string() + ":" + std::getenv("PATH"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Installing failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("apt-get install --no-install-recommends groff-base"), std::string::npos) << r.err;
}

TEST_F(DepsScript, WithoutRootPrintsTheCommandAndStops) {
  fs::remove(bin_ / "sudo");
  linkPrograms({"dpkg-query", "awk", "id"});
  const auto r = run("tmux clang", bin_.string(), ::geteuid() == 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("sudo apt-get install --no-install-recommends tmux clang\n"), std::string::npos) << r.err;
  EXPECT_EQ(calls(), "");
}

TEST_F(DepsScript, WithoutAptNamesWhatIsNeeded) {
  fs::remove(bin_ / "apt-get");
  linkPrograms({"id"});
  const auto r = run("", bin_.string());
  EXPECT_EQ(r.exitCode, 1);
  // No dpkg and none of the programs in PATH: every one of them is named.
  for (const char* program : {"cmake", "make", "g++", "tmux", "groff", "clang++"})
    EXPECT_NE(r.err.find(std::string(" ") + program), std::string::npos) << program << "\n" << r.err;
}

}  // namespace
