// The reader's per-area choices in a terminal, on the demo setup with two
// taglines added: the tagline pick list, a choice that stays for the area,
// and the template file prompt.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/demo_editor.h"

namespace {

// Ctrl-I as an extended key (CSI 105;5u): a plain terminal sends Tab.
const std::string kCtrlI = "\x1b[105;5u";

class TemplateE2E : public e2e::DemoEditorTest {
 protected:
  void SetUp() override {
    DemoEditorTest::SetUp();
    if (!ready()) return;
    // Taglines of the default block, ahead of any group block.
    const std::string origin = "Origin \"Lindqvist Point, Hamburg\"\n";
    const std::size_t at = demoConfig.find(origin);
    ASSERT_NE(at, std::string::npos);
    demoConfig.insert(at + origin.size(), "Tagline \"Meow says the cat\"\nTagline \"Purr says the other\"\n");
    std::ofstream(configPath()) << demoConfig;
    startKorved();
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
  quitFromReader();
}

}  // namespace
