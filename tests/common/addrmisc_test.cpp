/*
 * Checks the address helpers: parsing text into a 16-bit zone, net, node and point, with missing
 * parts filled from defaults, writing addresses back as text, domains after "@", comparisons,
 * validity checks and first and last name words. Defaults come either from the global mainaka or
 * from an explicit default aka, so the fixture saves and restores mainaka around each test.
 * Table-driven cases pin down edge cases such as 16-bit wrapping and length limits. Two seeded
 * random loops check round trips and that every limit holds for arbitrary bytes.
 */
#include "common/addrmisc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Narrows plain ints to the four 16-bit fields so cases can be written as ordinary numbers.
aka A(int zone, int net, int node, int point) {
  return {std::int16_t(zone), std::int16_t(net), std::int16_t(node),
          std::int16_t(point)};
}

// Prints all four parts, zero point included, so a failure shows every field regardless of what
// getaka leaves out.
std::string show(const aka& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" +
         std::to_string(a.node) + "." + std::to_string(a.point);
}

// Restores the global default address after each test.
class AddrMisc : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = mainaka; }
  void TearDown() override { mainaka = saved_; }
  aka saved_;
};

TEST_F(AddrMisc, SetakaFillsMissingPartsFromMainaka) {
  mainaka = A(2, 280, 1, 9);  // the point is never taken from the defaults
  struct Case { std::string_view text; aka want; };
  // Overlong numbers keep their low 16 bits: 40000 becomes 40000 - 65536 = -25536, 65536 becomes
  // 0, 65537 becomes 1 and 32768 becomes -32768.
  const Case cases[] = {
      {"2:240/5.1", A(2, 240, 5, 1)},
      {"240/5", A(2, 240, 5, 0)},
      {"5", A(2, 280, 5, 0)},
      {".7", A(2, 280, 1, 7)},
      {"", A(2, 280, 1, 0)},
      {"2:240/.3", A(2, 240, 1, 3)},
      {"2:240", A(2, 240, 1, 0)},      // no "/": the node keeps its default
      {"2:240.4", A(2, 240, 1, 4)},
      {"2:240 ", A(2, 240, 1, 0)},
      {"2:240 .4", A(2, 240, 1, 4)},
      {"3:", A(3, 0, 1, 0)},
      {"2:240/5@fidonet", A(2, 240, 5, 0)},  // the number stops at "@"
      {" 2: 240/ 5", A(2, 240, 5, 0)},       // atoi skips leading blanks
      {"-1:-2/-3.-4", A(-1, -2, -3, -4)},
      {"40000:65536/65537.32768", A(-25536, 0, 1, -32768)},
      {"99999999999999999999:1/1", A(-1, 1, 1, 0)},  // low 16 bits, no overflow
      {std::string_view("2:240/5\0.9", 10), A(2, 240, 5, 0)},  // ends at NUL
  };
  for (const auto& c : cases) {
    // Starting from all sevens shows that setaka sets every field, from the text or from mainaka,
    // and keeps nothing of the target's old value.
    aka got = A(7, 7, 7, 7);
    setaka(got, c.text);
    EXPECT_EQ(show(got), show(c.want)) << "text: \"" << c.text << '"';
  }
}

TEST_F(AddrMisc, SetparsedakaUsesTheGivenDefaultsEvenWhenTheyAreTheTarget) {
  mainaka = A(9, 9, 9, 9);
  aka a = A(2, 240, 5, 3);
  // The defaults are the target itself, yet they are read before it changes: zone and net stay 2
  // and 240, the node becomes 7 and the point 0, and mainaka's nines are not used.
  setparsedaka(a, "7", a);
  EXPECT_EQ(show(a), show(A(2, 240, 7, 0)));
}

