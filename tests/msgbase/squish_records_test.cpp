// The Squish record codecs: every field at its offset, round trips, short
// input, header validation and the attribute mapping.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/squish/squish_attr.h"
#include "editor/msgbase/squish/squish_basehdr.h"
#include "editor/msgbase/squish/squish_frame.h"
#include "editor/msgbase/squish/squish_index.h"
#include "editor/msgbase/squish/squish_msghdr.h"

using namespace squish;

// encode writes each field little-endian at a fixed offset, with the name NUL-terminated at 24. It
// writes 28 at offset 130 even though no field was set to that value.
TEST(SquishRecords, BaseHeaderFieldsAtTheirOffsets) {
  BaseHeader h;
  h.length = 256;
  h.numMsg = 3;
  h.highMsg = 3;
  h.skipMsg = 0x00010002;
  h.highWater = 7;
  h.uid = 9;
  h.setName(std::string_view("echo"));
  h.beginFrame = 0x100;
  h.lastFrame = 0x200;
  h.freeFrame = 0x300;
  h.lastFreeFrame = 0x400;
  h.endFrame = 0x500;
  h.maxMsg = 50;
  h.keepDays = 14;
  h.rest[0] = 0xAB;
  std::array<std::uint8_t, BaseHeader::kSize> b{};
  h.encode(b);
  EXPECT_EQ(le::get16(&b[0]), 256);
  EXPECT_EQ(le::get32(&b[4]), 3u);
  EXPECT_EQ(le::get32(&b[8]), 3u);
  EXPECT_EQ(le::get32(&b[12]), 0x00010002u);
  EXPECT_EQ(le::get32(&b[16]), 7u);
  EXPECT_EQ(le::get32(&b[20]), 9u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[24])), "echo");
  EXPECT_EQ(le::get32(&b[104]), 0x100u);
  EXPECT_EQ(le::get32(&b[108]), 0x200u);
  EXPECT_EQ(le::get32(&b[112]), 0x300u);
  EXPECT_EQ(le::get32(&b[116]), 0x400u);
  EXPECT_EQ(le::get32(&b[120]), 0x500u);
  EXPECT_EQ(le::get32(&b[124]), 50u);
  EXPECT_EQ(le::get16(&b[128]), 14);
  EXPECT_EQ(le::get16(&b[130]), 28);
  EXPECT_EQ(b[132], 0xAB);
  // For skipMsg 0x00010002, skipCount() reads only the low 16 bits, which gives 2.
  EXPECT_EQ(h.skipCount(), 2u);  // only the low 16 bits count

  BaseHeader back;
  ASSERT_TRUE(back.decode(b));
  EXPECT_EQ(back, h);
  // Input shorter than the record is rejected rather than read as zeros.
  EXPECT_FALSE(back.decode(std::span(b).first(255)));
}

TEST(SquishRecords, BaseNameIsCutAndTerminated) {
  BaseHeader h;
  const std::string longName(100, 'x');
  h.setName(longName);
  // setName copies at most 79 characters and always puts a 0 at index 79.
  EXPECT_EQ(h.name[78], 'x');
  EXPECT_EQ(h.name[79], 0);
}

TEST(SquishRecords, BaseHeaderValidation) {
  struct Case {
    const char* what;
    void (*change)(BaseHeader&);
    bool valid;
  };
  // Every case changes the same base header (numMsg = highMsg = 3, uid 9, frames 256, 600 and
  // 1000). The rules it shows are these: numMsg must equal highMsg, and highMsg may be at most uid
  // + 1 (10 passes, 11 fails). A count over 1,000,000 fails. length must lie in 256..1023.
  // endFrame must be nonzero, and no frame offset may pass endFrame. uid 0xFFFFFFFF is still
  // valid.
  const Case cases[] = {
      {"fresh base", [](BaseHeader&) {}, true},
      {"count above highest", [](BaseHeader& h) { h.numMsg = 4; }, false},
      {"highest above count", [](BaseHeader& h) { h.highMsg = 4; }, false},
      {"highest above next id + 1", [](BaseHeader& h) { h.numMsg = h.highMsg = 11; }, false},
      {"highest equal to next id + 1", [](BaseHeader& h) { h.numMsg = h.highMsg = 10; }, true},
      {"more than a million", [](BaseHeader& h) { h.uid = 2000000; h.numMsg = h.highMsg = 1000001; }, false},
      {"header length 255", [](BaseHeader& h) { h.length = 255; }, false},
      {"header length 1023", [](BaseHeader& h) { h.length = 1023; }, true},
      {"header length 1024", [](BaseHeader& h) { h.length = 1024; }, false},
      {"end offset 0", [](BaseHeader& h) { h.endFrame = 0; }, false},
      {"first frame past the end", [](BaseHeader& h) { h.beginFrame = h.endFrame + 1; }, false},
      {"last frame past the end", [](BaseHeader& h) { h.lastFrame = h.endFrame + 1; }, false},
      {"free frame past the end", [](BaseHeader& h) { h.freeFrame = h.endFrame + 1; }, false},
      {"last free past the end", [](BaseHeader& h) { h.lastFreeFrame = h.endFrame + 1; }, false},
      {"next id at its limit", [](BaseHeader& h) { h.uid = 0xFFFFFFFF; }, true},
  };
  for (const Case& c : cases) {
    BaseHeader h;
    h.numMsg = h.highMsg = 3;
    h.uid = 9;
    h.beginFrame = 256;
    h.lastFrame = 600;
    h.endFrame = 1000;
    c.change(h);
    EXPECT_EQ(h.valid(), c.valid) << c.what;
  }
}

