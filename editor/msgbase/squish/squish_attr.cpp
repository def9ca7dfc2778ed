// Mapping between Squish attribute words and record attribute bits.
#include "editor/msgbase/squish/squish_attr.h"

namespace squish {
namespace {

struct AttrPair {
  std::uint32_t stored;
  std::uint32_t record;
};

// Record bits: PVT 0x1, CRA 0x4, RCV 0x20, SNT 0x8, FIL 0x2000, FWD 0x200000,
// ORP 0x400000, K/S 0x10, LOC 0x2, HLD 0x40, FRQ 0x4000, RRQ 0x40000,
// RRC 0x80000, ARQ 0x20000, URQ 0x800000, scanned 0x10000000, LOK 0x2000000.
constexpr AttrPair kPairs[] = {
    {0x1, 0x1},           {0x2, 0x4},         {0x4, 0x20},       {0x8, 0x8},
    {0x10, 0x2000},       {0x20, 0x200000},   {0x40, 0x400000},  {0x80, 0x10},
    {0x100, 0x2},         {0x200, 0x40},      {0x800, 0x4000},   {0x1000, 0x40000},
    {0x2000, 0x80000},    {0x4000, 0x20000},  {0x8000, 0x800000}, {0x10000, 0x10000000},
    {kAttrLocked, 0x2000000},
};

constexpr std::uint32_t kRecordUns = 0x4000000;

}  // namespace

std::uint32_t attrFromStored(std::uint32_t stored) {
  std::uint32_t attr = 0;
  for (const AttrPair& p : kPairs)
    if (stored & p.stored) attr |= p.record;
  if ((stored & kAttrLocal) && !(stored & (kAttrRead | kAttrSent))) attr |= kRecordUns;
  return attr;
}

std::uint16_t timesReadFromStored(std::uint32_t stored) { return (stored & kAttrSeenMarks) ? 1 : 0; }

std::uint32_t attrToStored(std::uint32_t attr, std::uint16_t timesRead) {
  std::uint32_t stored = 0;
  for (const AttrPair& p : kPairs)
    if (attr & p.record) stored |= p.stored;
  if (timesRead != 0) stored |= kAttrSeenWrite;
  return stored;
}

}  // namespace squish
