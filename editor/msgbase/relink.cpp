#include "editor/msgbase/relink.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/msgbase/subject.h"
#include "editor/msgbase/textutil.h"

namespace {

constexpr std::uint32_t kNoCrc = 0xFFFFFFFFu;
constexpr std::size_t kSquishCollect = 10;  // replies collected per parent
constexpr std::size_t kSquishStored = 9;    // of which the format keeps these

// The links a format stores, in one shape: *.MSG and Hudson use replies[0];
// JAM the first reply in replies[0] and its own next reply in replies[1];
// Squish replies[0..9] (only 0..8 reach the file).
struct Links {
  std::uint32_t replyTo = 0;
  std::array<std::uint32_t, kSquishCollect> replies{};
  bool operator==(const Links&) const = default;
};

// One position of the base. An unreadable message stays in the table as a
// placeholder (readable false) so that indexes remain positions - 1.
struct Entry {
  bool readable = false;
  std::uint32_t number = 0;
  std::uint32_t key = kNoCrc;    // subject CRC, or MSGID CRC
  std::uint32_t reply = kNoCrc;  // REPLY CRC (JAM, Squish)
  Links links;                   // as pass 1 leaves them
  Links stored;                  // as they are in the file
  bool strip = false;            // its subject loses a reply prefix
};

std::uint32_t crcOf(std::string_view text) { return kit::crc32(0xFFFFFFFFu, text); }

std::uint32_t lineCrc(const MsgRecord& r, std::string_view prefix) {
  const auto text = lineAfterPrefix(r.bodyLines.head(), prefix);
  return text ? crcOf(*text) : kNoCrc;
}

Links linksOf(const MsgRecord& r, int format) {
  Links l;
  l.replyTo = r.replyTo;
  switch (format) {
    case baseformat::kJam: {
      const std::int32_t next = r.nextReplyIndex;
      l.replies[0] = next == 1 ? 0 : r.replies[0];
      l.replies[1] = next >= 1 && next <= MsgRecord::kMaxReplies ? r.replies[next - 1] : 0;
      break;
    }
    case baseformat::kSquish:
      for (std::size_t i = 0; i < kSquishStored; ++i) l.replies[i] = r.replies[i];
      break;
    default:
      l.replies[0] = r.replies[0];
      break;
  }
  return l;
}

void storeLinks(MsgRecord& r, const Links& l, int format) {
  r.replyTo = l.replyTo;
  std::fill(std::begin(r.replies), std::end(r.replies), 0u);
  r.nextReplyIndex = 0;
  switch (format) {
    case baseformat::kJam:
      // Entry 2 is always the next-reply link, so a 0 there clears it.
      r.replies[0] = l.replies[0];
      r.replies[1] = l.replies[1];
      r.nextReplyIndex = 2;
      break;
    case baseformat::kSquish:
      for (std::size_t i = 0; i < kSquishStored; ++i) r.replies[i] = l.replies[i];
      break;
    default:
      r.replies[0] = l.replies[0];
      break;
  }
}

bool sameStored(const Links& a, const Links& b, int format) {
  if (format != baseformat::kSquish) return a == b;
  return a.replyTo == b.replyTo &&
         std::equal(a.replies.begin(), a.replies.begin() + kSquishStored, b.replies.begin());
}

class Relinker {
 public:
  Relinker(MsgBase& base, int format, const RelinkOptions& options, const RelinkProgress& progress)
      : base_(base), format_(format), options_(options), progress_(progress) {}

  RelinkResult run() {
    const std::int32_t count = base_.msgCount();
    entries_.assign(static_cast<std::size_t>(std::max(count, 0)), Entry{});
    for (std::int32_t pos = 1; pos <= count; ++pos) firstPass(pos, count);
    std::vector<Links> wanted(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) wanted[i] = entries_[i].links;
    if (format_ == baseformat::kFido || format_ == baseformat::kHudson)
      threadBySubject(wanted);
    else
      threadByMsgId(wanted);
    for (std::int32_t pos = 1; pos <= count; ++pos) {
      if (progress_) progress_(2, pos, count);
      const Entry& e = entries_[static_cast<std::size_t>(pos - 1)];
      const Links& links = wanted[static_cast<std::size_t>(pos - 1)];
      if (e.readable && (e.strip || !sameStored(links, e.stored, format_)))
        rewrite(pos, [&](MsgRecord& r) {
          if (e.strip) {
            const std::string rest(stripReplyPrefix(fieldView(r.subject)));
            setField(r.subject, rest);
          }
          storeLinks(r, links, format_);
        });
    }
    return result_;
  }

