/*
 * Fixture for end-to-end tests. SetUp gives each test a fresh tree in the temporary directory with
 * an empty home and a copy of the demo. startKorved runs the editor in a tmux session, and the
 * helpers move it from the area list to the message list and reader and back out. TearDown ends
 * the session and waits for the editor to exit before removing the tree.
 */
#include "tests/e2e/demo_editor.h"

#include <unistd.h>

#include "tests/e2e/demo_copy.h"
#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace e2e {

void DemoEditorTest::SetUp() {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_FALSE(pristineDemo().empty()) << "mkdemo failed";
  // Suite and test name (a parameterised one holds slashes), so that every
  // test starts on a fresh tree even when tests run in parallel.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  root = fs::temp_directory_path() / ("kve2e-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(root);
  fs::create_directories(root / "home");
  demoConfig = copyDemo(root / "demo");
}

void DemoEditorTest::TearDown() {
  endSession();
  removeTestTree(root);
}

void DemoEditorTest::startKorved(const KorvedStart& how) {
  session = std::make_unique<TmuxSession>(how.width, how.height);
  std::vector<std::string> env = {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  env.insert(env.end(), how.env.begin(), how.env.end());
  const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
  // The shell wrapper changes to the test's root and runs korved with the copied config. The extra
  // arguments are left unquoted so they split into words. It then prints EXIT= with the status for
  // tests to wait on. The parameters are $0 korved, $1 the config path, $2 the root and $3 the
  // arguments.
  ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\" $3; echo \"EXIT=$?\"", korved,
                              configPath().string(), root.string(), how.args},
                             env));
  if (!how.ready.empty()) {
    ASSERT_TRUE(session->waitForText(how.ready)) << session->capture();
  }
}

// The editor's pid is taken before the reset, because the pane pid reads 0 once the server is
// gone. The editor then gets up to 500 checks 20 ms apart, about ten seconds, to exit before the
// tree is removed.
void DemoEditorTest::endSession() {
  if (!session) return;
  const int pane = session->panePid();  // 0 once the server is gone
  const int pid = pane > 0 ? childProcess(pane) : 0;
  session.reset();
  for (int i = 0; pid > 0 && i < 500 && processRunning(pid); ++i) ::usleep(20000);
}

// A row outside the captured screen gives an empty string.
std::string DemoEditorTest::line(int row) const {
  const auto l = lines(session->capture());
  return row >= 0 && row < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(row)] : std::string();
}

void DemoEditorTest::openList(const std::string& tag) {
  if (!tag.empty()) {
    // Down until the status line names the area, or stops changing at the
    // end of the list.
    for (int i = 0; i < 40 && statusLine().find(tag + ":") == std::string::npos; ++i) {
      const std::string before = statusLine();
      session->sendKeys({"Down"});
      if (!session->waitFor([&](const std::string&) { return statusLine() != before; }, 2000)) break;
    }
    ASSERT_NE(statusLine().find(tag + ":"), std::string::npos) << session->capture();
  }
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("\u2554") != std::string::npos; }))
      << session->capture();
}

void DemoEditorTest::openReader(const std::string& tag) {
  ASSERT_NO_FATAL_FAILURE(openList(tag));
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
}

// For pos 2 and count 5, the top line must contain " 2 of 5 (#".
bool DemoEditorTest::waitMessage(int pos, int count) const {
  const std::string want = " " + std::to_string(pos) + " of " + std::to_string(count) + " (#";
  return session->waitFor([&](const std::string& s) {
    const auto l = lines(s);
    return !l.empty() && l[0].find(want) != std::string::npos;
  });
}

// Each Escape waits for the screen it leads to before the next key is sent.
void DemoEditorTest::quitFromReader() {
  session->sendKeys({"Escape"});  // reader -> message list
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(0).rfind("\u2554", 0) == 0; }))
      << session->capture();
  session->sendKeys({"Escape"});  // message list -> area list
  ASSERT_TRUE(session->waitFor([&](const std::string&) { return line(1).find(" Area ") != std::string::npos; }))
      << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitForText("Leave Korvane?"));
  session->sendKeys({"y"});
  ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
}

}  // namespace e2e