// The frame header starts with the magic 0xAFAE4453, and kUpdating encodes as 3.
TEST(SquishRecords, FrameHeaderFieldsAndLengthChecks) {
  FrameHeader f;
  f.next = 0x1111;
  f.prev = 0x2222;
  f.frameLength = 500;
  f.msgLength = 300;
  f.ctlLength = 20;
  f.type = FrameHeader::kUpdating;
  std::array<std::uint8_t, FrameHeader::kSize> b{};
  f.encode(b);
  EXPECT_EQ(le::get32(&b[0]), 0xAFAE4453u);
  EXPECT_EQ(le::get32(&b[4]), 0x1111u);
  EXPECT_EQ(le::get32(&b[8]), 0x2222u);
  EXPECT_EQ(le::get32(&b[12]), 500u);
  EXPECT_EQ(le::get32(&b[16]), 300u);
  EXPECT_EQ(le::get32(&b[20]), 20u);
  EXPECT_EQ(le::get16(&b[24]), 3);
  FrameHeader back;
  ASSERT_TRUE(back.decode(b));
  EXPECT_EQ(back, f);
  // Text length is msgLength minus the 238-byte message header minus ctlLength, so 300 - 238 - 20
  // gives 42.
  EXPECT_EQ(back.textLength(), 300u - 238u - 20u);
  EXPECT_FALSE(back.decode(std::span(b).first(27)));

  struct Case {
    std::uint32_t frame, msg, ctl;
    int code;
  };
  // checkMessageLengths returns 0 when msgLength ≤ frameLength, msgLength ≥ 238 and ctlLength ≤
  // msgLength - 238, and 12 otherwise. For example, 300 - 238 = 62, so 62 fits and 63 fails. In
  // the large case 0xFFFFFFFF - 238 exceeds 0x7FFFFFFF, so it passes without overflow. In the last
  // case 500 - 238 = 262 is far below the control length.
  const Case cases[] = {
      {300, 300, 62, 0},           // exactly full
      {300, 301, 0, 12},           // message longer than its frame
      {300, 237, 0, 12},           // shorter than a message header
      {300, 300, 63, 12},          // control block runs past the message
      {0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF, 0},  // large but consistent
      {1000, 500, 0x7FFFFFFF, 12},  // the classic corrupt control length
  };
  for (const Case& c : cases) {
    FrameHeader h;
    h.frameLength = c.frame;
    h.msgLength = c.msg;
    h.ctlLength = c.ctl;
    EXPECT_EQ(h.checkMessageLengths(), c.code) << c.frame << " " << c.msg << " " << c.ctl;
  }
}

// Field offsets of the message header: from at 4, to at 40, subject at 76, orig at 148, dest at
// 156, written at 164, arrived at 168, UTC offset at 172, replyTo at 174 and replies from 178 at
// four bytes each, so the entry at 178 + 32 holds 108. uid is at 214 and the date text at 218.
TEST(SquishRecords, MessageHeaderFieldsAtTheirOffsets) {
  MsgHeader m;
  m.attr = 0x40020101;
  setField(m.from, "Sender Name");
  setField(m.to, "Recipient");
  setField(m.subject, "Subject line");
  m.orig = {2, 250, 1, 5};
  m.dest = {-1, 300, 2, 0};
  m.written = {0x1234, 0x5678};
  m.arrived = {0x9ABC, 0xDEF0};
  m.utcOffset = -60;
  m.replyTo = 41;
  for (std::size_t i = 0; i < MsgHeader::kReplies; ++i) m.replies[i] = 100 + std::uint32_t(i);
  m.uid = 77;
  m.dateText[0] = '0';
  std::array<std::uint8_t, MsgHeader::kSize> b{};
  m.encode(b);
  EXPECT_EQ(le::get32(&b[0]), 0x40020101u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "Sender Name");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[40])), "Recipient");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[76])), "Subject line");
  EXPECT_EQ(le::gets16(&b[148]), 2);
  EXPECT_EQ(le::gets16(&b[150]), 250);
  EXPECT_EQ(le::gets16(&b[152]), 1);
  EXPECT_EQ(le::gets16(&b[154]), 5);
  EXPECT_EQ(le::gets16(&b[156]), -1);
  EXPECT_EQ(le::gets16(&b[158]), 300);
  EXPECT_EQ(le::get16(&b[164]), 0x1234);
  EXPECT_EQ(le::get16(&b[166]), 0x5678);
  EXPECT_EQ(le::get16(&b[168]), 0x9ABC);
  EXPECT_EQ(le::get16(&b[170]), 0xDEF0);
  EXPECT_EQ(le::gets16(&b[172]), -60);
  EXPECT_EQ(le::get32(&b[174]), 41u);
  EXPECT_EQ(le::get32(&b[178]), 100u);
  EXPECT_EQ(le::get32(&b[178 + 32]), 108u);
  EXPECT_EQ(le::get32(&b[214]), 77u);
  EXPECT_EQ(b[218], '0');
  MsgHeader back;
  ASSERT_TRUE(back.decode(b));
  EXPECT_EQ(back, m);
  EXPECT_FALSE(back.decode(std::span(b).first(237)));
}