TEST_F(AddrMisc, WritesAddressTexts) {
  // A zero zone and a zero point are left out of the text, and getpointlessaka never prints the
  // point.
  EXPECT_EQ(getaka(A(0, 240, 5, 0)), "240/5");
  EXPECT_EQ(getaka(A(2, 240, 5, 0)), "2:240/5");
  EXPECT_EQ(getaka(A(2, 240, 5, 3)), "2:240/5.3");
  EXPECT_EQ(getaka(A(2, -1, 5, 0)), "2:-1/5");
  EXPECT_EQ(getpointlessaka(A(2, 240, 5, 3)), "2:240/5");
  EXPECT_EQ(getpointlessaka(A(0, 240, 5, 3)), "240/5");
  EXPECT_EQ(iszone(0), "");
  EXPECT_EQ(iszone(-3), "-3:");
  EXPECT_EQ(ispoint(0), "");
  EXPECT_EQ(ispoint(12), ".12");

  aka big;
  // 40000 is stored as -25536 and printed with its sign.
  setparsedaka(big, "1:40000/1", aka{});
  EXPECT_EQ(getaka(big), "1:-25536/1");
}

TEST_F(AddrMisc, AddressRoundTripsWithDomain) {
  address a;
  setaddress(a, "2:240/5.1@fidonet");
  EXPECT_EQ(show(a.this_aka), show(A(2, 240, 5, 1)));
  EXPECT_EQ(a.domainText(), "fidonet");
  // The domain is written back after "@" exactly as it was read.
  EXPECT_EQ(getaddress(a), "2:240/5.1@fidonet");

  setaddress(a, "2:240/5");
  EXPECT_EQ(a.domainText(), "");  // the old domain is cleared
  EXPECT_EQ(getaddress(a), "2:240/5");
}

TEST_F(AddrMisc, SetaddressSkipsToTheFirstDigit) {
  mainaka = A(1, 1, 1, 0);
  address a;
  // Text before the first digit is skipped; a text with no digit at all takes every part from
  // mainaka.
  setaddress(a, "  Joe Bloggs 2:240/5");
  EXPECT_EQ(show(a.this_aka), show(A(2, 240, 5, 0)));
  EXPECT_EQ(a.domainText(), "");

  setaddress(a, "@net");  // no digit at all: the defaults, no domain
  EXPECT_EQ(show(a.this_aka), show(A(1, 1, 1, 0)));
  EXPECT_EQ(a.domainText(), "");
}

TEST_F(AddrMisc, LongTextsAreCutNotOverrun) {
  address a;
  const std::string longDomain(80, 'd');
  setaddress(a, "2:240/5@" + longDomain);
  // The domain keeps 59 characters, followed by a NUL.
  EXPECT_EQ(a.domainText(), longDomain.substr(0, 59));
  EXPECT_EQ(a.domain[59], '\0');
  EXPECT_EQ(getaddress(a), "2:240/5@" + longDomain.substr(0, 59));

  // Only 99 characters of the text are read: the point's "7" and the "@"
  // behind them fall outside.
  setaddress(a, "2:240/5." + std::string(200, '0') + "7");
  // "2:240/5." is eight characters, so the 200 zeros run past the 99 that are read and the 7 at
  // index 208 is never seen; likewise the "@" below sits at index 7 + 95 = 102.
  EXPECT_EQ(show(a.this_aka), show(A(2, 240, 5, 0)));
  setaddress(a, "2:240/5" + std::string(95, ' ') + "@dom");
  EXPECT_EQ(show(a.this_aka), show(A(2, 240, 5, 0)));
  EXPECT_EQ(a.domainText(), "");

  a.setDomain(std::string(300, 'x'));
  // setDomain applies the same 59-character cap.
  EXPECT_EQ(a.domainText().size(), 59u);
}

TEST_F(AddrMisc, SetparsedaddressReadsDefaultsBeforeClearing) {
  address a;
  setparsedaddress(a, "2:240/5.1", aka{});
  // The defaults are a's own aka, so they must be read before a is cleared: node 7 takes zone 2
  // and net 240 from the old value.
  setparsedaddress(a, "7", a.this_aka);
  EXPECT_EQ(show(a.this_aka), show(A(2, 240, 7, 0)));
}

