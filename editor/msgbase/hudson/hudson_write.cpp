// MsgBaseHudson: writing, rewriting, deleting and protecting messages, each
// under the lock on the information file.
#include <algorithm>
#include <array>
#include <vector>

#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/textlines.h"

using namespace hudson;

namespace {

// Two decimal digits of a value taken modulo 100 ("%2.2i" for 0-99).
void twoDigits(std::string& out, int v) {
  // Negative values wrap into 0-99, so -1 gives "99", and a tm_year of 124 gives "24".
  v %= 100;
  if (v < 0) v += 100;
  out.push_back(char('0' + v / 10));
  out.push_back(char('0' + v % 10));
}

}  // namespace

// With hour 9, minute 5, tm_mon 0, mday 3 and tm_year 124, this yields time "09:05" and date
// "01-03-24". tm_mon counts from 0, which is why one is added below.
HeaderRecord MsgBaseHudson::recordToHeader(std::uint16_t number, std::uint16_t first, std::uint16_t blocks,
                                           std::uint16_t exportBits) const {
  const MsgRecord& r = record;
  HeaderRecord h;
  h.number = number;
  h.replyTo = static_cast<std::uint16_t>(r.replyTo);
  h.nextReply = static_cast<std::uint16_t>(r.replies[0]);
  h.timesRead = r.timesRead;
  h.firstBlock = first;
  h.numBlocks = blocks;
  h.destNet = static_cast<std::uint16_t>(r.dest.this_aka.net);
  h.destNode = static_cast<std::uint16_t>(r.dest.this_aka.node);
  h.origNet = static_cast<std::uint16_t>(r.orig.this_aka.net);
  h.origNode = static_cast<std::uint16_t>(r.orig.this_aka.node);
  h.destZone = static_cast<std::uint8_t>(r.dest.this_aka.zone);
  h.origZone = static_cast<std::uint8_t>(r.orig.this_aka.zone);
  h.cost = r.cost;
  // The mask lets only export bits come from the caller, so rewriteHeader can pass the whole old
  // word and keep just its export marks.
  h.attr = static_cast<std::uint16_t>(wordFromAttr(r.attr) | (exportBits & kExportBits));
  h.board = static_cast<std::uint8_t>(board_);
  twoDigits(h.time, r.written.tm_hour);
  h.time.push_back(':');
  twoDigits(h.time, r.written.tm_min);
  twoDigits(h.date, r.written.tm_mon + 1);
  h.date.push_back('-');
  twoDigits(h.date, r.written.tm_mday);
  h.date.push_back('-');
  twoDigits(h.date, r.written.tm_year);
  // Names or a subject longer than their fields are cut by encode, to 35 and 72 characters.
  h.to = std::string(fieldView(r.to));
  h.from = std::string(fieldView(r.from));
  h.subject = std::string(fieldView(r.subject));
  return h;
}

int MsgBaseHudson::writeHeader(std::uint32_t rec, const HeaderRecord& h) {
  std::array<std::uint8_t, kHeaderSize> buf{};
  h.encode(buf);
  return hdrFile_.writeAt(std::uint64_t(rec) * kHeaderSize, buf) ? 0 : msgerr::kWrite;
}

// A deleted message gets -1 in the index. The to-index record, which has the same record number,
// gets toName.
int MsgBaseHudson::writeIndexes(const Pair& p, bool deleted, std::string_view toName) {
  std::array<std::uint8_t, kIndexSize> ix{};
  IndexRecord{deleted ? kDeletedNumber : static_cast<std::int16_t>(p.number), static_cast<std::uint8_t>(board_)}
      .encode(ix);
  if (!idxFile_.writeAt(std::uint64_t(p.record) * kIndexSize, ix)) return msgerr::kWrite;
  // A base without a to-index still works; there is simply nothing to keep.
  if (!toFile_.isOpen()) return 0;
  std::array<std::uint8_t, kToIndexSize> to{};
  putPString(to, toName);
  return toFile_.writeAt(std::uint64_t(p.record) * kToIndexSize, to) ? 0 : msgerr::kWrite;
}

