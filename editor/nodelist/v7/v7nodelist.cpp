/*
 * Serves lookups over a Version 7 nodelist: two V7Index objects give ordered positions by address
 * and by sysop name, and entry turns a position into a NodeEntry. The entry starts from the index
 * key, then reads the key's .dat record through decodeV7Record, and, when the record points into
 * an open .dtp file, fills from that nodelist line. Each position carries the index it came from,
 * so next, prev and entry keep using that same index.
 */
#include "editor/nodelist/v7/v7nodelist.h"

#include <fcntl.h>

#include "bp/nodeidx.h"
#include "common/le.h"
#include "common/pathres.h"

namespace nodelist {

namespace {

// The most of a .dtp line that is read: a nodelist line is far shorter.
constexpr std::size_t kDtpLineMax = 512;

std::span<std::uint8_t> bytesOf(std::string& s) {
  return {reinterpret_cast<std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::unique_ptr<V7Nodelist> V7Nodelist::open(const std::string& dir, const std::string& data,
                                             const std::string& sysopIndex, const FlagNames& nodeFlags,
                                             const FlagNames& modemFlags) {
  std::unique_ptr<V7Nodelist> nl(new V7Nodelist());
  std::string sysopName = sysopIndex;
  // A sysop index name without any dot gets ".ndx"; a name that already contains a dot is kept as
  // it is.
  if (sysopName.find('.') == std::string::npos) sysopName += ".ndx";
  nl->dat_ = File::open(joinPath(dir, data + ".dat"), O_RDONLY);
  if (!nl->dat_) return nullptr;
  nl->datSize_ = nl->dat_.size();
  if (!nl->ndx_.open(File::open(joinPath(dir, data + ".ndx"), O_RDONLY))) return nullptr;
  if (!nl->sdx_.open(File::open(joinPath(dir, sysopName), O_RDONLY))) return nullptr;
  nl->dtp_ = File::open(joinPath(dir, data + ".dtp"), O_RDONLY);
  std::uint8_t ctl[5];
  // The .dtp file is optional: when its first five control bytes cannot be read, it is replaced by
  // a closed File, so hasDtp is false and dtpLine gives empty text.
  if (nl->dtp_ && nl->dtp_.readExactAt(0, ctl)) {
    nl->dtpSize_ = nl->dtp_.size();
    nl->dtpLinkSize_ = ctl[3];
    nl->dtpDownSize_ = ctl[4];
  } else {
    nl->dtp_ = File();
  }
  nl->nodeNames_ = nodeFlags;
  nl->modemNames_ = modemFlags;
  return nl;
}

std::optional<NodePos> V7Nodelist::posOf(std::optional<V7Spot> s, bool byAddress) {
  if (!s) return std::nullopt;
  NodePos p;
  // The index is kept in the position, so later steps stay within the order that produced it.
  p.byAddress = byAddress;
  p.a = static_cast<std::int64_t>(s->leaf);
  p.b = static_cast<std::int64_t>(s->key);
  return p;
}

std::optional<NodePos> V7Nodelist::locate(std::string_view text, bool byAddress) {
  if (byAddress) {
    aka wanted;
    setaka(wanted, text);
    return posOf(ndx_.locate([&](std::string_view key) { return compareV7Address(key, wanted); }), true);
  }
  const std::string name = turn_name(text);
  return posOf(sdx_.locate([&](std::string_view key) { return compareV7Name(key, name); }), false);
}

std::optional<NodePos> V7Nodelist::first(bool byAddress) { return posOf(index(byAddress).first(), byAddress); }
std::optional<NodePos> V7Nodelist::last(bool byAddress) { return posOf(index(byAddress).last(), byAddress); }

std::optional<NodePos> V7Nodelist::next(const NodePos& p) {
  // Rejects negative parts before they are cast to size_t.
  if (p.a < 0 || p.b < 0) return std::nullopt;
  return posOf(index(p.byAddress).next({std::size_t(p.a), std::size_t(p.b)}), p.byAddress);
}

std::optional<NodePos> V7Nodelist::prev(const NodePos& p) {
  if (p.a < 0 || p.b < 0) return std::nullopt;
  return posOf(index(p.byAddress).prev({std::size_t(p.a), std::size_t(p.b)}), p.byAddress);
}

std::string V7Nodelist::flagsText(std::uint16_t nodeFlags, std::uint8_t modemType, const FlagNames& nodeNames,
                                  const FlagNames& modemNames) {
  std::string out;
  auto add = [&](unsigned bits, int count, const FlagNames& names) {
    for (int bit = 0; bit < count; ++bit) {
      // A clear bit, or a bit whose table entry is empty, adds nothing; names are joined with
      // commas across both tables.
      if (!(bits >> bit & 1) || names[std::size_t(bit)].empty()) continue;
      if (!out.empty()) out += ',';
      out += names[std::size_t(bit)];
    }
  };
  add(nodeFlags, 16, nodeNames);
  // Only the low 8 entries of the modem table are used, since modemType has 8 bits.
  add(modemType, 8, modemNames);
  return cut(out, kFlagsMax);
}

std::string V7Nodelist::dtpLine(std::uint32_t offset, bool point) {
  if (!dtp_) return {};
  // Points have no downlink part: with offset 100, link part 10 and downlink part 4, a node's
  // length word is at 114 and a point's at 110.
  const std::int64_t at = std::int64_t{offset} + dtpLinkSize_ + (point ? 0 : dtpDownSize_);
  std::uint8_t len[2];
  if (at + 2 > dtpSize_ || !dtp_.readExactAt(at, len)) return {};
  // The stored length is capped at kDtpLineMax; a short read near the end of the file shrinks the
  // line, which is then cut at its 0 byte.
  std::string line(std::min<std::size_t>(le::get16(len), kDtpLineMax), '\0');
  const std::ptrdiff_t got = dtp_.readAt(at + 2, bytesOf(line));
  line.resize(got > 0 ? std::size_t(got) : 0);
  line.resize(std::min(line.size(), line.find('\0')));
  return line;
}

NodeEntry V7Nodelist::entry(const NodePos& p) {
  NodeEntry e;
  e.setNotAvailable();
  if (p.a < 0 || p.b < 0) return e;
  const std::vector<V7Key>& keys = index(p.byAddress).leafKeys(std::size_t(p.a));
  if (std::size_t(p.b) >= keys.size()) return e;
  // A copy, so the key does not depend on the cached vector that the next leafKeys call replaces.
  const V7Key key = keys[std::size_t(p.b)];
  if (p.byAddress) {
    const auto* k = reinterpret_cast<const std::uint8_t*>(key.bytes.data());
    auto field = [&](std::size_t at) { return at + 2 <= key.bytes.size() ? le::gets16(k + at) : std::int16_t{0}; };
    e.address = {field(0), field(2), field(4), key.bytes.size() >= 8 ? field(6) : std::int16_t{0}};
  } else {
    e.name = cut(key.bytes.substr(0, key.bytes.find('\0')), kSysopMax);
  }

  // The record: at most kV7RecordMax bytes, never past the file's end.
  if (key.data >= datSize_) return e;
  // Reads kV7RecordMax bytes, or fewer when the file ends sooner.
  std::string raw(std::size_t(std::min<std::int64_t>(kV7RecordMax, datSize_ - key.data)), '\0');
  V7Record rec;
  if (!dat_.readExactAt(key.data, bytesOf(raw)) ||
      !decodeV7Record({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()}, rec))
    return e;
  // The name index's keys carry no address, so it comes from the record.
  if (!p.byAddress) e.address = rec.address;
  e.system = rec.board;
  e.location = rec.city;
  e.sysop = rec.sysop;
  e.phone = rec.phone;
  e.baud = cut(std::to_string(rec.baud), kBaudMax) + ",";
  e.flags = flagsText(rec.nodeFlags, rec.modemType, nodeNames_, modemNames_);
  e.lineRead = true;
  // The .dtp line has the names as written and every flag: past its
  // keyword and number it is a nodelist line from the system name on.
  if (rec.dtpOffset) {
    const std::string line = dtpLine(*rec.dtpOffset, (rec.nodeFlags & kV7PointFlag) != 0);
    // For a line "<keyword>,<number>,Some_BBS,..." the part from "Some_BBS" on is passed to
    // fillFromLine; a line with fewer than two commas is ignored.
    const std::size_t c1 = line.find(','), c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    if (c2 != std::string::npos) fillFromLine(e, std::string_view(line).substr(c2 + 1));
  }
  // The address index's keys carry no name, so the sysop field becomes the name after any .dtp
  // fill.
  if (p.byAddress) e.name = e.sysop;
  return e;
}

}  // namespace nodelist
