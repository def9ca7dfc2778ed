/*
 * Maps each index error code to its fixed text and sends fatal errors through one handler, held in
 * a file-local pointer that set_handler replaces. error calls the installed handler first and then
 * the default one, so even a handler that returns still ends the program with exit code 255. text
 * builds the console wording as a single string and adds the record number only when offset is not
 * 0.
 */
#include "bp/bp_err.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace bp_err {
namespace {

Handler g_handler = nullptr;

}  // namespace

const char* message(int code) {
  switch (code) {
    case kOpenClose: return "Cannot open/close index.";
    case kRead: return "Error while reading index.";
    case kWrite: return "Error while writing index.";
    case kRevision: return "Invalid revision, rebuild index.";
    default: return "Unknown index error.";
  }
}

std::string text(int code, std::int32_t offset) {
  std::string out = "FATAL ERROR! ";
  out += message(code);
  if (offset != 0) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " - Record Number %" PRId32, offset);
    out += buf;
  }
  return out;
}

void set_handler(Handler handler) { g_handler = handler; }

void default_handler(int code, std::int32_t offset) {
  std::printf("\nFATAL ERROR!\n");
  if (offset != 0)
    std::printf("%s - Record Number %" PRId32, message(code), offset);
  else
    std::printf("%s", message(code));
  std::printf("\n\n");
  std::fflush(stdout);
  std::exit(255);
}

void error(int code, std::int32_t offset) {
  if (g_handler != nullptr) g_handler(code, offset);
  default_handler(code, offset);
}

}  // namespace bp_err
