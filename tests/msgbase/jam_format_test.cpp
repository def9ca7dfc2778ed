// The on-disk records of JAM: byte offsets, signatures, damage checks, the
// CRC keys, attribute mapping and dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/le.h"
#include "editor/msgbase/jam/jam_attr.h"
#include "editor/msgbase/jam/jam_base_header.h"
#include "editor/msgbase/jam/jam_crc.h"
#include "editor/msgbase/jam/jam_date.h"
#include "editor/msgbase/jam/jam_index.h"
#include "editor/msgbase/jam/jam_lastread.h"
#include "editor/msgbase/jam/jam_msg_header.h"
#include "editor/msgbase/jam/jam_subfield.h"

namespace {

TEST(JamBaseHeader, FieldsSitAtTheirOffsets) {
  std::vector<std::uint8_t> raw(JamBaseHeader::kSize, 0);
  raw[0] = 'J'; raw[1] = 'A'; raw[2] = 'M';
  le::put32(&raw[4], 0x11111111);
  le::put32(&raw[8], 0x22222222);
  le::put32(&raw[12], 0x33333333);
  le::put32(&raw[16], 0x44444444);
  le::put32(&raw[20], 0x55555555);
  raw[24] = 0xAB;  // reserved bytes of another program
  raw[1023] = 0xCD;
  JamBaseHeader h;
  ASSERT_TRUE(JamBaseHeader::decode(raw, h));
  EXPECT_EQ(h.dateCreated, 0x11111111u);
  EXPECT_EQ(h.modCounter, 0x22222222u);
  EXPECT_EQ(h.activeMsgs, 0x33333333u);
  EXPECT_EQ(h.passwordCrc, 0x44444444u);
  EXPECT_EQ(h.baseMsgNum, 0x55555555u);
  std::vector<std::uint8_t> back(JamBaseHeader::kSize, 0xEE);
  h.encode(back);
  EXPECT_EQ(back, raw);
}

TEST(JamBaseHeader, RejectsShortOrForeignData) {
  std::vector<std::uint8_t> raw(JamBaseHeader::kSize, 0);
  JamBaseHeader{}.encode(raw);
  JamBaseHeader h;
  EXPECT_TRUE(JamBaseHeader::decode(raw, h));
  EXPECT_FALSE(JamBaseHeader::decode(std::span(raw).first(JamBaseHeader::kSize - 1), h));
  raw[3] = ' ';  // "JAM " is not the signature; the 0 byte belongs to it
  EXPECT_FALSE(JamBaseHeader::decode(raw, h));
}

TEST(JamMsgHeader, FieldsSitAtTheirOffsets) {
  std::array<std::uint8_t, JamMsgHeader::kSize> raw{};
  raw[0] = 'J'; raw[1] = 'A'; raw[2] = 'M';
  le::put16(&raw[4], 1);
  le::put16(&raw[6], 0x0102);
  for (std::uint32_t off = 8; off < JamMsgHeader::kSize; off += 4) le::put32(&raw[off], off * 0x01010101u);
  JamMsgHeader h;
  ASSERT_TRUE(JamMsgHeader::decode(raw, h));
  const auto at = [](std::uint32_t off) { return off * 0x01010101u; };
  EXPECT_EQ(h.revision, 1);
  EXPECT_EQ(h.reservedWord, 0x0102);
  EXPECT_EQ(h.subfieldLen, at(8));
  EXPECT_EQ(h.timesRead, at(12));
  EXPECT_EQ(h.msgIdCrc, at(16));
  EXPECT_EQ(h.replyCrc, at(20));
  EXPECT_EQ(h.replyTo, at(24));
  EXPECT_EQ(h.reply1st, at(28));
  EXPECT_EQ(h.replyNext, at(32));
  EXPECT_EQ(h.dateWritten, at(36));
  EXPECT_EQ(h.dateReceived, at(40));
  EXPECT_EQ(h.dateProcessed, at(44));
  EXPECT_EQ(h.msgNum, at(48));
  EXPECT_EQ(h.attribute, at(52));
  EXPECT_EQ(h.attribute2, at(56));
  EXPECT_EQ(h.txtOffset, at(60));
  EXPECT_EQ(h.txtLen, at(64));
  EXPECT_EQ(h.passwordCrc, at(68));
  EXPECT_EQ(h.cost, at(72));
  std::array<std::uint8_t, JamMsgHeader::kSize> back{};
  h.encode(back);
  EXPECT_EQ(back, raw);
  EXPECT_FALSE(JamMsgHeader::decode(std::span(raw).first(75), h));
  raw[1] = 'a';
  EXPECT_FALSE(JamMsgHeader::decode(raw, h));
}

TEST(JamRecords, IndexAndLastreadOffsets) {
  std::array<std::uint8_t, 16> raw{};
  for (int i = 0; i < 16; ++i) raw[i] = static_cast<std::uint8_t>(i + 1);
  JamIndexRecord idx;
  ASSERT_TRUE(JamIndexRecord::decode(raw, idx));
  EXPECT_EQ(idx.nameCrc, 0x04030201u);
  EXPECT_EQ(idx.hdrOffset, 0x08070605u);
  EXPECT_FALSE(idx.deleted());
  EXPECT_FALSE(JamIndexRecord::decode(std::span(raw).first(7), idx));
  EXPECT_TRUE(JamIndexRecord{}.deleted());

  JamLastRead lr;
  ASSERT_TRUE(JamLastRead::decode(raw, lr));
  EXPECT_EQ(lr.userCrc, 0x04030201u);
  EXPECT_EQ(lr.userId, 0x08070605u);
  EXPECT_EQ(lr.lastReadMsg, 0x0C0B0A09u);
  EXPECT_EQ(lr.highReadMsg, 0x100F0E0Du);
  EXPECT_FALSE(JamLastRead::decode(std::span(raw).first(15), lr));

  std::array<std::uint8_t, 16> back{};
  idx.encode(back);
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 8, raw.begin()));
  EXPECT_EQ(back[8], 0);
  lr.encode(back);
  EXPECT_EQ(back, raw);
}

