// The areafile switch (-w): read the configuration, complete the area
// list, write areafile.inc, and end without a user interface.
#pragma once

// Writes the areafile of the loaded area list into the data directory. A
// failure is reported with language text 172 and the file name. True when
// the file was written.
bool saveAreafile();

// The whole -w run after start-up, headless: status texts and reports go
// to standard error, nothing waits for a key. Load phase (configuration,
// completion, group blocks), the areafile, then the shutdown steps that
// apply (lastread state, exit banner). Returns the exit code: exitCode, or
// 1 when the configuration is unusable or the areafile could not be written.
int runAreafileMode();
