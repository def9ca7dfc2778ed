#include "common/crc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Crc, TablesAreTheStandardOnes) {
  EXPECT_EQ(crc16Table()[1], 0x1021);
  EXPECT_EQ(crc16Table()[255], 0x1EF0);
  EXPECT_EQ(crc32Table()[1], 0x77073096u);
  EXPECT_EQ(crc32Table()[255], 0x2D02EF8Du);
}

TEST(Crc, Crc16CheckValue) {
  // Check value of CRC-16/IBM-3740 (CCITT-FALSE) over "123456789" from the
  // CRC RevEng catalogue of parametrised CRC algorithms: 0x29B1.
  EXPECT_EQ(crc16Update(kCrc16Start, "123456789"), 0x29B1);
  const std::vector<std::uint8_t> bytes = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc16Update(kCrc16Start, bytes), 0x29B1);
  // Feeding in pieces gives the same register.
  EXPECT_EQ(crc16Update(crc16Update(kCrc16Start, "1234"), "56789"), 0x29B1);
}

TEST(Crc, KeywordHashUpperCasesAsciiOnly) {
  EXPECT_EQ(keywordHash("123456789"), 0x29B1);
  EXPECT_EQ(keywordHash("address"), crc16Update(kCrc16Start, "ADDRESS"));
  EXPECT_EQ(keywordHash("AdDrEsS"), keywordHash("ADDRESS"));
  // Bytes above 7Fh are hashed as they are, whatever the locale.
  EXPECT_EQ(keywordHash("\x84"), crc16Update(kCrc16Start, "\x84"));
  EXPECT_NE(keywordHash("\x84"), keywordHash("\x8e"));
  // The words the configuration takes as true conditions hash to 7A95h and
  // 8AC0h.
  EXPECT_EQ(keywordHash("dos"), 0x7A95);
  EXPECT_EQ(keywordHash("386"), 0x8AC0);
  EXPECT_EQ(keywordHash(""), 0xFFFF);
}

TEST(Crc, Crc32IsTheComplementOfTheCommonCrc) {
  // CRC-32/ISO-HDLC check value over "123456789", CRC RevEng catalogue:
  // 0xCBF43926. The register is kept without the final inversion.
  EXPECT_EQ(crc32Update(kCrc32Start, "123456789"), ~0xCBF43926u);
  // The common CRC-32 of four zero bytes (a zero 32-bit value) is
  // 0x2144DF1C, the value zlib's crc32() gives for them.
  const std::vector<std::uint8_t> zero(4, 0);
  EXPECT_EQ(crc32Update(kCrc32Start, zero), ~0x2144DF1Cu);
  EXPECT_EQ(crc32Update(kCrc32Start, ""), kCrc32Start);
  EXPECT_EQ(crc32Update(crc32Update(kCrc32Start, "12345"), "6789"), ~0xCBF43926u);
  // High bytes are not sign-extended.
  EXPECT_EQ(crc32Update(kCrc32Start, "\xff"), crc32Update(kCrc32Start, std::vector<std::uint8_t>{0xFF}));
}

}  // namespace
