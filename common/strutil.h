// Text helpers shared by both programs: ASCII case mapping, wildcard
// matching, case-insensitive search and replace, and the small line and
// name helpers of the configuration readers.
//
// Texts are byte strings in the internal code page. Case mapping is ASCII
// only: bytes of 80h and above are never changed, whatever the locale says.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// ---- ASCII case mapping -------------------------------------------------

// Upper-cases 'a'..'z'; every other byte is returned unchanged.
constexpr char toUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// Lower-cases 'A'..'Z'; every other byte is returned unchanged.
constexpr char toLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// Upper-cased copy of a text (ASCII letters only).
std::string upperAscii(std::string_view s);
// Lower-cased copy of a text (ASCII letters only).
std::string lowerAscii(std::string_view s);
// True when both texts are equal ignoring ASCII case.
bool iequals(std::string_view a, std::string_view b);
// Three-way comparison ignoring ASCII case (<0, 0, >0), bytes unsigned.
int icompare(std::string_view a, std::string_view b);
// True when text begins with prefix, ignoring ASCII case.
bool istartsWith(std::string_view text, std::string_view prefix);

// ---- Separators, matching and search -------------------------------------

// True for the two path separators '/' and '\\'.
constexpr bool isSlash(char c) { return c == '/' || c == '\\'; }

// Wildcard match of a whole text: '*' any run (also empty), '?' any one
// character, "[abc]" any one of the listed characters (no ranges, no
// negation; an unclosed set runs to the end of the pattern). A '*' is tested
// against the single pattern element after it, so "**" makes the second
// '*' a literal. Characters are compared exactly. The work is at most the
// text's length times the pattern's, whatever the pattern holds.
bool strmatch(std::string_view text, std::string_view pattern);
// The same as strmatch with ASCII case ignored on both sides.
bool strimatch(std::string_view text, std::string_view pattern);

// Position of the first occurrence of needle in text ignoring ASCII case;
// npos when absent or when needle is empty.
std::size_t stristr(std::string_view text, std::string_view needle);
// Removes one trailing separator ('/' or '\\'), if there is one.
void strrslash(std::string& text);
// Position of the last character of text that occurs in set; npos if none.
std::size_t strrbrk(std::string_view text, std::string_view set);
// Replaces every occurrence of oldText (found ignoring case) by newText; the
// search resumes after each inserted text, so a replacement that contains
// oldText is not replaced again. An empty oldText changes nothing.
void replace(std::string& text, std::string_view oldText, std::string_view newText);
// The same with the case of oldText kept: only exact occurrences change.
void replaceExact(std::string& text, std::string_view oldText, std::string_view newText);
// The heap-text form of replace; a std::string grows as needed, so this is
// replace returning the text for chaining.
std::string& mreplace(std::string& text, std::string_view oldText, std::string_view newText);

// ---- Line and name helpers -------------------------------------------------

// True for blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isSpaceAscii(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
// The text from its first character that is not white space.
std::string_view skipSpaces(std::string_view text);
// The text without its trailing white space.
std::string_view trimRight(std::string_view text);
// Removes trailing white space in place.
void trimRight(std::string& text);
// The part of a path after its last '/' (or, when there is none, after its
// last '\\'); the whole text when neither occurs.
std::string_view fileNamePart(std::string_view path);
// "First Middle Last" becomes "Last, First Middle" (split at the last
// blank); a text without a blank comes back unchanged.
std::string reorderName(std::string_view name);

// Configuration-style comment cutting: a line that begins with '%', ';' or
// "//" is a comment (none); otherwise the line up to the first ';' that is
// not inside double quotes (every '"' toggles the inside state).
std::optional<std::string_view> stripComment(std::string_view line);

// Looks up an environment variable by its (upper-cased) name; none when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
// Replaces every %NAME% (NAME at most 30 characters) by the value of the
// environment variable NAME upper-cased, or by nothing when it is unset.
// Every later occurrence of the same %NAME% (ignoring case) gets the same
// value; inserted values are not scanned again. The result has no length
// limit, so long values never overrun anything.
std::string expandEnv(std::string_view text);
// expandEnv with a caller-supplied look-up (tests, fixed environments).
std::string expandEnv(std::string_view text, const EnvLookup& lookup);
