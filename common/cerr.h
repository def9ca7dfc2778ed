// The critical-error policy: a failing device or disk must turn into an
// ordinary failure of the call that met it, never into a question to the
// user. On Linux every failing system call already returns its error code
// (ENOSPC, EROFS, EIO, ...) to the caller, so there is no handler to
// install or remove; the calls stay so that start-up and shutdown keep
// their fixed order in both programs.
#pragma once

// Puts the policy in force (once at start-up); nothing to do on Linux.
void init_critical_error_handler();
// Ends it (once at shutdown); nothing to do on Linux.
void done_critical_error_handler();
