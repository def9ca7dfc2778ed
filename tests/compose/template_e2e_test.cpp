// The reader's per-area choices in a terminal, on the demo setup with two
// taglines added: the tagline pick list, a choice that stays for the area,
// and the template file prompt.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_copy.h"
#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// Ctrl-I as an extended key (CSI 105;5u): a plain terminal sends Tab.
const std::string kCtrlI = "\x1b[105;5u";

class TemplateE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(e2e::pristineDemo().empty()) << "mkdemo failed";
    root = fs::temp_directory_path() / ("kvtpl-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    std::string cfg = e2e::copyDemo(root / "demo");
    // Taglines of the default block, ahead of any group block.
    const std::string origin = "Origin \"Lindqvist Point, Hamburg\"\n";
    const std::size_t at = cfg.find(origin);
    ASSERT_NE(at, std::string::npos);
    cfg.insert(at + origin.size(), "Tagline \"Meow says the cat\"\nTagline \"Purr says the other\"\n");
    std::ofstream(root / "demo" / "korved.cfg") << cfg;

    session = std::make_unique<e2e::TmuxSession>(80, 25);
    const std::string korved = std::string(KORVANE_BIN_DIR) + "/korved";
    ASSERT_TRUE(session->start({"/bin/sh", "-c", "cd \"$2\" && \"$0\" -c \"$1\"; echo \"EXIT=$?\"", korved,
                                (root / "demo" / "korved.cfg").string(), root.string()},
                               {"KORVANE_HOME=" + (root / "home").string(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(session->waitForText(": lastread")) << session->capture();
  }
  void TearDown() override {
    session.reset();
    e2e::removeTestTree(root);
  }

  // The first area in the list opened in the reader.
  void openReader() {
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("\u2554") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Enter"});
    ASSERT_TRUE(session->waitForText(" Subj ")) << session->capture();
  }
  // The row (with colour escapes) that shows text, with text blanked out,
  // so that two rows compare by their colours alone.
  std::string colouredRow(const std::string& text) {
    for (std::string row : e2e::lines(session->capture(true))) {
      const std::size_t at = row.find(text);
      if (at == std::string::npos) continue;
      // From the list's left border to the end of the item: the message
      // text beside the list and the scroll indicator are no part of it.
      const std::size_t border = row.rfind("\u2502", at);
      if (border == std::string::npos) return {};
      return row.substr(border, at - border) + std::string(text.size(), '#');
    }
    return {};
  }

  // Back to the area list and out, one Escape at a time.
  void quit() {
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return e2e::lines(s)[0].rfind("\u2554", 0) == 0; }))
        << session->capture();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitFor([](const std::string& s) { return e2e::lines(s)[1].find(" Area ") != std::string::npos; }))
        << session->capture();
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText("Leave Korvane?"));
    session->sendKeys({"y"});
    ASSERT_TRUE(session->waitForText("EXIT=0")) << session->capture();
  }

  fs::path root;
  std::unique_ptr<e2e::TmuxSession> session;
};

TEST_F(TemplateE2E, TaglinePickListAndTemplatePrompt) {
  openReader();
  session->sendBytes(kCtrlI);
  ASSERT_TRUE(session->waitForText("Purr says the other")) << session->capture();
  const std::string screen = session->capture();
  EXPECT_NE(screen.find("Choose tagline"), std::string::npos) << screen;
  EXPECT_NE(screen.find("(random)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Meow says the cat"), std::string::npos) << screen;
  // Random is focused first: its row is coloured unlike the entries.
  EXPECT_NE(colouredRow("(random)          "), colouredRow("Meow says the cat "));

  // The second entry is chosen; the list opens on it the next time.
  session->sendKeys({"Down"});
  session->sendKeys({"Down"});
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Purr says") == std::string::npos; }))
      << session->capture();
  session->sendBytes(kCtrlI);
  ASSERT_TRUE(session->waitForText("Purr says the other")) << session->capture();
  EXPECT_NE(colouredRow("Purr says the other"), colouredRow("Meow says the cat  "));
  EXPECT_EQ(colouredRow("(random)           "), colouredRow("Meow says the cat  "));
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Purr says") == std::string::npos; }))
      << session->capture();

  // The template file prompt shows the area's file; a new name is kept.
  session->sendKeys({"C-t"});
  ASSERT_TRUE(session->waitForText("Template file:")) << session->capture();
  EXPECT_NE(session->capture().find("korved.tpl"), std::string::npos) << session->capture();
  session->sendText("cats.tpl");
  session->sendKeys({"Enter"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Template file:") == std::string::npos; }))
      << session->capture();
  session->sendKeys({"C-t"});
  ASSERT_TRUE(session->waitForText("Template file:")) << session->capture();
  EXPECT_NE(session->capture().find("cats.tpl"), std::string::npos) << session->capture();
  session->sendKeys({"Escape"});
  ASSERT_TRUE(session->waitFor([](const std::string& s) { return s.find("Template file:") == std::string::npos; }))
      << session->capture();
  quit();
}

}  // namespace
