// Critical-error policy: system call failures already are plain error
// results on Linux.
#include "common/cerr.h"

void init_critical_error_handler() {}

void done_critical_error_handler() {}
