// MsgBaseFido: a message area stored as a directory of *.MSG files, one file
// per message named by its number ("2.msg"), plus a lastread file of one
// 16-bit message number per user.
//
// Positions are places among the file numbers in ascending order. Names are
// matched without regard to case ("12.MSG" from DOS is listed); new files are
// written in lower case. A message is written whole under a hidden name and
// then given its number without replacing a file, so no other program sees
// it growing or cut short, and a tosser taking the same number at the same
// moment makes us take the next one; an overwrite replaces the file in one
// step. No lock is taken: other programs only ever add or delete whole files
// and change headers in place, as rewriteHeader and protection do.
// A message file is read-only (attribute "LOK") when it has no write
// permission bit, whoever we run as.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/msgbase/fsys.h"
#include "editor/msgbase/msgbase.h"

class MsgBaseFido : public MsgBase {
 public:
  // dir: the area directory; lastreadName: the lastread file inside it;
  // user: this user's entry in the lastread file.
  MsgBaseFido(std::string dir, std::string lastreadName, std::uint32_t user);
  ~MsgBaseFido() override;

  bool open() override;
  void close() override;
  std::int32_t numberToPos(std::uint32_t number) override;
  std::uint32_t posToNumber(std::int32_t pos) override;
  bool selectMsg(std::int32_t pos) override;
  bool releaseMsg() override;
  int readRaw(int mode) override;
  int reserved() override;
  bool readMsg(int flags) override;
  bool writeMsg(int mode) override;
  bool protectMsg() override;
  bool unprotectMsg() override;
  bool rewriteHeader() override;
  bool removeMsg() override;
  std::int32_t msgCount() override;
  std::int32_t getLastRead() override;
  bool setLastRead(std::int32_t pos) override;

  // Renames the files to the numbers 1..count in position order; a rename
  // that would replace an existing file is skipped and keeps its number.
  // The lastread file is not changed. False when any rename failed.
  bool renumber();

  // Name of the file that holds a message of this number ("%u.msg").
  static std::string fileName(std::uint32_t number);

 private:
  struct Entry {
    std::uint32_t number;
    std::string name;  // the file's name as found on disk
  };

  std::string entryPath(std::size_t index) const;
  bool openEntry(std::size_t index);
  bool writeNew(const std::string& bytes);
  bool overwriteCurrent(const std::string& bytes);
  bool setLocalBit(int fd, bool on, bool* wasOn);

  std::string lastreadName_;
  std::vector<Entry> table_;
  msgfs::Fd file_;            // the selected message's file, at most one
  bool open_ = false;         // between a successful open() and close()
};
