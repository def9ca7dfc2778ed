// The start-up window shown while the configuration is read: the product
// name drawn in box characters, the banner and the credit lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/tui/group.h"

// The five lines of the logo, each of the same visible length, in code
// page 437 box characters.
const std::vector<std::string>& startLogo();

// The four credit lines (each beginning with 03h, so they are centred).
std::string startCredits();

// Creates and draws the start-up window over the whole screen but its last
// row; deleting it gives the screen under it back.
std::unique_ptr<tui::TGroup> openStartWindow();
