// Reader of language source files, the readable form of korved.lng.
//
//   # a comment runs from '#' (outside quotes) to the end of the line
//   palette
//     0x1F 0x1E 31 ...            exactly 128 numbers (decimal or 0x hex),
//   end                           entries 1 to 128 in order
//   0 ""                          text 0, empty
//   1 "Yes/No? "                  text 1
//   9 "Error in area %s:\n"       a text may continue with more quoted
//     "%s"                        pieces, which are joined
//
// Every number from 0 to the highest one must appear exactly once; an
// unused number is written with "". Escapes inside quotes: \n (0Ah),
// \b (08h, highlight switch), \t, \r, \e (1Bh), \\, \", and \xHH for any
// other byte (01h to FFh). Bytes below 20h and above 7Eh must be written as
// escapes, so the source stays plain ASCII and its bytes mean the same in
// every editor; \x00 is refused because texts end at a NUL. A text holds at
// most 249 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LanguageSource {
  std::array<std::uint8_t, 128> palette{};
  std::vector<std::string> texts;  // text N at index N
};

// Parses a whole source. Returns false and fills errors ("line N: ...")
// when anything is wrong; every error found is reported, not only the first.
bool parseLanguageSource(std::string_view source, LanguageSource& out, std::vector<std::string>& errors);