TEST(JamSubfield, WalksABlockAndStopsAtDamage) {
  std::vector<std::uint8_t> block;
  appendJamSubfield(block, JamSubfieldId::kSenderName, "Sysop");
  appendJamSubfield(block, JamSubfieldId::kMsgId, "");
  appendJamSubfield(block, JamSubfieldId::kSeenBy2D, "250/1 2");
  ASSERT_EQ(block.size(), 3 * JamSubfieldHeader::kSize + 5 + 7);
  EXPECT_EQ(le::get16(&block[0]), JamSubfieldId::kSenderName);
  EXPECT_EQ(le::get16(&block[2]), 0);
  EXPECT_EQ(le::get32(&block[4]), 5u);

  JamSubfieldReader r(block);
  JamSubfield f;
  ASSERT_EQ(r.next(f), JamSubfieldReader::Step::kField);
  EXPECT_EQ(f.id, JamSubfieldId::kSenderName);
  EXPECT_EQ(f.text(), "Sysop");
  ASSERT_EQ(r.next(f), JamSubfieldReader::Step::kField);
  EXPECT_EQ(f.id, JamSubfieldId::kMsgId);
  EXPECT_EQ(f.text(), "");
  ASSERT_EQ(r.next(f), JamSubfieldReader::Step::kField);
  EXPECT_EQ(f.text(), "250/1 2");
  EXPECT_EQ(r.next(f), JamSubfieldReader::Step::kEnd);

  // A data length past the block, a length that would wrap, and a block
  // that ends inside a subfield header are all damage, never a read
  // outside the block.
  const std::size_t lastLen = 2 * JamSubfieldHeader::kSize + 5 + 4;
  for (std::uint32_t bad : {std::uint32_t{8}, std::uint32_t{0xFFFFFFFF}, std::uint32_t{0xFFFFFFF9}}) {
    std::vector<std::uint8_t> b = block;
    le::put32(&b[lastLen], bad);
    JamSubfieldReader d(b);
    ASSERT_EQ(d.next(f), JamSubfieldReader::Step::kField);
    ASSERT_EQ(d.next(f), JamSubfieldReader::Step::kField);
    EXPECT_EQ(d.next(f), JamSubfieldReader::Step::kDamaged) << bad;
    EXPECT_EQ(d.next(f), JamSubfieldReader::Step::kDamaged);
  }
  JamSubfieldReader cut{std::span(block).first(block.size() - 7 - 3)};
  ASSERT_EQ(cut.next(f), JamSubfieldReader::Step::kField);
  ASSERT_EQ(cut.next(f), JamSubfieldReader::Step::kField);
  EXPECT_EQ(cut.next(f), JamSubfieldReader::Step::kDamaged);
  JamSubfieldReader empty(std::span<const std::uint8_t>{});
  EXPECT_EQ(empty.next(f), JamSubfieldReader::Step::kEnd);
}

