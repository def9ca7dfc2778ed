// The key definition file (zephkeys.cfg): key bindings, macros and the
// user menu.
//
// Each line binds a key description to a command list, or defines a menu
// item ("MenuAll", "MenuOpus", "MenuHudson", "MenuJAM", "MenuSquish" and a
// quoted text, '~' marking the hot letter). After a command, a quoted token
// is a text argument and a token beginning with '#', '^' or '@', or a key
// name, is a key argument. Lines beginning with the platform words Dos or
// 386 are read without that word; lines beginning with OS2, W32, Unix or
// Linux are ignored. Errors are collected, never fatal: the line or token is
// skipped and reading goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/tui/keybind.h"

namespace tui {

// Language texts of the key definition errors.
constexpr int kTextBadLine = 25;      // file name, line number
constexpr int kTextBadCommand = 174;  // file name, line number, token
constexpr int kTextTooManyFaults = 129;  // file name
// A file with more faults than this is not a key file: the rest of it is
// skipped, so a damaged one never opens thousands of boxes in a row.
constexpr std::size_t kMaxKeyFileErrors = 100;
constexpr int kTextNoBindings = 176;  // file name

// Longest line read; the rest of a longer line is dropped.
constexpr std::size_t kMaxKeyLine = 8191;
// Most tokens of one command list.
constexpr std::size_t kMaxKeyTokens = 128;

struct KeyFileError {
  int text = 0;       // kTextBadLine, kTextBadCommand or (last) kTextTooManyFaults
  int line = 0;       // from 1
  std::string token;  // the unknown token (kTextBadCommand)
};

// Reads the key definitions of text (the content of the file fileName) into
// bindings and returns the errors found, in order.
std::vector<KeyFileError> parseKeyFile(std::string_view text, KeyBindings& bindings);

// Reads the file at path; false (and no change) when it cannot be read.
bool loadKeyFile(const std::string& path, KeyBindings& bindings, std::vector<KeyFileError>& errors);

// The key file to read: the configured one if it exists, else zephkeys.cfg
// in the current directory, else zephkeys.cfg in the data directory (which
// is returned even when it does not exist, for the error message).
std::string findKeyFile(std::string_view configured, std::string_view dataDir);

// What the load phase's key step did.
struct KeyLoadResult {
  std::string path;                  // the key file looked for
  bool fileRead = false;             // it existed and was read
  std::vector<KeyFileError> errors;  // to show one by one (texts 25 and 174)
  bool empty = false;                // no binding at all: show text 176 with path, no interface
};

// The key step of the load phase: the built-in bindings when the
// configuration asks for them, then the key file (found by findKeyFile).
KeyLoadResult loadKeyBindings(KeyBindings& bindings, bool defaults, std::string_view configured,
                              std::string_view dataDir);

// The message of an error, from the language text of its number (its
// placeholders: file name, line number, token).
std::string keyFileErrorText(std::string_view languageText, std::string_view fileName,
                             const KeyFileError& error);

}  // namespace tui
