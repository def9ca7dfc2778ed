// MsgBaseHudson: one board of a Hudson message base.
//
// Five shared files in one directory hold up to 200 boards (layouts in
// hudson_records.h); "lastread.bbs" lives in the system directory. The
// position of a message is its place among its board's index records in
// file order; the board table built at open maps positions to (message
// number, record number).
//
// Concurrency: writes, header rewrites, deletes and protection run under the
// lock on bytes 0-405 of "msginfo.bbs". Under it the information record is
// read again and the board's active count recounted from the index, so that
// a tosser's changes since open are never overwritten and no message number
// is handed out twice; a message is changed only after its index record is
// found still holding its number and board. A new message is written text
// first, then header, then index and to-index, then the information record,
// so a failure part-way never shows a message without its text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/msgbase/hudson/hudson_records.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/squish/squish_file.h"

class MsgBaseHudson : public MsgBase {
 public:
  // board: 1-200 (others are refused by open); dir: the base directory;
  // lastreadDir: directory of lastread.bbs (dir when empty); user: the
  // lastread record number.
  MsgBaseHudson(int board, std::string dir, std::string lastreadDir, std::uint32_t user);
  ~MsgBaseHudson() override;

  bool lockBase(bool on) override;
  bool open() override;
  void close() override;
  std::int32_t numberToPos(std::uint32_t number) override;
  std::uint32_t posToNumber(std::int32_t pos) override;
  bool selectMsg(std::int32_t pos) override;
  bool releaseMsg() override { return true; }
  int readRaw(int) override { return 0; }
  int reserved() override { return 0; }
  bool readMsg(int flags) override;
  bool writeMsg(int mode) override;
  bool protectMsg() override;
  bool unprotectMsg() override;
  bool rewriteHeader() override;
  bool removeMsg() override;
  std::int32_t msgCount() override { return std::int32_t(table_.size()); }
  std::int32_t getLastRead() override;
  bool setLastRead(std::int32_t pos) override;

  // The cached information record (for tools and tests).
  const hudson::InfoRecord& info() const { return info_; }
  int board() const { return board_; }

 private:
  // One board table entry.
  struct Pair {
    std::uint16_t number;
    std::uint32_t record;
  };
  using File = squish::SqFile;

  // hudson_base.cpp
  int scanIndex(std::vector<Pair>* board, std::uint32_t& boardCount, std::uint32_t& records);
  int readInfo(hudson::InfoRecord& out);
  int writeInfo();
  int beginChange();
  bool failChange(int code);
  int checkPair(const Pair& p);
  std::string lastreadPath() const;

  // hudson_read.cpp
  int readHeader(std::uint32_t rec, hudson::HeaderRecord& out);
  void headerToRecord(const hudson::HeaderRecord& h);
  int readText(const hudson::HeaderRecord& h);

  // hudson_write.cpp
  hudson::HeaderRecord recordToHeader(std::uint16_t number, std::uint16_t first, std::uint16_t blocks,
                                      std::uint16_t exportBits) const;
  int writeIndexes(const Pair& p, bool deleted, std::string_view toName);
  int writeHeader(std::uint32_t rec, const hudson::HeaderRecord& h);
  int writeText(const std::string& text, std::uint16_t& first, std::uint16_t& blocks);
  int changeProtection(const Pair& p, bool protect);

  int board_;
  std::string lastreadDir_;
  File infoFile_, idxFile_, toFile_, hdrFile_, txtFile_;
  std::uint32_t records_ = 0;  // index records found by the last scan
  hudson::InfoRecord info_;
  std::vector<Pair> table_;
  bool haveProtected_ = false;
  Pair protected_{};
};

// Creates the directory and whichever of the five base files are missing
// (an empty base; msginfo.bbs gets 406 zero bytes). Existing files are left
// untouched. False when anything could not be created.
bool createHudsonBase(const std::string& dir);

// Counts of every board at once, for the area scan.
struct HudsonBoardSummary {
  std::array<std::uint16_t, hudson::kBoards> total{};  // index board-1
  std::array<std::uint16_t, hudson::kBoards> read{};   // messages at or below lastread
};

// Scans msgidx.bbs of dir and the user's record of lastread.bbs (in
// lastreadDir, or dir when empty). Counters are cleared first; a missing
// file leaves them so and is not reported. False when the index is missing.
bool hudsonBoardSummary(const std::string& dir, const std::string& lastreadDir, std::uint32_t user,
                        HudsonBoardSummary& out);