TEST(JamCrc, IsTheUninvertedCrc32OfLowerCasedText) {
  // "123456789" is the standard CRC-32 check input; its CRC-32 is
  // 0xCBF43926, so the value without the final inversion is its complement.
  EXPECT_EQ(jam::nameCrc("123456789"), ~0xCBF43926u);
  EXPECT_EQ(jam::nameCrc(""), 0xFFFFFFFFu);
  EXPECT_EQ(jam::nameCrc("John SYSOP"), jam::nameCrc("john sysop"));
  EXPECT_NE(jam::nameCrc("John Sysop"), jam::nameCrc("John Sysop "));
  // Only ASCII letters fold: 0x8E (an upper-case letter in code page 437)
  // stays as it is.
  EXPECT_NE(jam::nameCrc("\x8E"), jam::nameCrc("\x84"));
  EXPECT_EQ(jam::idCrc("  2:250/1 0BADCAFE\t"), jam::nameCrc("2:250/1 0badcafe"));
}

TEST(JamAttr, MapsEveryStoredBitBothWays) {
  struct Case { std::uint32_t stored, record; };
  static constexpr Case kCases[] = {
      {0x1, 0x2 | 0x4000000},  // local, and therefore unsent
      {0x2, 0x1000000},   {0x4, 0x1},       {0x8, 0x20},     {0x10, 0x8},
      {0x20, 0x10},       {0x40, 0x200},    {0x80, 0x40},    {0x100, 0x4},
      {0x200, 0x100},     {0x400, 0x80},    {0x800, 0x1000}, {0x1000, 0x4000},
      {0x2000, 0x2000},   {0x4000, 0x8000}, {0x8000, 0x10000}, {0x10000, 0x40000},
      {0x20000, 0x80000},  // "is a return receipt" (RRC), as the tossers sharing the bases read it
      {0x40000, 0x400000}, {0x40000000, 0x2000000}, {0x80000000, 0x8000000},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(jam::attrToRecord(c.stored), c.record) << std::hex << c.stored;
    EXPECT_EQ(jam::attrFromRecord(c.record, 0), c.stored) << std::hex << c.record;
  }
  // Unsent only while local and neither read, sent nor deleted.
  for (std::uint32_t with : {0x8u, 0x10u, 0x80000000u})
    EXPECT_EQ(jam::attrToRecord(0x1 | with) & 0x4000000u, 0u) << with;
  // Stored bits without a record name (encrypted, type bits) are not read;
  // record bits JAM cannot store (CFM, XMA, HUB, FWD, URQ) are not written.
  EXPECT_EQ(jam::attrToRecord(0x80000 | 0x1000000 | 0x20000000), 0u);
  EXPECT_EQ(jam::attrFromRecord(0x100000 | 0x400 | 0x800 | 0x200000 | 0x800000, 0), 0u);
  EXPECT_EQ(jam::attrFromRecord(0, 1), 0x1000000u);
  EXPECT_EQ(jam::attrFromRecord(0, 2), 0x2000000u);
  EXPECT_EQ(jam::attrFromRecord(0, 3), 0x800000u);
  EXPECT_EQ(jam::attrFromRecord(0, 5), 0u);
}

TEST(JamDate, LocalWallClockSecondsWithTwoDigitYears) {
  std::tm t{};
  t.tm_year = 100;  // 2000-01-01 00:00:00 is 946684800 seconds
  t.tm_mday = 1;
  EXPECT_EQ(jam::timeFromTm(t), 946684800u);
  t.tm_year = 0;  // a two-digit year 00 is 2000 as well
  EXPECT_EQ(jam::timeFromTm(t), 946684800u);
  t.tm_year = 69;
  t.tm_mon = 11;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 58;
  const std::uint32_t s = jam::timeFromTm(t);
  EXPECT_EQ(s, 3155759998u);  // 2069-12-31 23:59:58, past 2038 in 32 bits
  const std::tm back = jam::timeToTm(s);
  EXPECT_EQ(back.tm_year, 69);
  EXPECT_EQ(back.tm_mon, 11);
  EXPECT_EQ(back.tm_mday, 31);
  EXPECT_EQ(back.tm_hour, 23);
  EXPECT_EQ(back.tm_min, 59);
  EXPECT_EQ(back.tm_sec, 58);
  t.tm_year = 70;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = t.tm_min = t.tm_sec = 0;
  EXPECT_EQ(jam::timeFromTm(t), 0u);
  t.tm_year = 95;
  EXPECT_EQ(jam::timeToTm(jam::timeFromTm(t)).tm_year, 95);
  EXPECT_EQ(jam::timeFromTm(std::tm{}), 0u);  // no date at all
}

}  // namespace
