// The first start of an installed korved (make install with DESTDIR, so the
// pristine files are found relative to the executable): its per-user
// directory gets the pristine files, the sample configuration when there is
// no configuration at all, and a note on which file to edit; later starts
// copy nothing and never replace what the user changed.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"
#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

using e2e::slurp;

const char kNote[] = "No configuration was found, so a sample was copied to\n";

class FirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "firstrun.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    home_ = root_ / "home";
    work_ = root_ / "work";
    fs::create_directories(home_);
    fs::create_directories(work_);
    user_ = home_ / ".config/korvane";

    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = KORVANE_SOURCE_DIR;
    setup.env = {{"MAKEFLAGS", ""}, {"MFLAGS", ""}, {"MAKELEVEL", ""}};
    const auto r = e2e::runProcess("/usr/bin/make", {"--no-print-directory", "install", "BUILD=" KORVANE_BUILD_DIR,
                                                     "DESTDIR=" + (root_ / "dest").string(), "PREFIX=/usr"},
                                   setup);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    korved_ = (root_ / "dest/usr/bin/korved").string();
    share_ = root_ / "dest/usr/share/korvane";
    // Installed files belong to root and are read-only for everyone else:
    // the program must work from its own copies.
    for (const auto& e : fs::directory_iterator(share_)) fs::permissions(e.path(), fs::perms(0444));
  }
  void TearDown() override { fs::remove_all(root_); }

  // korved with args, as a user whose home is home_ and who has set none of
  // the variables that choose another program directory.
  e2e::ProcessResult run(std::vector<std::string> args) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = work_;
    setup.env = {{"HOME", home_.string()}, {"KORVANE_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
    return e2e::runProcess(korved_, std::move(args), setup);
  }

  // What each copy in the user's directory should hold: the pristine
  // files under their own names, the sample as korved.cfg.
  std::map<std::string, std::string> expectedCopies() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(share_)) {
      // Directories (the code page 866 maps) are alternatives the user
      // copies by hand; a first start copies files only.
      if (!e.is_regular_file()) continue;
      const std::string name = e.path().filename();
      files[name == "korved.sample.cfg" ? "korved.cfg" : name] = slurp(e.path());
    }
    return files;
  }

  // The inode of every file in the user's directory: a copy made again
  // would be a new file.
  std::map<std::string, ino_t> inodes() const {
    std::map<std::string, ino_t> out;
    for (const auto& e : fs::directory_iterator(user_)) {
      struct stat st {};
      if (::stat(e.path().c_str(), &st) == 0) out[e.path().filename()] = st.st_ino;
    }
    return out;
  }

  fs::path root_, home_, work_, user_, share_;
  std::string korved_;
};

TEST_F(FirstRun, EmptyHomeGetsThePristineFilesAndTheSampleOnceAndNothingIsReplaced) {
  const auto first = run({"-w"});
  EXPECT_EQ(first.exitCode, 1);
  const std::string cfg = (user_ / "korved.cfg").string();
  EXPECT_NE(first.err.find(kNote + cfg + "\nEdit it before the next start:"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("UserName"), std::string::npos);
  EXPECT_NE(first.err.find("AreaFile"), std::string::npos) << "the note says the areas can be imported";
  EXPECT_EQ(first.err.find("Error opening language file"), std::string::npos) << first.out << first.err;

  const auto expected = expectedCopies();
  ASSERT_TRUE(expected.count("zephkeys.cfg") && expected.count("korved.lng") && expected.count("korved.hlp"));
  for (const auto& [name, content] : expected) {
    // The language file is stamped on its first load; the others are as shipped.
    if (name != "korved.lng") {
      EXPECT_EQ(slurp(user_ / name), content) << name;
    }
    EXPECT_TRUE((fs::status(user_ / name).permissions() & fs::perms::owner_write) != fs::perms::none) << name;
  }
  EXPECT_EQ(inodes().size(), expected.size());

  // The second start finds the configuration: it reads the sample (and
  // writes its areafile and state), but copies and replaces nothing.
  const auto before = inodes();
  std::ofstream(user_ / "zephkeys.cfg") << "; my own keys\n";
  const auto second = run({"-w"});
  EXPECT_EQ(second.err.find("No configuration"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("Reading configuration"), std::string::npos) << second.err;
  EXPECT_EQ(slurp(user_ / "zephkeys.cfg"), "; my own keys\n");
  EXPECT_EQ(slurp(user_ / "korved.cfg"), expected.at("korved.cfg"));
  for (const auto& [name, inode] : before) EXPECT_EQ(inodes().at(name), inode) << name << " was copied again";

  // A file the user removed comes back on the next start; the others stay.
  fs::remove(user_ / "readmaps.dat");
  run({"-w"});
  EXPECT_EQ(slurp(user_ / "readmaps.dat"), expected.at("readmaps.dat"));
  EXPECT_EQ(slurp(user_ / "zephkeys.cfg"), "; my own keys\n");
}

TEST_F(FirstRun, ConfigurationNamedWithDashCIsNeverReplacedByTheSample) {
  // A file the user named is that file: missing, it is reported as before,
  // and no sample appears anywhere.
  const auto r = run({"-w", "-c", "mine.cfg"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Cannot open file mine.cfg"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("No configuration was found"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work_ / "mine.cfg"));
  EXPECT_FALSE(fs::exists(user_ / "korved.cfg"));

  // A korved.cfg in the current directory is a configuration too.
  std::ofstream(work_ / "korved.cfg") << "; nothing yet\n";
  const auto here = run({"-w"});
  EXPECT_EQ(here.err.find("No configuration was found"), std::string::npos) << here.err;
  EXPECT_FALSE(fs::exists(user_ / "korved.cfg"));
}

TEST_F(FirstRun, InATerminalOneBoxSaysWhichFileToEditAndStandardErrorRepeatsIt) {
  if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  e2e::TmuxSession tmux(80, 25);
  ASSERT_TRUE(tmux.start({"/bin/sh", "-c", "cd \"$1\" && \"$0\" 2>\"$1/err.txt\"; echo \"EXIT=$?\"; exec sleep 60",
                          korved_, work_.string()},
                         {"HOME=" + home_.string(), "KORVANE_HOME=", "XDG_CONFIG_HOME=", "LANG=C.UTF-8"}));
  const std::string cfg = (user_ / "korved.cfg").string();
  ASSERT_TRUE(tmux.waitForText("No configuration was found")) << tmux.capture();
  const std::string screen = tmux.capture();
  EXPECT_NE(screen.find(cfg), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Cannot open file"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("No name is configured"), std::string::npos) << screen;

  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("EXIT=1")) << tmux.capture();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0") << "the screen was not given back";
  const std::string err = slurp(work_ / "err.txt");
  EXPECT_NE(err.find(kNote + cfg + "\n"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_regular_file(cfg));
}

}  // namespace
