// Key decoder: byte strings of the common terminals to BIOS key codes.
#include "editor/tui/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tui {
namespace {

// All keys of a byte string, as the decoder sees them when the escape
// timeout has expired at the end of the input.
std::vector<int> decodeAll(std::string_view in, std::uint8_t erase = 0x7F, bool utf8 = true) {
  StringByteSource src(in);
  KeyDecoder d(src);
  d.setEraseChar(erase);
  d.setUtf8(utf8);
  std::vector<int> keys;
  for (int k; (k = d.next(0)) > 0;) keys.push_back(k);
  return keys;
}

struct Case {
  std::string_view in;
  int want;
};

TEST(KeyDecoder, SingleBytesAndCtrlLetters) {
  static constexpr Case kCases[] = {
      {"a", 0x1E61}, {"A", 0x1E41}, {"1", 0x0231}, {" ", 0x3920}, {"#", 0x0423},
      {"~", 0x297E}, {"/", 0x352F}, {"\r", 0x1C0D}, {"\t", 0x0F09}, {"\x7f", 0x0E08},
      {"\n", 0x1C0A}, {"\x01", 0x1E01}, {"\x03", 0x2E03}, {"\x0c", 0x260C},
      // Y and Z change places as on the German layout, so bindings of Ctrl-Y match.
      {"\x19", 0x2C19}, {"\x1a", 0x151A},
      {"\x08", 0x2308},  // erase character is 7Fh: 08h is Ctrl-H
  };
  for (const auto& c : kCases)
    EXPECT_EQ(decodeAll(c.in), std::vector<int>{c.want}) << testing::PrintToString(std::string(c.in));
  EXPECT_EQ(decodeAll("\x08", 0x08), std::vector<int>{0x0E08});
}

TEST(KeyDecoder, EscapePrefixGivesAltKeys) {
  static constexpr Case kCases[] = {
      {"\x1b", 0x011B},   {"\x1b" "a", 0x1E00}, {"\x1b" "A", 0x1E00}, {"\x1b" "x", 0x2D00},
      {"\x1b" "1", 0x7800}, {"\x1b" "0", 0x8100}, {"\x1b-", 0x8200},  {"\x1b=", 0x8300},
      {"\x1b\r", 0x1C00}, {"\x1b\x7f", 0x0800}, {"\x1b\t", 0xA500}, {"\x1b\x1b", 0x0100},
      {"\x1b ", 0x3920},  {"\x1bO", 0x1800},  // ESC O alone is Alt-O once the wait is over
  };
  for (const auto& c : kCases)
    EXPECT_EQ(decodeAll(c.in), std::vector<int>{c.want}) << testing::PrintToString(std::string(c.in));
  // ESC before a character without Alt key is Esc, then that character.
  EXPECT_EQ(decodeAll("\x1b!"), (std::vector<int>{0x011B, 0x0221}));
  EXPECT_EQ(decodeAll("\x1b["), (std::vector<int>{0x011B, 0x1A5B}));
}

TEST(KeyDecoder, CursorAndFunctionKeysOfEveryTerminal) {
  static constexpr Case kCases[] = {
      // xterm CSI and SS3 forms
      {"\x1b[A", 0x4800}, {"\x1b[B", 0x5000}, {"\x1b[C", 0x4D00}, {"\x1b[D", 0x4B00},
      {"\x1bOA", 0x4800}, {"\x1b[H", 0x4700}, {"\x1b[F", 0x4F00}, {"\x1bOH", 0x4700},
      {"\x1bOF", 0x4F00}, {"\x1bOP", 0x3B00}, {"\x1bOS", 0x3E00},
      // VT220 tilde keys
      {"\x1b[1~", 0x4700}, {"\x1b[2~", 0x5200}, {"\x1b[3~", 0x5300}, {"\x1b[4~", 0x4F00},
      {"\x1b[5~", 0x4900}, {"\x1b[6~", 0x5100}, {"\x1b[11~", 0x3B00}, {"\x1b[15~", 0x3F00},
      {"\x1b[17~", 0x4000}, {"\x1b[21~", 0x4400}, {"\x1b[23~", 0x8500}, {"\x1b[24~", 0x8600},
      // rxvt: Home/End as 7~/8~, Ctrl and Shift finals
      {"\x1b[7~", 0x4700}, {"\x1b[8~", 0x4F00}, {"\x1b[5^", 0x8400}, {"\x1bOd", 0x7300},
      {"\x1b[a", 0x4800}, {"\x1b[7^", 0x7700},
      // rxvt Shift with the editing keys: "$" ends the sequence
      {"\x1b[2$", 0x0500}, {"\x1b[3$", 0x5300}, {"\x1b[5$", 0x4900}, {"\x1b[6$", 0x5100},
      {"\x1b[7$", 0x4700}, {"\x1b[8$", 0x4F00}, {"\x1b\x1b[2$", 0xA200},
      // Linux console F1..F5
      {"\x1b[[A", 0x3B00}, {"\x1b[[E", 0x3F00},
      {"\x1b[Z", 0x0F00},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(decodeAll(c.in), std::vector<int>{c.want}) << testing::PrintToString(std::string(c.in));
}

TEST(KeyDecoder, ModifiedKeysFollowTheKeyNameTable) {
  static constexpr Case kCases[] = {
      {"\x1b[1;5D", 0x7300}, {"\x1b[1;5C", 0x7400}, {"\x1b[5;5~", 0x8400}, {"\x1b[1;3A", 0x9800},
      {"\x1b[1;2P", 0x5400}, {"\x1b[2;5~", 0x0400}, {"\x1b[2;2~", 0x0500}, {"\x1b[3;5~", 0x0600},
      {"\x1b[1;5H", 0x7700}, {"\x1b[1;7B", 0xA000},  // Ctrl+Alt: Alt wins
      {"\x1b[24;5~", 0x8A00}, {"\x1b[15;3~", 0x6C00}, {"\x1bO5P", 0x5E00},
      // rxvt Alt: an extra ESC in front
      {"\x1b\x1b[A", 0x9800},
      // extended keys: modifyOtherKeys and CSI u
      {"\x1b[27;5;13~", 0x1C0A}, {"\x1b[27;5;9~", 0x9400}, {"\x1b[105;5u", 0x1709},
      {"\x1b[109;5u", 0x320D}, {"\x1b[127;5u", 0x0E7F}, {"\x1b[13;3u", 0x1C00},
      {"\x1b[120;3u", 0x2D00}, {"\x1b[97;2u", 0x1E41}, {"\x1b[121;5u", 0x2C19},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(decodeAll(c.in), std::vector<int>{c.want}) << testing::PrintToString(std::string(c.in));
}

TEST(KeyDecoder, Utf8TypesInternalBytes) {
  EXPECT_EQ(decodeAll("\xc3\xa4"), std::vector<int>{0x0084});        // ä
  EXPECT_EQ(decodeAll("\xe2\x96\x91x"), (std::vector<int>{0x00B0, 0x2D78}));  // ░ then x
  EXPECT_EQ(decodeAll("\xe2\x82\xac"), std::vector<int>{});          // € is not in the code page
  EXPECT_EQ(decodeAll("\xe2\x99\x80"), std::vector<int>{});          // ♀ is a glyph of 0Ch, not a key
  EXPECT_EQ(decodeAll("\xc3"), std::vector<int>{});                  // cut short
  EXPECT_EQ(decodeAll("\xc3" "a"), std::vector<int>{0x1E61});        // broken, then a
  EXPECT_EQ(decodeAll("\x84", 0x7F, false), std::vector<int>{0x0084});  // not UTF-8: already internal
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  EXPECT_EQ(decodeAll("\x1b[I\x1b[O" "a"), std::vector<int>{0x1E61});           // focus reports
  EXPECT_EQ(decodeAll("\x1b[<0;12;5M" "b"), std::vector<int>{0x3062});         // SGR mouse
  EXPECT_EQ(decodeAll("\x1b[M !!" "c"), std::vector<int>{0x2E63});              // X10 mouse
  EXPECT_EQ(decodeAll("\x1b[200~"), std::vector<int>{});                        // paste marks
  EXPECT_EQ(decodeAll("\x1b[99~\x1b[1;5X" "d"), std::vector<int>{0x2064});
  EXPECT_EQ(decodeAll("\x1b[12\r"), std::vector<int>{0x1C0D});  // cut off by a control byte
  EXPECT_EQ(decodeAll("\x1b[" + std::string(100, '1')), std::vector<int>{});
}

TEST(KeyDecoder, SeveralKeysInOneRead) {
  EXPECT_EQ(decodeAll("\x1b[Aq\x1bOP\x1b" "x\r"),
            (std::vector<int>{0x4800, 0x1071, 0x3B00, 0x2D00, 0x1C0D}));
  // A key right behind an rxvt Shift key is a key of its own, not the end of the sequence.
  EXPECT_EQ(decodeAll("\x1b[2$a\x1b[3$\x1b[A"), (std::vector<int>{0x0500, 0x1E61, 0x5300, 0x4800}));
}

// A source that delivers bytes in timed bursts: a gap longer than the escape
// timeout separates them.
class BurstSource : public ByteSource {
 public:
  explicit BurstSource(std::vector<std::string> bursts) : bursts_(std::move(bursts)) {}
  int get(int timeoutMs) override {
    if (!pushed_.empty()) {
      const int b = pushed_.back();
      pushed_.pop_back();
      return b;
    }
    if (burst_ >= bursts_.size()) return kEof;
    if (pos_ == bursts_[burst_].size()) {
      if (timeoutMs >= 0 && timeoutMs < 1000) {  // the next burst comes later
        ++burst_;
        pos_ = 0;
        waits_.push_back(timeoutMs);
        return kTimeout;
      }
      ++burst_;
      pos_ = 0;
      return get(timeoutMs);
    }
    return static_cast<std::uint8_t>(bursts_[burst_][pos_++]);
  }
  void unget(std::uint8_t b) override { pushed_.push_back(b); }
  std::vector<int> waits_;

 private:
  std::vector<std::string> bursts_;
  std::size_t burst_ = 0, pos_ = 0;
  std::vector<int> pushed_;
};

TEST(KeyDecoder, LoneEscWaitsOnlyTheEscapeTimeout) {
  BurstSource src({"\x1b", "x"});
  KeyDecoder d(src);
  d.setEscTimeout(40);
  EXPECT_EQ(d.next(-1), 0x011B);  // Esc, then x typed later is just x
  EXPECT_EQ(src.waits_, std::vector<int>{40});
  EXPECT_EQ(d.next(-1), 0x2D78);
  EXPECT_EQ(d.next(-1), KeyDecoder::kGone);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
  // A partial sequence keeps reading; only a real pause ends it.
  BurstSource src({"\x1b[1;", "z"});
  KeyDecoder d(src);
  EXPECT_EQ(d.next(-1), 0x2C7A);  // the pause cut it off: dropped, then z
  EXPECT_EQ(d.next(-1), KeyDecoder::kGone);
  StringByteSource whole("\x1b[1;5A");
  KeyDecoder d2(whole);
  EXPECT_EQ(d2.next(-1), 0x8D00);
}

}  // namespace
}  // namespace tui
