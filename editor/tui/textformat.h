// printf-style formatting of language texts, safe against the text.
//
// Language texts carry placeholders ("%s", "%lu", "%-12.12s", ...) that the
// window showing them fills in. The texts come from a file the user may have
// edited or damaged, so they are never handed to printf as a format: a
// directive without an argument gives nothing, "%n" and "*" widths are not
// honoured, and widths and precisions are capped. Numbers and texts are
// converted to what the directive asks for, so a text whose placeholders do
// not fit its arguments shows something odd, never crashes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// One argument of formatText: a signed or unsigned number or a text.
class FormatArg {
 public:
  FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(unsigned long long v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(const char* v) : value_(std::string_view(v != nullptr ? v : "")) {}
  FormatArg(std::string_view v) : value_(v) {}
  FormatArg(const std::string& v) : value_(std::string_view(v)) {}

  bool isText() const { return std::holds_alternative<std::string_view>(value_); }
  std::int64_t asSigned() const;
  std::uint64_t asUnsigned() const;
  std::string_view asText() const;

 private:
  std::variant<std::int64_t, std::uint64_t, std::string_view> value_;
};

// Widths and precisions above this are cut to it.
inline constexpr int kMaxFormatWidth = 512;

// Formats text with the arguments in order. Directives: flags "-+ #0",
// width, ".precision", length modifiers h, hh, l, ll, z, j, t (ignored), and
// the conversions d i u o x X c s %. Anything else is copied as it stands.
std::string formatText(std::string_view text, std::initializer_list<FormatArg> args);
