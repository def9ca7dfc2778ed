#include "editor/msgbase/jam/jam_attr.h"

#include <utility>

#include "editor/msgbase/msgbase.h"

namespace jam {
namespace {

// Stored bit, record bit. 20000h is the record's "RRC" (is a return
// receipt): the tossers that share JAM bases with us pair it with that
// meaning, so any other reading would change what their messages say. The
// record's "CFM" has no stored bit.
constexpr std::pair<std::uint32_t, std::uint32_t> kMap[] = {
    {kAttrLocal, attr::kLoc},        {kAttrInTransit, attr::kTrs},   {kAttrPrivate, attr::kPvt},
    {kAttrRead, attr::kRcv},         {kAttrSent, attr::kSnt},        {kAttrKillSent, attr::kKs},
    {kAttrArchiveSent, attr::kAs},   {kAttrHold, attr::kHld},        {kAttrCrash, attr::kCra},
    {kAttrImmediate, attr::kImm},    {kAttrDirect, attr::kDir},      {kAttrGate, attr::kZon},
    {kAttrFileRequest, attr::kFrq},  {kAttrFileAttach, attr::kFil},  {kAttrTruncFile, attr::kTfs},
    {kAttrKillFile, attr::kKfs},     {kAttrReceiptReq, attr::kRrq},  {kAttrConfirmReq, attr::kRrc},
    {kAttrOrphan, attr::kOrp},       {kAttrLocked, attr::kLok},      {kAttrDeleted, attr::kDel},
};

}  // namespace

std::uint32_t attrToRecord(std::uint32_t stored) {
  std::uint32_t bits = 0;
  for (const auto& [jamBit, recordBit] : kMap)
    if (stored & jamBit) bits |= recordBit;
  if ((stored & kAttrLocal) && !(stored & (kAttrRead | kAttrSent | kAttrDeleted)))
    bits |= attr::kUns;
  return bits;
}

std::uint32_t attrFromRecord(std::uint32_t recordBits, int areaKind) {
  std::uint32_t stored = 0;
  for (const auto& [jamBit, recordBit] : kMap)
    if (recordBits & recordBit) stored |= jamBit;
  switch (areaKind) {
    case areakind::kEcho: stored |= kAttrTypeEcho; break;
    case areakind::kNet: stored |= kAttrTypeNet; break;
    case areakind::kLocal: stored |= kAttrTypeLocal; break;
    default: break;
  }
  return stored;
}

}  // namespace jam