// Covers both the pointer and the reference forms; a null on either side gives false.
TEST_F(AddrMisc, Akacomp) {
  const aka a = A(2, 240, 5, 0);
  const aka z = A(0, 240, 5, 0);
  EXPECT_TRUE(akacomp(&a, &a));
  EXPECT_TRUE(akacomp(A(2, 240, 5, 1), A(2, 240, 5, 1)));
  EXPECT_FALSE(akacomp(&z, &z));  // no zone: never equal, not even to itself
  EXPECT_FALSE(akacomp(a, A(2, 240, 5, 1)));
  EXPECT_FALSE(akacomp(a, A(1, 240, 5, 0)));
  EXPECT_FALSE(akacomp(a, A(2, 241, 5, 0)));
  EXPECT_FALSE(akacomp(a, A(2, 240, 6, 0)));
  EXPECT_FALSE(akacomp(&a, nullptr));
  EXPECT_FALSE(akacomp(nullptr, &a));
  EXPECT_FALSE(akacomp(static_cast<const aka*>(nullptr), nullptr));
}

TEST_F(AddrMisc, Addrcomp) {
  address a, b, c, d;
  setaddress(a, "2:240/5@fidonet");
  setaddress(b, "2:240/5@fidonet");
  setaddress(c, "2:240/5@FidoNet");
  setaddress(d, "2:240/5");
  EXPECT_TRUE(addrcomp(a, b));
  EXPECT_FALSE(addrcomp(a, c));  // domains compare case-sensitively
  EXPECT_FALSE(addrcomp(a, d));
  EXPECT_TRUE(addrcomp(d, d));
  EXPECT_FALSE(addrcomp(&a, nullptr));
  EXPECT_FALSE(addrcomp(nullptr, &a));

  address z;
  setparsedaddress(z, "240/5", aka{});
  // With no zone the address is unequal even to itself, matching akacomp.
  EXPECT_FALSE(addrcomp(z, z));
}

TEST_F(AddrMisc, Validaddr) {
  struct Case { std::string_view text; bool want; };
  // By these cases, validaddr needs text that starts with a digit, a nonzero zone and net, and
  // both ":" and "/"; an empty node after "/" is accepted.
  const Case cases[] = {
      {"2:240/5", true},   {"2:240/5.1@fidonet", true},
      {"2:240/", true},    {"240/5", false},
      {"2:240", false},    {"0:240/5", false},
      {"2:0/5", false},    {" 2:240/5", false},
      {"", false},         {"x2:240/5", false},
      {"65536:240/5", false},  // the zone reads as 0 in 16 bits
      {"2/5:240", true},   // the order of ":" and "/" is not checked
  };
  for (const auto& c : cases)
    EXPECT_EQ(validaddr(c.text), c.want) << "text: \"" << c.text << '"';
}

TEST_F(AddrMisc, Isaka) {
  struct Case { std::string_view text; bool want; };
  // By these cases, isaka fails only on an ASCII letter before any "@": letters in the domain,
  // bytes above 127 and the empty text all pass.
  const Case cases[] = {
      {"2:240/5", true},  {"2:240/5@fidonet", true}, {"Bloggs", false},
      {"1st", false},     {"", true},                {"@fidonet", true},
      {"2:240/5x", false}, {"\x8e\x99", true},  // only ASCII letters count
  };
  for (const auto& c : cases)
    EXPECT_EQ(isaka(c.text), c.want) << "text: \"" << c.text << '"';
}

