// The scans' progress on the screen: status text 83 while a scan runs, the
// progress box with the position, count and tag of each area (language
// text 87), and Escape to stop. Headless, the status goes to the status
// sink and no box is shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/config/areascan.h"
#include "editor/tui/progressbox.h"

class ScanBox : public ScanProgress {
 public:
  // status receives the status texts (may be empty).
  explicit ScanBox(std::function<void(const std::string&)> status) : status_(std::move(status)) {}
  ~ScanBox() override;

  void begin(const std::string& status) override;
  void step(int position, int total, const std::string& text) override;
  bool escapePressed() override;
  void end() override;

 private:
  std::function<void(const std::string&)> status_;
  std::unique_ptr<tui::TProgressBox> box_;
};

// What the scans need from the configuration: how bases are opened and the
// user's names (kept alive by this module for the whole run).
ScanSetup scanSetup();
