// Small real message bases for the reader tests, written through the kit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/config/area.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/msgbase.h"

namespace readertest {

struct Msg {
  std::string from = "Olaf Brenner";
  std::string to = "All";
  std::string subject = "Hello";
  std::string text = "Text\n";
  std::uint32_t attr = 0;
  std::uint16_t timesRead = 0;
  std::uint32_t replyTo = 0;
  std::string control = {};  // control lines ("\x01...\n" each), stored as the format keeps them
  std::vector<std::uint32_t> replies = {};  // reply links, as far as the format stores them
};

inline AreaRecord makeArea(std::string tag, std::string path, int format,
                           int kind = areakind::kEcho, const AreaSettings* settings = nullptr) {
  AreaRecord a;
  a.tag = std::move(tag);
  a.description = a.tag;
  a.path = std::move(path);
  a.type = static_cast<std::uint8_t>(kind << 4 | format);
  if (format == baseformat::kHudson) a.board = 1;
  a.settings = settings;
  return a;
}

inline AreaRecord makeSeparator() {
  AreaRecord s;
  s.description = "----";
  s.flags = areaflag::kSeparator;
  return s;
}

// Writes the messages into the area's base and sets its lastread.
inline void fill(const AreaRecord& a, const MsgBaseOptions& opt, const std::vector<Msg>& msgs,
                 std::int32_t lastread = 0) {
  if (a.format() == baseformat::kHudson) {
    ASSERT_TRUE(createHudsonBase(a.path));
  }
  std::unique_ptr<MsgBase> base = openMsgBase(a, opt);
  ASSERT_TRUE(base);
  ASSERT_TRUE(base->open()) << a.tag;
  for (const Msg& m : msgs) {
    MsgRecord& r = base->record;
    r.reset();
    setField(r.from, m.from);
    setField(r.to, m.to);
    setField(r.subject, m.subject);
    r.written.tm_year = 126;
    r.written.tm_mon = 2;
    r.written.tm_mday = 3;
    r.written.tm_hour = 14;
    r.attr = m.attr;
    r.timesRead = m.timesRead;
    r.replyTo = m.replyTo;
    std::copy_n(m.replies.begin(), std::min<std::size_t>(m.replies.size(), MsgRecord::kMaxReplies), r.replies);
    // One LINE per line, each with its line end.
    const auto split = [](const std::string& text, LineList& into) {
      for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        into.append(text.substr(at, end - at));
        at = end;
      }
    };
    split(m.control, r.controlLines);
    split(m.text, r.bodyLines);
    ASSERT_TRUE(base->writeMsg(0)) << a.tag;
  }
  if (lastread > 0) {
    ASSERT_TRUE(base->setLastRead(lastread));
  }
  base->close();
}

// An open base of the area.
inline std::unique_ptr<MsgBase> openArea(const AreaRecord& a, const MsgBaseOptions& opt) {
  std::unique_ptr<MsgBase> base = openMsgBase(a, opt);
  if (base && !base->open()) base.reset();
  return base;
}

// The stored header of position pos, read afresh.
struct Stored {
  std::uint16_t timesRead = 0;
  std::uint32_t attr = 0;
};
inline Stored stored(const AreaRecord& a, const MsgBaseOptions& opt, std::int32_t pos) {
  Stored s;
  std::unique_ptr<MsgBase> b = openArea(a, opt);
  if (b && b->selectMsg(pos) && b->readMsg(readflag::kHeader)) {
    s.timesRead = b->record.timesRead;
    s.attr = b->record.attr;
    b->releaseMsg();
  } else {
    ADD_FAILURE() << "cannot read position " << pos << " of " << a.tag;
  }
  return s;
}

}  // namespace readertest
