// Shared opening and region locks of files that mail tossers change at the
// same time.
//
// Every file is opened "deny none" (a plain open, close-on-exec). Updates
// are guarded by byte-range locks taken as open-file-description locks
// (F_OFD_SETLK): they conflict with the classic fcntl locks of other Linux
// FidoNet programs and with a second descriptor of the same file in this
// process, and closing another descriptor does not drop them. Where the
// kernel does not know OFD locks the classic F_SETLK locks are used; where
// the file system has no locking at all, locks report success as on a DOS
// machine without file sharing.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/clock.h"
#include "common/fileio.h"

// 1 when locks are not available at all: every lock and unlock then reports
// success at once. Set by initshare; 0 until then.
extern std::int32_t noshare;
// Decides noshare (the kernel always offers byte-range locks: 0) and
// returns it.
std::int32_t initshare();

// A lock is tried this many times, with kLockPauseMs between two tries.
inline constexpr int kLockTries = 16;
inline constexpr std::uint32_t kLockPauseMs = 100;
// The sharing code every caller passes to fshopen.
inline constexpr int kDenyNone = 0x40;

// Locks len bytes at pos for writing, retrying while another holder has
// them (16 tries 100 ms apart, about 1.5 s); true when locked. A length
// of 0 locks nothing and reports success. A descriptor open only for
// reading gets a read lock, which still waits for every writer.
bool slock(int handle, std::uint32_t pos, std::uint32_t len);
// Unlocks len bytes at pos, with the same retries; true on success.
bool sunlock(int handle, std::uint32_t pos, std::uint32_t len);
// slock and sunlock on an open File.
bool fslock(const File& f, std::uint32_t pos, std::uint32_t len);
bool fsunlock(const File& f, std::uint32_t pos, std::uint32_t len);

// The length of the file in bytes, or -1; the position is unchanged.
std::int64_t flength(const File& f);

// Opens filename (found case-insensitively) with an fopen-style type:
// "r" read, "r+" read and write, "w"/"w+" create or truncate, "a"/"a+"
// create and append; 'b' and 't' are ignored, 'x' adds exclusive creation.
// deny is accepted for the callers' sake; every open shares everything.
// Returns a closed File on failure (errno set) or for an unknown type.
File fshopen(std::string_view filename, std::string_view type, int deny = kDenyNone);

// True when filename (found case-insensitively) is a plain file; read-only
// files count.
bool _file_exist(std::string_view filename);