TEST(SquishRecords, TextFieldsAreCutToLeaveTheirTerminator) {
  MsgHeader m;
  const std::string longText(200, 'y');
  setField(m.from, longText.c_str());
  setField(m.subject, longText.c_str());
  // from holds 36 bytes, so 35 characters plus a NUL fit; subject holds 72, so 71 plus a NUL fit.
  EXPECT_EQ(m.from[34], 'y');
  EXPECT_EQ(m.from[35], '\0');
  EXPECT_EQ(m.subject[70], 'y');
  EXPECT_EQ(m.subject[71], '\0');
}

// An index entry is three 32-bit fields in 12 bytes. Lastread entries are four bytes each, so
// offsetOf(5) is 20.
TEST(SquishRecords, IndexEntryLayout) {
  IndexEntry e{0x12345678, 42, 0x80000001};
  std::array<std::uint8_t, IndexEntry::kSize> b{};
  e.encode(b);
  EXPECT_EQ(le::get32(&b[0]), 0x12345678u);
  EXPECT_EQ(le::get32(&b[4]), 42u);
  EXPECT_EQ(le::get32(&b[8]), 0x80000001u);
  IndexEntry back;
  ASSERT_TRUE(back.decode(b));
  EXPECT_EQ(back, e);
  EXPECT_FALSE(back.decode(std::span(b).first(11)));
  EXPECT_EQ(LastreadEntry::offsetOf(5), 20u);
}

// Each stored bit maps to exactly one record bit and back again. The second argument of
// attrToStored is the times-read count, which is 0 here so that no read mark is added.
TEST(SquishAttributes, EveryStoredBitMapsBothWays) {
  struct Case {
    std::uint32_t stored, record;
  };
  const Case cases[] = {
      {0x1, 0x1},            {0x2, 0x4},          {0x4, 0x20},       {0x8, 0x8},
      {0x10, 0x2000},        {0x20, 0x200000},    {0x40, 0x400000},  {0x80, 0x10},
      {0x200, 0x40},         {0x800, 0x4000},     {0x1000, 0x40000}, {0x2000, 0x80000},
      {0x4000, 0x20000},     {0x8000, 0x800000},  {0x10000, 0x10000000},
      {0x40000000, 0x2000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attrFromStored(c.stored), c.record) << std::hex << c.stored;
    EXPECT_EQ(attrToStored(c.record, 0), c.stored) << std::hex << c.record;
  }
  // Local alone is also unsent; read or sent end that.
  EXPECT_EQ(attrFromStored(0x100), 0x2u | 0x4000000u);
  // When 0x100 comes with 0x4 or 0x8, the result no longer carries 0x4000000.
  EXPECT_EQ(attrFromStored(0x100 | 0x4), 0x2u | 0x20u);
  EXPECT_EQ(attrFromStored(0x100 | 0x8), 0x2u | 0x8u);
  // Record bits without a Squish bit are dropped; UNS is never stored.
  EXPECT_EQ(attrToStored(0x80 | 0x100 | 0x4000000 | 0x8000000, 0), 0u);
}

TEST(SquishAttributes, ReadMarks) {
  // Any one of these three stored bits counts as one read and maps to no record attribute, while
  // the bits of 0x3FF never count as a read.
  for (std::uint32_t mark : {0x400u, 0x80000u, 0x80000000u}) {
    EXPECT_EQ(timesReadFromStored(mark), 1) << std::hex << mark;
    EXPECT_EQ(attrFromStored(mark), 0u) << std::hex << mark;
  }
  EXPECT_EQ(timesReadFromStored(0x3FF), 0);
  // A nonzero times-read count sets both the 0x80000000 and 0x80000 marks; a count of zero sets
  // neither.
  EXPECT_EQ(attrToStored(0, 3), 0x80080000u);
  EXPECT_EQ(attrToStored(0, 0), 0u);
}
