// MsgBaseJam: a message base in the published JAM layout, four files with
// the area's base name: ".jhr" (base header, then message headers with their
// subfields), ".jdt" (texts), ".jdx" (index, one slot per message number)
// and ".jlr" (lastread records). Layouts are in jam_base_header.h,
// jam_msg_header.h, jam_subfield.h, jam_index.h and jam_lastread.h.
//
// Numbers and positions: slot i of the index is message number (base
// message number + i). Deleted messages keep their slot (a hole) and are
// skipped by positions. The position table is the list of holes taken at
// open(); writing a new message also takes in the slots other programs
// appended since.
//
// Sharing: tossers change these files while we run. Every change (write,
// header rewrite, delete, protection, lastread) runs under the region lock
// of byte 0 of ".jhr" and reads the base header again under it, so the
// counters other programs raised are kept. A message is written text first,
// then its header, then its index record, then the base header: a failure
// part-way leaves no index entry pointing at something unwritten, and what
// was appended is cut off again.
//
// Control information lives in subfields; reading with flag 2 turns them
// into control lines around the text, writing turns control lines back into
// subfields (jam_kludge.h), so callers only see the stored-message form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/msgbase/jam/jam_file.h"
#include "editor/msgbase/jam/jam_base_header.h"
#include "editor/msgbase/jam/jam_index.h"
#include "editor/msgbase/jam/jam_msg_header.h"
#include "editor/msgbase/msgbase.h"

class MsgBaseJam : public MsgBase {
 public:
  // `basePath` is the base name without extension (any case on disk);
  // `userKey` is this user's lastread key (jam::nameCrc of the user name).
  MsgBaseJam(std::string basePath, std::uint32_t userKey);
  ~MsgBaseJam() override;

  bool lockBase(bool on) override;
  // Opens the four files, creating a new base when there is no ".jhr" and
  // ".jdt" and ".jdx" are missing or empty (a base another program is
  // creating at this moment is completed or waited for); code 5 when files
  // with messages lack one of the others, 4 when creating fails, 2 for an
  // unreadable or foreign base header. Then scans the index.
  bool open() override;
  void close() override;
  std::int32_t numberToPos(std::uint32_t number) override;
  std::uint32_t posToNumber(std::int32_t pos) override;
  bool selectMsg(std::int32_t pos) override;
  bool releaseMsg() override;
  int readRaw(int mode) override;
  int reserved() override;
  // Code 2 when the index record or header cannot be read or is damaged
  // (subfields or text reaching past their file), 5 when the message was
  // deleted since open().
  bool readMsg(int flags) override;
  bool writeMsg(int mode) override;
  bool protectMsg() override;
  bool unprotectMsg() override;
  bool rewriteHeader() override;
  bool removeMsg() override;
  std::int32_t msgCount() override;
  // The position of this user's last read number; the last message when the
  // user has no record yet.
  std::int32_t getLastRead() override;
  // Stores posToNumber(pos) in this user's record, appending one when the
  // user has none.
  bool setLastRead(std::int32_t pos) override;

 private:
  // Files and table (jam.cpp).
  bool openFiles();
  bool createBase();
  bool scanIndex();
  void takeInSlots(std::uint32_t upTo);
  bool loadBaseHeader();
  bool storeBaseHeader();
  bool readIndex(std::uint32_t number, JamIndexRecord& idx);
  bool readHeader(std::uint32_t offset, JamMsgHeader& hdr);
  bool writeHeaderOnly(std::uint32_t offset, const JamMsgHeader& hdr);
  bool findLastRead(std::uint32_t& index, std::uint32_t& lastReadMsg);
  std::uint32_t lastNumber() const;

  // Reading (jam_read.cpp).
  void readReplyEntries(const JamMsgHeader& hdr, bool followChain);
  bool readSubfields(std::uint32_t offset, const JamMsgHeader& hdr,
                     std::span<const std::uint8_t> read, bool wantLines,
                     std::vector<std::string>& before, std::vector<std::string>& after);
  bool readText(const JamMsgHeader& hdr, const std::vector<std::string>& before,
                const std::vector<std::string>& after);

  // Changing (jam_write.cpp).
  bool reloadUnderLock(bool onCurrent);
  bool writeLocked(int mode);
  bool rewriteLocked();
  bool removeLocked();
  bool setFlagsLocked(std::uint32_t number, bool protect);
  void linksToHeader(JamMsgHeader& hdr, bool keepNext) const;

  JamFile jhr_, jdt_, jdx_, jlr_;
  bool isOpen_ = false;
  JamBaseHeader baseHeader_;
  std::uint32_t slots_ = 0;          // index slots taken into the table
  std::uint32_t highest_ = 0;        // highest number of an active slot
  std::int32_t active_ = 0;          // active slots in the table
  std::vector<std::uint32_t> holes_; // deleted numbers, ascending
  std::uint32_t currentNumber_ = 0;
  std::uint32_t protectedNumber_ = 0;
};
