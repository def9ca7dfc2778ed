// Path names as the DOS-born configurations and bases give them.
//
// Both '/' and '\\' separate levels on input; '/' is written. Bases copied
// from DOS carry names like FIDONET.JHR or MSGINFO.BBS, so every name is
// found case-insensitively (ASCII), level by level; where several entries
// differ only in case, the exact spelling wins. A name that does not exist
// in any case is created in lower case. There are no drive letters: a path
// that still begins with one is simply not found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The path with every '\\' turned into '/'.
std::string slashPath(std::string_view path);
// True when path begins with a letter and ':' (a DOS drive).
bool hasDriveLetter(std::string_view path);
// dir and name joined by exactly one '/' (name alone when dir is empty).
std::string joinPath(std::string_view dir, std::string_view name);
// The directory part of a path (without its trailing separator); "" when the
// path has no separator, "/" for a name directly under the root.
std::string dirPart(std::string_view path);

// The on-disk spelling of path: every level that exists in some case is
// spelled as on disk (the exact spelling when it exists), the first level
// that does not exist and every level after it are lower-cased. Separators
// become '/', repeated separators collapse; a trailing separator stays.
std::string resolvePath(std::string_view path);

// The absolute form of path against the current directory: "." levels are
// dropped, ".." removes the level before it, a trailing separator goes.
// None when ".." would climb above the root, when the path has a drive
// letter, or when the current directory cannot be read.
std::optional<std::string> absolutePath(std::string_view path);
// absolutePath against a given current directory (itself absolute).
std::optional<std::string> absolutePath(std::string_view path, std::string_view cwd);
