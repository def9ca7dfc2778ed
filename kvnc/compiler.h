// The nodelist compiler proper: compiles every configured list into
// nodelist.kvn (the compiled file names), nodelist.kvi (by address) and
// userlist.kvi (by sysop name).
//
// nodelist.kvn, one record per configured nodelist, in order (record
// numbers are the list numbers):
//   0 length n (u8), 1 the file name (n bytes, no NUL)
//
// The three files are written under temporary names in the output
// directory, synced and renamed into place only when everything was
// compiled: a reader of the old files, a crash or a full disk never meets a
// half-written index. When a list cannot be opened or read, or a fatal
// index error happens, the temporary files are removed and the files of the
// previous run stay as they were. So they are when a signal that ends the
// program arrives during the compile; temporary files that a killed earlier
// run left in the output directory are removed at the start.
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

// Exit code of a run in which a configured list could not be compiled.
inline constexpr int kListFailed = 1;

// Compiles everything configured, printing what happens to out, and the
// share of each list read so far when progress is set (out is a terminal).
// Returns the exit code: 0, or kListFailed (each failed list named in the
// output); index failures end the program (bp_err) with the file named.
int compile_all(const _config& cfg, std::FILE* out, bool progress);