// New text always goes after the current end of the file. With an end of 1000 and 600 characters,
// start is 4 and count is 3 (255, 255 and 90 characters), written at byte 1024.
int MsgBaseHudson::writeText(const std::string& text, std::uint16_t& first, std::uint16_t& blocks) {
  const std::int64_t end = txtFile_.size();
  if (end < 0) return msgerr::kRead;
  // A text file not cut at a block boundary still has its last block
  // whole: the new text starts after it, never inside it.
  const std::uint64_t start = (std::uint64_t(end) + kBlockSize - 1) / kBlockSize;
  const std::uint64_t count = (std::uint64_t(text.size()) + kBlockText - 1) / kBlockText;
  // The limit is checked before anything is written, because the header stores the first block and
  // the block count as words.
  if (start + count > kMaxBlocks) return msgerr::kWrite;
  std::vector<std::uint8_t> out(count * kBlockSize, 0);
  for (std::uint64_t b = 0; b < count; ++b) {
    const std::size_t from = std::size_t(b * kBlockText);
    const std::size_t n = std::min(kBlockText, text.size() - from);
    out[b * kBlockSize] = static_cast<std::uint8_t>(n);
    std::copy_n(text.begin() + std::ptrdiff_t(from), n, out.begin() + std::ptrdiff_t(b * kBlockSize + 1));
  }
  // Empty text writes nothing, and the header gets the block start with a count of 0.
  if (!out.empty() && !txtFile_.writeAt(start * kBlockSize, out)) return msgerr::kWrite;
  first = static_cast<std::uint16_t>(start);
  blocks = static_cast<std::uint16_t>(count);
  return 0;
}

// Mode 0 adds a new message; any other mode overwrites the current one. An overwrite keeps the old
// export bits and appends its text as new blocks, and the header then points to those blocks.
bool MsgBaseHudson::writeMsg(int mode) {
  const bool over = mode != 0;
  if (over && (current < 1 || current > msgCount())) return fail(msgerr::kRange);
  if (int rc = beginChange()) return fail(rc);

  Pair p{};
  std::uint16_t exportBits = 0;
  if (over) {
    p = table_[std::size_t(current) - 1];
    if (int rc = checkPair(p)) return failChange(rc);
    HeaderRecord old;
    if (readHeader(p.record, old)) return failChange(msgerr::kWrite);
    exportBits = old.attr & kExportBits;
  } else {
    // Past these limits other programs would read the records at wrong
    // offsets or take the number for a deleted message.
    if (records_ >= kMaxRecords || info_.high >= kMaxNumber) return failChange(msgerr::kWrite);
    // The new message takes the number one above the highest and the index record just past the
    // last.
    p = {static_cast<std::uint16_t>(info_.high + 1), records_};
    exportBits = newExportBits(record.attr, areaKind);
  }

  std::string text;
  // The text is stored in this order: control lines, extra lines, then body lines.
  appendLineBytes(record.controlLines.head(), text);
  appendLineBytes(record.extraLines.head(), text);
  appendLineBytes(record.bodyLines.head(), text);

  // Text, header, indexes, counters: every step leaves a base whose listed
  // messages are whole.
  std::uint16_t first = 0, blocks = 0;
  if (int rc = writeText(text, first, blocks)) return failChange(rc);
  if (int rc = writeHeader(p.record, recordToHeader(p.number, first, blocks, exportBits))) return failChange(rc);
  const bool rcv = (record.attr & attr::kRcv) != 0;
  // A received message is listed in the to-index as "* Received *" instead of by recipient name.
  if (int rc = writeIndexes(p, false, rcv ? kReceived : fieldView(record.to))) return failChange(rc);
  if (!over) {
    info_.high = p.number;
    info_.total = static_cast<std::uint16_t>(std::min(info_.total + 1, 0xFFFF));
    std::uint16_t& act = info_.active[std::size_t(board_ - 1)];
    act = static_cast<std::uint16_t>(std::min(act + 1, 0xFFFF));
    if (int rc = writeInfo()) return failChange(rc);
    // Only a new message extends table_; an overwritten message keeps its position.
    table_.push_back(p);
  }
  record.number = p.number;
  record.toKey = p.record;
  lockBase(false);
  return true;
}

