// Filling the demo's message bases through the message base kit.
#pragma once

#include <string>

#include "tools/mkdemo/demoareas.h"

// Writes every message of area into its base under dir (absolute), links
// each reply to the message it answers, and sets the user's lastread. An
// error text on failure.
std::string writeDemoArea(const DemoArea& area, const DemoUser& user, const std::string& dir);
