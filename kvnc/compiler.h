// The nodelist compiler proper: compiles every configured list into
// nodelist.kvn (the compiled file names), nodelist.kvi (by address) and
// userlist.kvi (by sysop name).
//
// nodelist.kvn, one record per configured nodelist, in order (also for a
// list that cannot be opened, so record numbers stay the list numbers):
//   0 length n (u8), 1 the file name (n bytes, no NUL)
//
// The three files are written under temporary names in the output
// directory, synced and renamed into place only when everything was
// compiled: a reader of the old files, a crash or a full disk never meets a
// half-written index. A fatal index error removes the temporary files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/addrmisc.h"
#include "kvnc/config.h"

// Output file names.
inline constexpr const char* kNodelistKvn = "nodelist.kvn";
inline constexpr const char* kNodelistKvi = "nodelist.kvi";
inline constexpr const char* kUserlistKvi = "userlist.kvi";

// The status of an address against the patterns: true when it is compiled
// (it matches an include pattern, or no exclude pattern).
bool address_wanted(const _config& cfg, const aka& a);

// Compiles everything configured, printing progress to out. Returns the
// exit code (0); index failures end the program (bp_err).
int compile_all(const _config& cfg, std::FILE* out);
