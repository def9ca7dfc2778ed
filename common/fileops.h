// Whole-file operations with the safety rules of shared mail directories:
// renames never replace (as DOS renames did not), whole files are replaced
// through a synced temporary file so a crash or a full disk never leaves a
// truncated one, and the DOS read-only attribute maps to the write bits.
// Every path is found case-insensitively.
#pragma once

#include <string>
#include <string_view>

#include "common/fileio.h"

// Renames from to to; fails (errno EEXIST) when to already exists in any
// case, never replacing it.
bool renameNoReplace(std::string_view from, std::string_view to);
// Deletes a file.
bool removeFile(std::string_view path);

// True when the file has no write permission bit at all (false when it
// cannot be examined).
bool isReadOnly(std::string_view path);
bool isReadOnly(const File& f);
// Setting clears every write bit; clearing restores the mode the file had
// when this program set it, or else adds the owner's write bit.
bool setReadOnly(std::string_view path, bool readOnly);

// Writes a new version of a file beside it and puts it in place at once.
//   ReplaceFile out(path);
//   if (!out.isOpen() || !out.file().write(data) || !out.commit()) fail;
// Until commit succeeds, the old file stays as it was; an uncommitted
// temporary file is removed by the destructor.
class ReplaceFile {
 public:
  explicit ReplaceFile(std::string_view path);
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;
  ~ReplaceFile();

  bool isOpen() const { return file_.isOpen(); }
  // The temporary file, open for writing.
  File& file() { return file_; }
  // Syncs and closes the temporary file and renames it over the target.
  bool commit();
  // The name the file will have (the case-resolved target).
  const std::string& target() const { return target_; }

 private:
  std::string target_, temp_;
  File file_;
  bool committed_ = false;
};

// Replaces the whole file at path with data through ReplaceFile.
bool writeWholeFile(std::string_view path, std::string_view data);
