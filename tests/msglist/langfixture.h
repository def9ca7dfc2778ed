// Loads the built language file once for a test suite (a copy: loading
// stamps the file) and gives each test a blank 80x25 in-memory screen whose
// palette entry n holds n.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/tui/language.h"
#include "editor/tui/screen.h"
#include "tests/tui/viewtest_util.h"

namespace msglist_test {

class ScreenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(tui::testing_support::loadBuiltLanguage(), LanguageStatus::Ok); }
  void SetUp() override {
    tui::screenInit(80, 25);
    tui::testing_support::numberedPalette();
  }
  void TearDown() override { tui::screenEnd(); }
};

}  // namespace msglist_test
