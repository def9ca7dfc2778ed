/*
 * Holds the defaults MsgBase gives its formats: no base lock, a scan that opens, reads and closes,
 * the kind setter, and the recipient-name hash.
 */
#include "editor/msgbase/msgbase.h"

MsgBase::~MsgBase() = default;

bool MsgBase::lockBase(bool) { return false; }

bool MsgBase::scanArea(std::int32_t& lastread, std::int32_t& count) {
  const bool ok = open();
  if (ok) {
    lastread = getLastRead();
    count = msgCount();
  }
  // close runs even when open failed.
  close();
  return ok;
}

void MsgBase::setAreaKind(int kind) { areaKind = kind; }

std::uint32_t nameHash(std::string_view name) {
  std::uint32_t h = 0;
  for (unsigned char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    h = (h << 4) + c;
    const std::uint32_t g = h & 0xF0000000u;
    if (g) h |= (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}
