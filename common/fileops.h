// Whole-file operations with the safety rules of shared mail directories:
// renames never replace (as DOS renames did not), whole files are replaced
// through a synced temporary file so a crash or a full disk never leaves a
// truncated one, and the DOS read-only attribute maps to the write bits.
// Every path is found case-insensitively.
#pragma once

#include <memory>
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

// The mode a file created with `wanted` gets under the current umask.
unsigned creationMode(unsigned wanted);

// A file written under a hidden temporary name ("<dir>/<prefix>XXXXXX") and
// then given its real name in one step, so no other program ever sees it
// part-written: a kill, a crash or a full disk leaves at most the temporary
// file, which no scan of real names takes. Every way to put it in place
// first syncs its data, so the name never points at a cut file after a
// crash either. The temporary name is removed by the destructor unless the
// file was put in place.
class StagedFile {
 public:
  // dir is found case-insensitively; the file gets exactly `mode`.
  StagedFile(std::string_view dir, std::string_view prefix, unsigned mode);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  bool isOpen() const { return file_.isOpen(); }
  // The temporary file, open for reading and writing. It stays open after
  // it is put in place and is then the placed file.
  File& file() { return file_; }
  const std::string& tempPath() const { return temp_; }

  // Gives the file the name target without ever replacing a file: fails
  // with errno EEXIST when a file of that name exists in any case.
  bool placeNew(std::string_view target);
  // Puts the file in the place of the existing file target in one step.
  // Fails with errno ENOENT when target is gone: a file another program
  // deleted is never brought back.
  bool placeOver(std::string_view target);
  // Renames the file to target, replacing any file there.
  bool placeAlways(std::string_view target);

 private:
  bool syncData();

  std::string temp_;
  File file_;
  bool placed_ = false;
};

// The StagedFile prefix for a file that replaces or becomes name: ".name.",
// hidden, and telling in a listing whose temporary file it is.
std::string stagedPrefixFor(std::string_view name);

// Removes the temporary files of StagedFile(dir, prefix) that were last
// written more than maxAgeSeconds ago: those of writers killed part-way.
// A writer still at work changes its file all the time, so an age of
// minutes never takes one.
void removeStaleStagedFiles(std::string_view dir, std::string_view prefix, long maxAgeSeconds);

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

  bool isOpen() const { return staged_ && staged_->isOpen(); }
  // The temporary file, open for writing.
  File& file() { return staged_ ? staged_->file() : none_; }
  // Syncs and closes the temporary file and renames it over the target.
  bool commit();
  // The name the file will have (the case-resolved target).
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::unique_ptr<StagedFile> staged_;
  File none_;
};

// Replaces the whole file at path with data through ReplaceFile.
bool writeWholeFile(std::string_view path, std::string_view data);
