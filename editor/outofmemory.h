// The editor's allocation stop: running out of memory ends the program.
#pragma once

// Gives the terminal back, prints language text 2 and ends the program with
// exit code 1. Nothing else runs: with no memory left, state files could
// only be written half.
[[noreturn]] void outofmemory();

// Makes every failed allocation (operator new) end in outofmemory().
void installOutOfMemoryHandler();
