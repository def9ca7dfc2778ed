// MsgBaseSquish: a message base in the Squish format.
//
// Files: base name + ".sqd" (base header and two doubly linked chains of
// frames: messages in order, and free frames for reuse), ".sqi" (one index
// entry per message, in message order) and ".sql" (lastread unique ids, one
// per user). Message numbers of this format (replyTo, replies, number,
// lastread) are unique ids that never change; positions are 1..count.
//
// Concurrency: every change happens inside the header hold, which locks byte
// 0 of ".sqd" and reads the base header again; when another program changed
// it since we last looked, the index is read again too. Index entries that a
// change rewrites are read fresh first. The hold ends by writing the changed
// index entries and the base header back and dropping the lock. A message is changed
// or deleted by its unique id, found again under the hold, so a tosser that
// moved the positions meanwhile never makes us touch the wrong message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/squish/squish_basehdr.h"
#include "editor/msgbase/squish/squish_file.h"
#include "editor/msgbase/squish/squish_frame.h"
#include "editor/msgbase/squish/squish_index.h"
#include "editor/msgbase/squish/squish_msghdr.h"

class MsgBaseSquish : public MsgBase {
 public:
  // baseName: path of the base without extension; user: the lastread slot.
  MsgBaseSquish(std::string baseName, std::uint32_t user);
  ~MsgBaseSquish() override;

  bool open() override;
  void close() override;
  std::int32_t numberToPos(std::uint32_t number) override;
  std::uint32_t posToNumber(std::int32_t pos) override;
  bool selectMsg(std::int32_t pos) override;
  bool releaseMsg() override;
  int readRaw(int mode) override;
  int reserved() override { return 0; }
  bool readMsg(int flags) override;
  bool writeMsg(int mode) override;
  bool protectMsg() override;
  bool unprotectMsg() override;
  bool rewriteHeader() override;
  bool removeMsg() override;
  std::int32_t msgCount() override;
  std::int32_t getLastRead() override;
  bool setLastRead(std::int32_t pos) override;

  // The base header as last read or written (for tools and tests).
  const squish::BaseHeader& baseHeader() const { return bh_; }

 private:
  // The message opened by the last read or change, until releaseMsg.
  struct OpenMsg {
    std::int32_t pos = 0;
    std::uint32_t frameOfs = 0;
    squish::FrameHeader frame;
    std::uint32_t uid = 0;
  };

  // squish_base.cpp: files, header hold, index.
  bool createBase(const std::string& sqd, const std::string& sqi, const std::string& sql);
  int loadIndex();
  int refreshIndexFrom(std::size_t from);
  int beginHold();
  int endHold();
  bool failHeld(int code);
  std::int32_t findUid(std::uint32_t uid) const;
  void markIndex(std::size_t lo, std::size_t hi);

  // squish_read.cpp: opening a message and reading its parts.
  int openForRead(std::int32_t pos, OpenMsg& out, squish::MsgHeader& mh);
  bool fileHolds(std::uint64_t end);
  int readBytes(std::uint64_t ofs, std::uint32_t len, std::string& out);
  void headerToRecord(const squish::MsgHeader& mh);
  squish::MsgHeader recordToHeader(std::uint32_t uid) const;

  // squish_write.cpp: frames and chains, all under the header hold.
  int currentUnderHold(std::int32_t& pos);
  int readFrameAt(std::uint32_t ofs, squish::FrameHeader& fh);
  int readMessageFrame(std::uint32_t ofs, squish::FrameHeader& fh, bool needLengths);
  int writeFrameAt(std::uint32_t ofs, const squish::FrameHeader& fh);
  int removeAt(std::int32_t pos);
  int appendToFree(std::uint32_t ofs, squish::FrameHeader& fh);
  int takeFrame(std::uint32_t need, std::uint32_t& ofs, squish::FrameHeader& fh, bool& fromFree);
  int unlinkFree(std::uint32_t ofs, const squish::FrameHeader& fh);
  int applyMaximum();
  int writeMessage(bool replace, const std::string& ctl, const std::string& text);
  int changeStoredAttr(std::int32_t pos, bool protect);

  std::string base_;
  squish::SqFile sqd_, sqi_, sql_;
  std::uint64_t sqdSize_ = 0;  // size of ".sqd" when last looked at
  squish::BaseHeader bh_;
  bool held_ = false;
  bool reloadIndex_ = false;  // a failed write-back left the copy in doubt
  std::vector<squish::IndexEntry> index_;  // entries 0..numMsg-1
  std::size_t dirtyLo_ = SIZE_MAX, dirtyHi_ = 0;  // changed index range
  std::optional<OpenMsg> msg_;
  std::uint32_t protectedUid_ = 0;
};
