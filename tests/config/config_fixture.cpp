/*
 * Gives each configuration test fresh global state and its own scratch directory: SetUp loads the
 * language table once, names the directory after the process id, suite and test, and resets the
 * area list and configuration. TearDown resets them again and removes the directory. readCfg
 * writes text as korved.cfg there and returns what readConfig printed to standard error.
 */
#include "config_fixture.h"

#include <unistd.h>

#include <fstream>

#include "editor/config/arealist.h"
#include "editor/config/reader.h"
#include "editor/config/settings.h"
#include "editor/tui/language.h"
#include "tests/tui/viewtest_util.h"

namespace fs = std::filesystem;

void loadTestLanguage() {
  // ASSERT_EQ returns from this function on failure before the flag is set, so a failed load is
  // tried again by the next test.
  static bool loaded = false;
  if (loaded) return;
  ASSERT_EQ(tui::testing_support::loadBuiltLanguage(1), LanguageStatus::Ok);
  loaded = true;
}

void ConfigTest::SetUp() {
  loadTestLanguage();
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  dir_ = fs::temp_directory_path() /
         ("kvcfg_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  resetAreaList();
  resetConfig();
}

void ConfigTest::TearDown() {
  resetAreaList();
  resetConfig();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string ConfigTest::writeFile(const std::string& name, const std::string& content) {
  const fs::path p = dir_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p.string();
}

std::string ConfigTest::readCfg(const std::string& text) {
  const std::string path = writeFile("korved.cfg", text);
  testing::internal::CaptureStderr();
  readConfig(path);
  return testing::internal::GetCapturedStderr();
}