// The old header supplies the text blocks and the export bits; everything else comes from record.
// The indexes are written before the header.
bool MsgBaseHudson::rewriteHeader() {
  if (current < 1 || current > msgCount()) return fail(msgerr::kRange);
  if (int rc = beginChange()) return fail(rc);
  const Pair p = table_[std::size_t(current) - 1];
  if (int rc = checkPair(p)) return failChange(rc);
  HeaderRecord old;
  if (readHeader(p.record, old)) return failChange(msgerr::kWrite);
  const bool rcv = (record.attr & attr::kRcv) != 0;
  if (int rc = writeIndexes(p, false, rcv ? kReceived : fieldView(record.to))) return failChange(rc);
  const HeaderRecord h = recordToHeader(p.number, old.firstBlock, old.numBlocks, old.attr);
  if (int rc = writeHeader(p.record, h)) return failChange(rc);
  lockBase(false);
  return true;
}

// The header gets the deleted bit, the index gets -1, and the to-index gets "* Deleted *". The
// table then drops the pair, so later positions move down by one.
bool MsgBaseHudson::removeMsg() {
  if (current < 1 || current > msgCount()) return fail(msgerr::kRange);
  if (int rc = beginChange()) return fail(rc);
  const std::size_t at = std::size_t(current) - 1;
  const Pair p = table_[at];
  if (int rc = checkPair(p)) return failChange(rc);
  HeaderRecord h;
  if (readHeader(p.record, h)) return failChange(msgerr::kRead);
  h.attr |= kAttrDeleted;
  if (int rc = writeHeader(p.record, h)) return failChange(rc);
  if (int rc = writeIndexes(p, true, kDeleted)) return failChange(rc);
  table_.erase(table_.begin() + std::ptrdiff_t(at));
  // The counters stop at zero instead of wrapping.
  if (info_.total > 0) --info_.total;
  std::uint16_t& act = info_.active[std::size_t(board_ - 1)];
  if (act > 0) --act;
  if (haveProtected_ && protected_.record == p.record) {
    haveProtected_ = false;
    protectedIndex = -1;
  } else if (protectedIndex > std::int32_t(at)) {
    --protectedIndex;
  }
  if (int rc = writeInfo()) return failChange(rc);
  lockBase(false);
  return true;
}

// Protecting sets the sent and received bits and remembers the old ones in savedFlags (1 for sent,
// 2 for received); unprotecting restores them. A header with only received saves 2, so it comes
// back with received set and sent clear. Only the lock is taken; the counters are not read again.
int MsgBaseHudson::changeProtection(const Pair& p, bool protect) {
  if (!lockBase(true)) return msgerr::kLock;
  int rc = checkPair(p);
  HeaderRecord h;
  if (rc == 0) rc = readHeader(p.record, h);
  if (rc == 0) {
    if (protect) {
      savedFlags = static_cast<std::uint8_t>(((h.attr & kAttrSent) ? 1 : 0) | ((h.attr & kAttrReceived) ? 2 : 0));
      h.attr |= kAttrSent | kAttrReceived;
    } else {
      h.attr &= static_cast<std::uint16_t>(~(kAttrSent | kAttrReceived));
      if (savedFlags & 1) h.attr |= kAttrSent;
      if (savedFlags & 2) h.attr |= kAttrReceived;
    }
    rc = writeHeader(p.record, h);
  }
  lockBase(false);
  return rc;
}

bool MsgBaseHudson::protectMsg() {
  if (current < 1 || current > msgCount()) return fail(msgerr::kRange);
  // Only one message is protected at a time; give the last one back first.
  if (haveProtected_ && protectedIndex != current - 1 && !unprotectMsg()) return false;
  // If a message is still marked protected at this point, it is the current one, so nothing needs
  // writing.
  if (haveProtected_) return true;
  const Pair p = table_[std::size_t(current) - 1];
  if (int rc = changeProtection(p, true)) return fail(rc);
  protected_ = p;
  haveProtected_ = true;
  protectedIndex = current - 1;
  return true;
}

// On kLock the state is kept, so a later call can retry. Any other failure drops the protection
// state and is still reported.
bool MsgBaseHudson::unprotectMsg() {
  if (!haveProtected_) return true;
  const int rc = changeProtection(protected_, false);
  if (rc == msgerr::kLock) return fail(rc);  // still protected; try again later
  haveProtected_ = false;
  protectedIndex = -1;
  return rc == 0 ? true : fail(rc);
}
