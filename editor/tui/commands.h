// The window commands that keys can be bound to.
//
// A command's number is the CRC-16 keyword hash of its name and its first
// letter is the window it belongs to: A area list, L message list,
// R reader, E internal editor. Key definition files name a command either
// by a word that hashes to its number (with the right first letter) or by
// the descriptive name the documentation uses; both come from this table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tui {

struct CommandInfo {
  std::uint16_t code;
  char context;                 // 'A', 'L', 'R' or 'E'
  std::string_view name;        // descriptive name, e.g. "ReaderQuit"
  std::string_view classic;     // a word whose hash is code, or empty
};

// Every command, by context and then name.
std::span<const CommandInfo> commandTable();

// The command named by word: a descriptive name or classic word (ignoring
// case), else a word whose keyword hash and first letter match a command.
const CommandInfo* findCommand(std::string_view word);

// The command with this code in this context, or none.
const CommandInfo* commandByCode(std::uint16_t code, char context);

// The type-keys command of each context: its arguments are typed as keys.
constexpr std::uint16_t kTypeKeysList = 0xA473;
constexpr std::uint16_t kTypeKeysReader = 0xD851;
constexpr std::uint16_t kTypeKeysArea = 0xDE80;
constexpr std::uint16_t kTypeKeysEditor = 0xF4FE;

// True for the four type-keys commands.
constexpr bool isTypeKeys(std::uint32_t command) {
  return command == kTypeKeysList || command == kTypeKeysReader || command == kTypeKeysArea ||
         command == kTypeKeysEditor;
}

}  // namespace tui
