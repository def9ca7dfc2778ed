// Shared set-up of the configuration tests: the program's language table
// loaded from a copy of the built language file, fresh settings and area
// list, and a scratch directory for configuration files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ConfigTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the scratch directory and returns its path.
  std::string writeFile(const std::string& name, const std::string& content);
  // Writes text as korved.cfg, reads it with readConfig and returns what
  // was reported (standard error).
  std::string readCfg(const std::string& text);
  // The scratch directory.
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Loads the program's language table once per test program.
void loadTestLanguage();
