#include "editor/config/arealist/scanbox.h"

#include <vector>

#include "editor/config/baseoptions.h"
#include "editor/config/settings.h"
#include "editor/tui/msgbox.h"

ScanBox::~ScanBox() = default;

void ScanBox::begin(const std::string& status) {
  if (status_) status_(status);
  if (tui::screenStarted()) box_ = std::make_unique<tui::TProgressBox>();
}

void ScanBox::step(int position, int total, const std::string& text) {
  // The filled text may hold a tag from a configuration: a '%' in it is
  // text, never a directive.
  if (box_) box_->update(position, total, "%s", {text});
}

bool ScanBox::escapePressed() { return box_ && tui::escapePressed(); }

void ScanBox::end() {
  box_.reset();
  if (status_) status_("");
}

ScanSetup scanSetup() {
  static std::vector<std::string> names;
  names.clear();
  for (const AreaIdentity& id : config().identities) names.push_back(id.name);
  ScanSetup setup;
  setup.options = &baseOptions();
  setup.userNames = names;
  return setup;
}
