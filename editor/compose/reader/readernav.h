// The reader's message and area navigation, without a screen: which message
// is shown, loading it with the header update on read, stepping through the
// area under the filter, going to numbers, parents, replies and bookmarks,
// and moving to other areas.
//
// The navigator owns the open base of the area it shows. The area's current
// position is AreaRecord::lastread while the area is open (the message list
// reads it back), so every load stores the position there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/compose/reader/readerfilter.h"
#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/msgbase.h"

// The directions and targets of a step.
enum class ReaderStep { kNext, kPrev, kFirst, kLast, kNextUnread, kPrevUnread };

// One entry of the replies list.
struct ReaderReply {
  std::int32_t position = 0;
  bool unread = false;
  char mark = '+';          // '*' for the message's own next reply
  std::string from;
  std::string time;         // header time text
  std::string date;         // header date text
};

// How a walk for the next area with unread messages ended.
enum class AreaWalk { kFound, kBackHere, kStopped };

// What a walk over the areas reports while it runs.
class AreaWalkHooks {
 public:
  virtual ~AreaWalkHooks() = default;
  // True when the user asked to stop the walk.
  virtual bool escapePressed() { return false; }
  // A base could not be scanned; the walk goes on.
  virtual void scanFailed(const AreaRecord& area, int error) { (void)area, (void)error; }
};

class ReaderNav {
 public:
  // Called while loading, after the stored header update: the reader's
  // text processing of the freshly read record.
  using TextProcessor = std::function<void(MsgRecord&)>;

  // base: the open base of areas[areaIndex]; options: how other areas'
  // bases are opened, and the user's names.
  ReaderNav(std::unique_ptr<MsgBase> base, std::vector<AreaRecord>& areas, std::size_t areaIndex,
            const MsgBaseOptions& options);
  ~ReaderNav();
  ReaderNav(const ReaderNav&) = delete;
  ReaderNav& operator=(const ReaderNav&) = delete;

  void setTextProcessor(TextProcessor p) { process_ = std::move(p); }

  MsgBase& base() { return *base_; }
  // Gives up the base (the caller takes over the area that the reader ends in).
  std::unique_ptr<MsgBase> takeBase();
  AreaRecord& area() { return (*areas_)[index_]; }
  const AreaRecord& area() const { return (*areas_)[index_]; }
  std::size_t areaIndex() const { return index_; }
  std::vector<AreaRecord>& areas() { return *areas_; }
  std::span<const UserIdentity> userNames() const { return options_->identities; }
  // How bases are opened (for other areas' bases).
  const MsgBaseOptions& options() const { return *options_; }

  // The message shown, or none (empty area, or selecting failed).
  const MsgRecord* current() const { return current_.get(); }
  MsgRecord* current() { return current_.get(); }
  // 0 when the filter hides the text of the current message.
  bool showText() const { return showText_; }
  void setShowText(bool on) { showText_ = on; }
  // The area's current position and message count.
  std::int32_t position() const;
  std::int32_t count() { return base_->msgCount(); }

  // Loads the message at pos (clamped to 1..count): select, read with text,
  // filter, with updateOnRead the stored header update (timesRead + 1 on
  // disk only, RCV when addressed to the user and not local), then the text
  // processing. A read failure gives a record with readStatus and no text
  // and writes nothing.
  // False when nothing could be selected (current() is then none).
  bool load(std::int32_t pos, bool updateOnRead = true);
  // Loads the current position again without touching the stored header.
  bool reload() { return load(position(), false); }

  // The position a step lands on (0 when there is none): the walk reads
  // headers only and passes over skipped and, for the unread steps, read
  // messages.
  std::int32_t findStep(ReaderStep step);
  // findStep, then load the message found. False when none was found.
  bool step(ReaderStep step);

  // Flips the stored read state of the current message (timesRead 0 <-> 1,
  // RCV cleared when it becomes unread) and reloads without counting the
  // display. False when there is no message or the header could not be
  // written (the base's error is in base().error()).
  bool toggleRead();

  // The position a go-to input names: "#n" is message number n, anything
  // else a position; 0 when it is not a position of the area.
  std::int32_t gotoTarget(std::string_view input);

  // The position of the message the current one replies to, or 0.
  std::int32_t parentPosition();
  // The replies of the current message that are in the area (at most 64).
  std::vector<ReaderReply> replies();
  // A replies list line: "%s%5.5lu %c %s %-36.36s %s %s" with the highlight
  // marker (byte 08h) around position and mark of an unread reply.
  static std::string replyLine(const ReaderReply& r);

  // Sets the area's bookmark to the current message, or clears it when it
  // already points there.
  void toggleBookmark();
  // Goes to the bookmarked message and bookmarks the one that was current.
  // False (nothing changed) without a bookmark or when it is gone.
  bool swapBookmark();

  // End-of-area behaviour of the current area (0-3).
  int endOfAreaBehaviour() const;
  // The next area in direction dir (+1/-1), wrapping, separators passed
  // over; the current index when there is no other area.
  std::size_t neighbourArea(int dir) const;
  // Walks from the current area in direction dir for an area with unread
  // messages. With behaviour 2 each area's base is scanned first. found is
  // the area taken (kFound only).
  AreaWalk findUnreadArea(int dir, std::size_t& found, AreaWalkHooks& hooks);
  // Opens areas[index] and makes it current: the old area stores its
  // lastread and unread flag (and its personal-mail count when its settings
  // ask for it) and is closed; the new one's position is its lastread and
  // that message is loaded. On failure returns the error code (1 when no
  // base could be made) and nothing changes; 0 on success. The old base
  // object stays alive, closed, as long as the navigator: windows of the
  // area the reader came from may still refer to it.
  int switchArea(std::size_t index);

 private:
  bool skipped(const MsgRecord& rec) const;
  void updateHeaderOnRead(MsgRecord& rec);
  void leaveArea();

  std::unique_ptr<MsgBase> base_;
  std::vector<std::unique_ptr<MsgBase>> retired_;  // closed bases of areas left
  std::vector<AreaRecord>* areas_;
  std::size_t index_;
  const MsgBaseOptions* options_;
  std::unique_ptr<MsgRecord> current_;
  bool showText_ = true;
  TextProcessor process_;
};
