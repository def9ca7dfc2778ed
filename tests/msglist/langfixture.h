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
  static void SetUpTestSuite() {
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("kvlng-ml-" + std::to_string(::getpid()));
    fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(programLanguage().loadFile(copy.string()), LanguageStatus::Ok);
    fs::remove(copy);
  }
  void SetUp() override {
    tui::screenInit(80, 25);
    tui::testing_support::numberedPalette();
  }
  void TearDown() override { tui::screenEnd(); }
};

}  // namespace msglist_test
