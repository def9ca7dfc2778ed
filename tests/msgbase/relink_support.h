// Helpers of the reply-link, delete and copy tests: a scratch base of any
// format, posting with chosen links and control lines, and reading the
// stored links back in one shape.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/msgbase.h"
#include "tests/msgbase/testutil.h"

namespace rltest {

inline const char* formatName(int format) {
  switch (format) {
    case baseformat::kFido: return "msg";
    case baseformat::kHudson: return "hudson";
    case baseformat::kJam: return "jam";
    default: return "squish";
  }
}

inline constexpr int kFormats[] = {baseformat::kFido, baseformat::kHudson, baseformat::kJam,
                                   baseformat::kSquish};

// Where a base of a format lives under dir, and its kvmsg name.
struct BaseSpot {
  MsgBaseParams params;
  std::string baseName;  // "msg:DIR", "hudson:DIR:BOARD", ...
};

inline BaseSpot baseSpot(int format, const std::string& dir, const std::string& name = "area") {
  BaseSpot s;
  s.params.format = format;
  const std::string where = dir + "/" + name;
  switch (format) {
    case baseformat::kFido:
      ::mkdir(where.c_str(), 0755);
      s.params.path = where;
      s.baseName = "msg:" + where;
      break;
    case baseformat::kHudson:
      ::mkdir(where.c_str(), 0755);
      createHudsonBase(where);
      s.params.path = where;
      s.params.board = 1;
      s.baseName = "hudson:" + where + ":1";
      break;
    case baseformat::kJam:
      s.params.path = where;
      s.baseName = "jam:" + where;
      break;
    default:
      s.params.path = where;
      s.baseName = "squish:" + where;
      break;
  }
  return s;
}

// An opened base of the format under dir.
inline std::unique_ptr<MsgBase> openBase(const BaseSpot& spot) {
  std::unique_ptr<MsgBase> b = createMsgBase(spot.params);
  if (!b) {
    ADD_FAILURE() << "no base for format " << spot.params.format;
    return nullptr;
  }
  b->setAreaKind(areakind::kEcho);
  EXPECT_TRUE(b->open()) << "open failed, code " << b->lastError;
  return b;
}

// Stored links in one shape: replyTo and the reply entries as each format
// keeps them (*.MSG and Hudson: entry 0; JAM: first reply, own next reply;
// Squish: nine entries).
struct Links {
  std::uint32_t replyTo = 0;
  std::array<std::uint32_t, 9> replies{};
  bool operator==(const Links&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Links& l) {
  os << "{to " << l.replyTo << ", replies";
  for (const auto r : l.replies) os << ' ' << r;
  return os << '}';
}

// What to post.
struct Post {
  std::string subject = "subject";
  std::string msgId;  // MSGID text; empty: none
  std::string reply;  // REPLY text; empty: none
  Links links;        // stored as given
};

inline void setLinks(MsgRecord& r, const Links& l, int format) {
  r.replyTo = l.replyTo;
  std::fill(std::begin(r.replies), std::end(r.replies), 0u);
  r.nextReplyIndex = 0;
  if (format == baseformat::kJam) {
    r.replies[0] = l.replies[0];
    r.replies[1] = l.replies[1];
    r.nextReplyIndex = 2;
  } else if (format == baseformat::kSquish) {
    for (std::size_t i = 0; i < 9; ++i) r.replies[i] = l.replies[i];
  } else {
    r.replies[0] = l.replies[0];
  }
}

inline bool post(MsgBase& b, int format, const Post& p) {
  MsgRecord& r = b.record;
  r.reset();
  setField(r.from, "Sender");
  setField(r.to, "All");
  setField(r.subject, p.subject);
  r.written.tm_year = 124;
  r.written.tm_mon = 6;
  r.written.tm_mday = 4;
  r.written.tm_hour = 12;
  r.arrived = r.written;
  if (!p.msgId.empty()) r.controlLines.append("\x01MSGID: " + p.msgId + "\n");
  if (!p.reply.empty()) r.controlLines.append("\x01REPLY: " + p.reply + "\n");
  r.bodyLines.append("Body of " + p.subject + "\n");
  setLinks(r, p.links, format);
  const bool ok = b.writeMsg(0);
  r.reset();
  return ok;
}

inline Links readLinks(MsgBase& b, int format, std::int32_t pos) {
  Links l;
  if (!b.selectMsg(pos) || !b.readMsg(readflag::kHeader)) {
    ADD_FAILURE() << "cannot read position " << pos << ", code " << b.lastError;
    b.releaseMsg();
    return l;
  }
  const MsgRecord& r = b.record;
  l.replyTo = r.replyTo;
  if (format == baseformat::kJam) {
    const std::int32_t next = r.nextReplyIndex;
    l.replies[0] = next == 1 ? 0 : r.replies[0];
    l.replies[1] = next >= 1 ? r.replies[next - 1] : 0;
  } else if (format == baseformat::kSquish) {
    for (std::size_t i = 0; i < 9; ++i) l.replies[i] = r.replies[i];
  } else {
    l.replies[0] = r.replies[0];
  }
  b.releaseMsg();
  return l;
}

inline std::string subjectAt(MsgBase& b, std::int32_t pos) {
  std::string s;
  if (b.selectMsg(pos) && b.readMsg(readflag::kHeader)) s = std::string(fieldView(b.record.subject));
  b.releaseMsg();
  return s;
}

inline std::vector<Links> allLinks(MsgBase& b, int format) {
  std::vector<Links> v;
  for (std::int32_t p = 1; p <= b.msgCount(); ++p) v.push_back(readLinks(b, format, p));
  return v;
}

// Links of a simple chain: replyTo and replies[0] only.
inline Links chain(std::uint32_t to, std::uint32_t reply) {
  Links l;
  l.replyTo = to;
  l.replies[0] = reply;
  return l;
}

}  // namespace rltest