TEST_F(AddrMisc, FirstAndLastName) {
  EXPECT_EQ(fname("Joe Bloggs"), "Joe");
  EXPECT_EQ(lname("Joe Bloggs"), "Bloggs");
  EXPECT_EQ(fname("John Q Public"), "John");
  EXPECT_EQ(lname("John Q Public"), "Public");
  EXPECT_EQ(fname("Sysop"), "Sysop");
  // There is no last name when there is only one word, but "Joe " gives an empty last word
  // instead.
  EXPECT_EQ(lname("Sysop"), std::nullopt);
  EXPECT_EQ(lname("Joe "), "");  // a blank, then nothing: an empty word

  const std::string word(50, 'w');
  // Each word is cut to 35 characters.
  EXPECT_EQ(fname(word), word.substr(0, 35));
  EXPECT_EQ(fname(word + " X"), word.substr(0, 35));
  EXPECT_EQ(lname("X " + word), word.substr(0, 35));
}

TEST_F(AddrMisc, EveryAkaRoundTripsThroughItsText) {
  std::mt19937 rng(1);
  auto any16 = [&] { return std::int16_t(std::uint16_t(rng())); };
  for (int i = 0; i < 5000; ++i) {
    const aka a{any16(), any16(), any16(), any16()};
    aka back = A(7, 7, 7, 7);
    // Zero defaults match getaka leaving out a zero zone or point, so every aka, including wrapped
    // negatives, must come back unchanged.
    setparsedaka(back, getaka(a), aka{});
    ASSERT_EQ(show(back), show(a)) << getaka(a);

    // With a domain; setparsedaddress skips a leading minus sign, so only
    // zones (or nets, when there is no zone) that are not negative.
    address x;
    x.this_aka = a;
    // -(zone + 1) maps -1..-32768 onto 0..32767; negating -32768 directly would not fit in 16
    // bits.
    if (x.this_aka.zone < 0) x.this_aka.zone = std::int16_t(-(x.this_aka.zone + 1));
    if (x.this_aka.zone == 0 && x.this_aka.net < 0) x.this_aka.net = 0;
    std::string domain;
    // Domain bytes run from 1 to 255 and are never NUL, so the text is not cut short; lengths up
    // to 69 may exceed the cap, which setDomain applies to both sides alike.
    for (unsigned n = rng() % 70; n > 0; --n) domain += char(rng() % 255 + 1);
    x.setDomain(domain);
    address y;
    setparsedaddress(y, getaddress(x), aka{});
    ASSERT_EQ(show(y.this_aka), show(x.this_aka)) << getaddress(x);
    ASSERT_EQ(y.domainText(), x.domainText());
  }
}

TEST_F(AddrMisc, HostileTextsKeepEveryLimit) {
  // Arbitrary bytes, weighted towards the characters the parser looks for.
  std::mt19937 rng(2);
  // Three characters in four come from the digits, separators and signs the parser looks for; the
  // rest are any byte.
  const std::string_view alphabet = "0123456789:/.@ -+\t";
  for (int i = 0; i < 5000; ++i) {
    std::string t;
    for (unsigned n = rng() % 300; n > 0; --n)
      t += (rng() % 4) ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
    address a;
    setaddress(a, t);
    // Whatever the input, the domain stays within kDomainMax with a NUL at that index, and each
    // name word stays within kNameWordMax.
    ASSERT_LE(a.domainText().size(), kDomainMax);
    ASSERT_EQ(a.domain[kDomainMax], '\0');
    ASSERT_LE(getaddress(a).size(), 4 * 7 + 3 + 1 + kDomainMax);
    ASSERT_LE(fname(t).size(), kNameWordMax);
    if (const auto last = lname(t)) {
      ASSERT_LE(last->size(), kNameWordMax);
    }
    aka k;
    setaka(k, t);
    // Whenever validaddr accepts a text, setaka on that text must give a nonzero zone and net.
    if (validaddr(t)) {
      ASSERT_NE(k.zone, 0) << t;
      ASSERT_NE(k.net, 0) << t;
    }
    (void)isaka(t);
  }
}

}  // namespace
