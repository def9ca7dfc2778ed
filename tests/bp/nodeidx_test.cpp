// The index entry record of the compiled nodelist and the two orders of
// its indexes.
#include "bp/nodeidx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Each 16-bit field is stored high byte first; pos 0x00012345 is written as its low half 0x2345,
// then its high half 0x0001, each half high byte first, giving 23 45 00 01. Decoding must return
// every field.
TEST(NodeIdx, RecordIsStoredWithBytePairsSwapped) {
  nodeidxrec r;
  r.zone = 2;
  r.net = 240;
  r.node = 12;
  r.point = 1;
  r.status = 3;
  r.pos = 0x00012345;
  const auto b = encode_nodeidx(r);
  const std::uint8_t want[kNodeIdxSize] = {0, 2, 0, 240, 0, 12, 0, 1, 0, 3, 0x23, 0x45, 0x00, 0x01};
  EXPECT_TRUE(std::equal(b.begin(), b.end(), want));
  const nodeidxrec back = decode_nodeidx(b);
  EXPECT_EQ(back.zone, 2);
  EXPECT_EQ(back.net, 240);
  EXPECT_EQ(back.node, 12);
  EXPECT_EQ(back.point, 1);
  EXPECT_EQ(back.status, 3);
  EXPECT_EQ(back.pos, 0x12345);
}

// Points into the strings' bytes, so the strings must stay alive while the view is in use.
EntryView view(const std::string& key, const std::string& data = "") {
  return {{reinterpret_cast<const std::uint8_t*>(key.data()), key.size()},
          {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}};
}

// a1 and a2 share their first eight bytes and differ only after them, and a3 is larger in its
// sixth byte.
TEST(NodeIdx, Orders) {
  const std::string a1("\0\2\0\xF0\0\x0C\0\0\0\0\0\0\0\0", 14), a2("\0\2\0\xF0\0\x0C\0\0\0\5\1\2\3\4", 14),
      a3("\0\2\0\xF0\0\x0D\0\0", 8);
  EXPECT_EQ(addr_comp(view(a1), view(a2)), 0) << "only the address counts";
  EXPECT_LT(addr_comp(view(a1), view(a3)), 0);
  // Names: case ignored, over the shorter length; then the address.
  EXPECT_EQ(user_comp(view("public, john", a1), view("Public, John", a2)), 0);
  // "Public" matches over its own shorter length, so the result falls to the addresses: equal for
  // a1 against a1, lower against a3.
  EXPECT_EQ(user_comp(view("Public", a1), view("Public, John", a1)), 0);
  EXPECT_LT(user_comp(view("Public", a1), view("Public, John", a3)), 0);
  EXPECT_GT(user_comp(view("Smith", a1), view("Public, John", a1)), 0);
}

}  // namespace
