// FidoNet addresses: the `aka` and `address` records, their text forms,
// parsing, comparison and checks, and the first/last word of a person's name.
//
// Text form: [zone:]net/node[.point][@domain]. A zone of 0 means "no zone" and
// is not written; a point of 0 means "no point" and is not written either.
// Numbers are read the way atoi() reads them (leading blanks and a sign
// allowed, reading stops at the first non-digit) and keep only their low
// 16 bits as a signed number, so 40000 is stored and written as -25536.
//
// Every text result is returned by value; nothing here keeps a buffer that a
// later call overwrites. Input texts end at their first NUL byte, so a
// NUL-padded fixed field can be passed whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A FidoNet address without domain.
struct aka {
  std::int16_t zone = 0;   // 0: no zone
  std::int16_t net = 0;
  std::int16_t node = 0;
  std::int16_t point = 0;  // 0: not a point

  // Plain field-by-field equality. For the FidoNet comparison, in which
  // addresses without a zone never match, use akacomp().
  friend bool operator==(const aka&, const aka&) = default;
};

// Longest domain name kept, without the "@".
inline constexpr std::size_t kDomainMax = 59;
// Longest address text read by setparsedaddress (after the skipped prefix).
inline constexpr std::size_t kAddrTextMax = 99;
// Longest word returned by fname() and lname().
inline constexpr std::size_t kNameWordMax = 35;

// A FidoNet address with its domain.
struct address {
  aka this_aka{};
  char domain[kDomainMax + 1] = {};  // NUL-terminated, empty when none

  // The domain as text (never reads past the field).
  std::string_view domainText() const;
  // Sets the domain, keeping at most kDomainMax characters; the rest of the
  // field is cleared.
  void setDomain(std::string_view text);
};

// The default for every part an address text leaves out. The editor sets it
// to its first configured address; kvnc sets its zone per nodelist.
extern aka mainaka;

// "zone:" ("%hi:"), or "" for zone 0.
std::string iszone(std::int16_t zone);
// ".point" (".%hi"), or "" for point 0.
std::string ispoint(std::int16_t point);

// Reads an address text without domain, with mainaka as defaults.
void setaka(aka& out, std::string_view text);
// Reads an address text without domain; missing parts come from `defaults`,
// except the point, which is 0 unless the text gives one. A text with a zone
// and a net but no "/" (2:240) keeps the default node.
void setparsedaka(aka& out, std::string_view text, const aka& defaults);
// zone:net/node.point, the zone and point left out when 0.
std::string getaka(const aka& a);
// zone:net/node, the point always left out.
std::string getpointlessaka(const aka& a);

// Reads an address text with domain, with mainaka as defaults.
void setaddress(address& out, std::string_view text);
// Reads an address text with domain: everything before the first digit is
// skipped, at most kAddrTextMax characters of the rest are read, the part
// after the first "@" (at most kDomainMax characters) is the domain.
void setparsedaddress(address& out, std::string_view text, const aka& defaults);
// zone:net/node.point@domain, each part left out when 0 or empty.
std::string getaddress(const address& a);

// True when both are present, have a non-zero zone and equal fields.
bool akacomp(const aka* a, const aka* b);
bool akacomp(const aka& a, const aka& b);
// akacomp of the akas, and the domains equal exactly (case-sensitive).
bool addrcomp(const address* a, const address* b);
bool addrcomp(const address& a, const address& b);

// The first word of a name (up to the first blank), at most kNameWordMax
// characters.
std::string fname(std::string_view name);
// The word after the last blank of a name, at most kNameWordMax characters;
// no value when the name has no blank.
std::optional<std::string> lname(std::string_view name);

// True when the text starts with a digit, holds ":" and "/", and its zone
// (the leading number) and net (the number after the first ":") are not 0.
bool validaddr(std::string_view text);
// True when the text before its first "@" holds no ASCII letter, i.e. it is
// an address rather than a name. An empty text counts as an address.
bool isaka(std::string_view text);
