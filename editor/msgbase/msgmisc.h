// The user's own names and addresses, the MSGID serial and the random line
// picker used for random origins and taglines.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/addrmisc.h"

// One of the user's configured names, with the address that belongs to it
// (zero when none was given).
struct UserIdentity {
  std::string name;
  address addr{};
};

// True when name (if given) equals one of the identity names without regard
// to case, or addr (if given) equals the address of one of them; otherwise,
// for an addr with a non-zero zone, when it equals one of the own akas.
bool isItMine(const char* name, const address* addr, std::span<const UserIdentity> identities,
              std::span<const address> akas);

// The serial written in MSGID lines: seeded once with the start time in
// seconds times 32, raised by one for each new MSGID.
class MsgIdSerial {
 public:
  explicit MsgIdSerial(std::time_t start = std::time(nullptr))
      : value_(static_cast<std::uint32_t>(static_cast<std::uint64_t>(start) * 32u)) {}
  // Raises the counter and returns the new value.
  std::uint32_t next() { return ++value_; }
  // The value as MSGID lines carry it: exactly eight lower-case hex digits.
  static std::string text(std::uint32_t serial);

 private:
  std::uint32_t value_;
};

// The program's serial counter (seeded on first use).
MsgIdSerial& msgIdSerial();

// Picks a random line of a text file. cachedCount keeps the file's line
// count between calls (counted again when not above 0). Lines are read at
// most 79 characters at a time, so a longer line counts as several. Returns
// the line with trailing blanks removed; an empty file gives an empty text;
// a file that cannot be opened gives the previous pick unchanged.
// rnd supplies the random value (std::rand when empty).
std::string randomLine(const std::string& path, std::int32_t& cachedCount,
                       const std::function<std::uint32_t()>& rnd = {});
