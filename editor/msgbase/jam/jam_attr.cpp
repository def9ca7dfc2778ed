#include "editor/msgbase/jam/jam_attr.h"

#include <utility>

#include "editor/msgbase/msgbase.h"

namespace jam {
namespace {

// Stored bit, record bit. Confirmation requested is the record's "CFM"
// (confirmation receipt requested), not "RRC" (is a return receipt): a
// receipt stored as a request for one would make peers answer it again.
constexpr std::pair<std::uint32_t, std::uint32_t> kMap[] = {
    {kAttrLocal, attr::kLoc},        {kAttrInTransit, attr::kTrs},   {kAttrPrivate, attr::kPvt},
    {kAttrRead, attr::kRcv},         {kAttrSent, attr::kSnt},        {kAttrKillSent, attr::kKs},
    {kAttrArchiveSent, attr::kAs},   {kAttrHold, attr::kHld},        {kAttrCrash, attr::kCra},
    {kAttrImmediate, attr::kImm},    {kAttrDirect, attr::kDir},      {kAttrGate, attr::kZon},
    {kAttrFileRequest, attr::kFrq},  {kAttrFileAttach, attr::kFil},  {kAttrTruncFile, attr::kTfs},
    {kAttrKillFile, attr::kKfs},     {kAttrReceiptReq, attr::kRrq},  {kAttrConfirmReq, attr::kCfm},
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