 private:
  // Reads one message and keeps its keys and links. Cleared links and a
  // subject to strip are only noted: pass 2 writes each header once with its
  // final subject and links, so a base that is already right is not written
  // at all.
  void firstPass(std::int32_t pos, std::int32_t count) {
    if (progress_) progress_(1, pos, count);
    Entry& e = entries_[static_cast<std::size_t>(pos - 1)];
    const int flags = format_ == baseformat::kSquish ? readflag::kText : readflag::kHeader;
    if (!base_.selectMsg(pos) || !base_.readMsg(flags)) {
      base_.releaseMsg();
      noteUnreadable();
      return;
    }
    MsgRecord& r = base_.record;
    e.readable = true;
    e.number = base_.posToNumber(pos);
    e.links = e.stored = linksOf(r, format_);
    if (options_.clearLinks) e.links = Links{};
    const std::string_view subject = fieldView(r.subject);
    const std::string_view stripped = stripReplyPrefix(subject);
    switch (format_) {
      case baseformat::kJam:
        e.key = r.msgIdCrc;
        e.reply = r.replyCrc;
        break;
      case baseformat::kSquish:
        e.key = lineCrc(r, "\x01MSGID:");
        e.reply = lineCrc(r, "\x01REPLY:");
        break;
      default:
        e.key = crcOf(stripped);
        break;
    }
    e.strip = options_.stripPrefixes && format_ != baseformat::kJam && stripped.size() != subject.size();
    base_.releaseMsg();
  }

  // Subject threading: each message joins the chain of the last earlier
  // message with the same stripped subject.
  void threadBySubject(std::vector<Links>& wanted) const {
    std::unordered_map<std::uint32_t, std::size_t> last;
    for (std::size_t j = 0; j < entries_.size(); ++j) {
      const Entry& e = entries_[j];
      if (!e.readable) continue;
      const auto [it, fresh] = last.try_emplace(e.key, j);
      if (!fresh) {
        const std::size_t prev = it->second;
        wanted[prev].replies[0] = e.number;
        wanted[j].replyTo = entries_[prev].number;
        it->second = j;
      }
    }
  }

  // MSGID threading. Each parent in position order sets the links of the
  // messages that reply to it; a later parent with the same MSGID sets them
  // again over the earlier one's, as a message-by-message pass would.
  void threadByMsgId(std::vector<Links>& wanted) const {
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> repliesTo;
    for (std::size_t j = 0; j < entries_.size(); ++j)
      if (entries_[j].readable) repliesTo[entries_[j].reply].push_back(j);
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& parent = entries_[i];
      if (!parent.readable || parent.key == kNoCrc) continue;
      const auto found = repliesTo.find(parent.key);
      chosen.clear();
      if (found != repliesTo.end())
        for (const std::size_t j : found->second) {
          if (j == i) continue;  // its own reply: a thread walk would loop
          if (format_ == baseformat::kSquish && chosen.size() == kSquishCollect) break;
          chosen.push_back(j);
        }
      for (const std::size_t j : chosen) wanted[j].replyTo = parent.number;
      if (format_ == baseformat::kSquish) {
        wanted[i].replies = {};
        for (std::size_t k = 0; k < chosen.size(); ++k) wanted[i].replies[k] = entries_[chosen[k]].number;
        continue;
      }
      if (chosen.empty()) continue;
      wanted[i].replies[0] = entries_[chosen[0]].number;
      for (std::size_t k = 1; k < chosen.size(); ++k) wanted[chosen[k - 1]].replies[1] = entries_[chosen[k]].number;
    }
  }

  template <class Change>
  void rewrite(std::int32_t pos, Change change) {
    if (!base_.selectMsg(pos) || !base_.readMsg(readflag::kHeader)) {
      base_.releaseMsg();
      noteWriteFailure();
      return;
    }
    change(base_.record);
    if (base_.rewriteHeader())
      ++result_.rewritten;
    else
      noteWriteFailure();
    base_.releaseMsg();
  }

  void noteUnreadable() {
    ++result_.unreadable;
    result_.lastError = base_.error();
  }
  void noteWriteFailure() {
    ++result_.writeFailures;
    result_.lastError = base_.error();
  }

  MsgBase& base_;
  int format_;
  const RelinkOptions& options_;
  const RelinkProgress& progress_;
  std::vector<Entry> entries_;
  RelinkResult result_;
};

}  // namespace

RelinkResult relinkReplies(MsgBase& base, int format, const RelinkOptions& options,
                           const RelinkProgress& progress) {
  return Relinker(base, format, options, progress).run();
}
