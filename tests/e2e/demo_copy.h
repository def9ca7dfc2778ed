// The demo setup for end-to-end tests: mkdemo runs once per test program,
// and each test works on a copy of its result.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// The demo setup made by the built mkdemo in a directory of this process;
// empty when mkdemo failed.
const std::filesystem::path& pristineDemo();

// Copies the pristine demo to dir and rewrites the absolute paths that
// mkdemo wrote into its korved.cfg to point into the copy. Returns the
// rewritten configuration text (also written to dir/korved.cfg).
std::string copyDemo(const std::filesystem::path& dir);

// Removes a test's directory right after its tmux session went. The editor
// ends on the hangup and may still be placing its state files there, so a
// removal that meets a file vanishing under it is tried again (for about
// two seconds); whatever stays is left for the system's temporary cleanup.
void removeTestTree(const std::filesystem::path& dir);

}  // namespace e2e
