// An in-memory message base for the list tests: records by position,
// numbers that need not equal positions, injected read failures, and a
// count of the reads done.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/msgbase/msgbase.h"

namespace msglist_test {

// A stored message. Body lines that start with byte 1 are control lines.
struct FakeMsg {
  std::uint32_t number = 0;
  std::string from = "Sender", to = "All", subject = "Subject";
  std::uint16_t timesRead = 0;
  std::uint32_t attr = 0;
  std::uint32_t replyTo = 0;                 // a number
  std::vector<std::uint32_t> replies;        // numbers
  std::int32_t nextReplyIndex = 0;
  std::vector<std::string> lines;            // body lines (control lines start with 1)
};

// writeMsg and removeMsg always fail with kWrite. readMsg and rewriteHeader use the position from
// the last selectMsg.
class FakeBase : public MsgBase {
 public:
  std::vector<FakeMsg> msgs;            // position i + 1
  std::set<std::int32_t> failRead;      // positions whose read fails (kRead)
  std::map<int, int> readsByFlag;       // readMsg calls per flag value
  std::int32_t lastread = 0;
  std::int32_t storedLastread = -1;     // the position given to setLastRead
  int rewrites = 0;
  bool isOpen = false;
  // This rises on every successful select and falls on every release. releaseMsg fails when it is
  // already zero.
  int selected = 0;                     // selectMsg without releaseMsg

  // n messages numbered 10, 20, 30, ... with "Subject i" subjects.
  explicit FakeBase(int n = 0) {
    for (int i = 1; i <= n; ++i) {
      FakeMsg m;
      m.number = static_cast<std::uint32_t>(i * 10);
      m.subject = "Subject " + std::to_string(i);
      m.from = "Sender " + std::to_string(i);
      m.to = "Rcpt " + std::to_string(i);
      msgs.push_back(m);
    }
  }

  bool open() override { return isOpen = true; }
  void close() override { isOpen = false; }
  std::int32_t numberToPos(std::uint32_t number) override {
    // Number 0 and unknown numbers both map to position 0.
    if (number == 0) return 0;
    for (std::size_t i = 0; i < msgs.size(); ++i)
      if (msgs[i].number == number) return static_cast<std::int32_t>(i + 1);
    return 0;
  }
  std::uint32_t posToNumber(std::int32_t pos) override {
    // Positions outside 1..msgCount() give 0.
    return pos >= 1 && pos <= msgCount() ? msgs[static_cast<std::size_t>(pos - 1)].number : 0;
  }
  bool selectMsg(std::int32_t pos) override {
    if (pos < 1 || pos > msgCount()) return fail(msgerr::kRange);
    current = pos;
    ++selected;
    return true;
  }
  bool releaseMsg() override {
    if (selected == 0) return false;
    --selected;
    return true;
  }
  int readRaw(int) override { return 0; }
  int reserved() override { return 0; }
  bool readMsg(int flags) override {
    ++readsByFlag[flags];
    // The record is cleared before the failure check, so a failed read leaves it empty.
    record.reset();
    if (failRead.count(current) != 0) return fail(msgerr::kRead);
    // There is no range check here, so a successful selectMsg must come first.
    const FakeMsg& m = msgs[static_cast<std::size_t>(current - 1)];
    setField(record.from, m.from);
    setField(record.to, m.to);
    setField(record.subject, m.subject);
    record.number = m.number;
    record.position = current;
    record.timesRead = m.timesRead;
    record.attr = m.attr;
    record.replyTo = m.replyTo;
    // At most 64 replies are copied.
    for (std::size_t i = 0; i < m.replies.size() && i < 64; ++i) record.replies[i] = m.replies[i];
    record.nextReplyIndex = m.nextReplyIndex;
    // Every message gets the same written date.
    record.written.tm_mday = 5;
    record.written.tm_mon = 2;
    record.written.tm_year = 124;
    // Body lines are added only for flags that are not header-only.
    if (!readsHeaderOnly(flags))
      for (const std::string& l : m.lines) record.bodyLines.append(l);
    return true;
  }
  bool writeMsg(int) override { return fail(msgerr::kWrite); }
  bool protectMsg() override { return true; }
  bool unprotectMsg() override { return true; }
  bool rewriteHeader() override {
    ++rewrites;
    // Only timesRead and attr are written back into the stored message.
    FakeMsg& m = msgs[static_cast<std::size_t>(current - 1)];
    m.timesRead = record.timesRead;
    m.attr = record.attr;
    return true;
  }
  bool removeMsg() override { return fail(msgerr::kWrite); }
  std::int32_t msgCount() override { return static_cast<std::int32_t>(msgs.size()); }
  std::int32_t getLastRead() override { return lastread; }
  // Both the stored value and the value returned by getLastRead take the new position.
  bool setLastRead(std::int32_t pos) override {
    storedLastread = pos;
    lastread = pos;
    return true;
  }
};

}  // namespace msglist_test
