// The demo's configuration file korved.cfg.
#pragma once

#include <string>

#include "tools/mkdemo/demoareas.h"

// The text of korved.cfg for the setup whose files are in dir (absolute).
std::string demoConfigText(const DemoSetup& setup, const std::string& dir);
