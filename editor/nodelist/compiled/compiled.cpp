/*
 * Serves a compiled nodelist directory to the lookup window through the NodelistBackend interface.
 * open reads the source list names from nodelist.kvn, then opens each source nodelist and both
 * B-tree indexes. Each position handed out holds the whole index entry, and next and prev find
 * that entry again before stepping, so no cursor is kept between calls. entry decodes the index
 * record stored in a position and reads the matching line of its source nodelist. The B-tree error
 * handler is installed by open and cleared by the destructor.
 */
#include "editor/nodelist/compiled/compiled.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>

#include "bp/bp_err.h"
#include "bp/nodeidx.h"
#include "common/pathres.h"
#include "editor/tui/msgbox.h"

namespace nodelist {

namespace {

// A damaged index of the compiled nodelist cannot be half trusted: say so
// and end the program, as for every index file.
[[noreturn]] void indexFatal(int code, std::int32_t offset) {
  tui::messageBox(bp_err::text(code, offset));
  std::exit(255);
}

bool readable(const std::string& path) { return File::open(path, O_RDONLY).isOpen(); }

}  // namespace

std::unique_ptr<CompiledNodelist> CompiledNodelist::open(const std::string& dir) {
  std::string kvn;
  // All files are checked before the object exists, so these early returns leave no error handler
  // installed.
  if (!readWholeFile(joinPath(dir, "nodelist.kvn"), kvn)) return nullptr;
  const std::string nodePath = joinPath(dir, "nodelist.kvi"), userPath = joinPath(dir, "userlist.kvi");
  if (!readable(nodePath) || !readable(userPath)) return nullptr;
  std::unique_ptr<CompiledNodelist> nl(new CompiledNodelist());
  // nodelist.kvn is a run of records, each a count byte followed by that many name bytes. The
  // bytes 3,'a','b','c',2,'x','y' give "abc" and "xy". Reading stops after kMaxSourceLists names.
  for (std::size_t at = 0; at < kvn.size() && nl->names_.size() < kMaxSourceLists;) {
    const std::size_t n = static_cast<std::uint8_t>(kvn[at]);
    nl->names_.push_back(kvn.substr(at + 1, n));  // a cut last record keeps what is there
    at += 1 + n;
  }
  for (const std::string& name : nl->names_) {
    const char* kind = nullptr;
    // An empty name still gets a (closed) File, so sources_ stays indexed by record number, which
    // is how entry picks a source list.
    nl->sources_.push_back(name.empty() ? File() : openRegularFile(name, kind));
  }
  // The handler is set before the indexes are opened, so errors reported while opening them
  // already go through indexFatal.
  bp_err::set_handler(indexFatal);
  nl->nodeOpen_ = open_index(nodePath, nl->nodeIx_, 1) == 1;
  nl->userOpen_ = open_index(userPath, nl->userIx_, 1) == 1;
  // Returning here destroys nl; its destructor closes whichever index did open and clears the
  // handler.
  if (!nl->nodeOpen_ || !nl->userOpen_) return nullptr;
  // Each index gets its own key order: addresses for nodeIx_, sysop names for userIx_.
  nl->nodeIx_.compare = addr_comp;
  nl->userIx_.compare = user_comp;
  return nl;
}

CompiledNodelist::~CompiledNodelist() {
  if (nodeOpen_) close_index(nodeIx_);
  if (userOpen_) close_index(userIx_);
  free_index_cache();
  bp_err::set_handler(nullptr);
}

NodePos CompiledNodelist::posOf(const ENTRY& e, bool byAddress) {
  NodePos p;
  p.byAddress = byAddress;
  p.a = e.key_length;
  // The key and data bytes are stored back to back in one string, with a marking the split. seek
  // and entry cut them apart again at a.
  p.key.assign(reinterpret_cast<const char*>(e.key.data()), e.key_length + e.dta_length);
  return p;
}

bool CompiledNodelist::seek(const NodePos& p, ENTRY& e) {
  // a is clamped to the string's size, so the split never reaches past the stored bytes.
  const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(p.a, 0, static_cast<std::int64_t>(p.key.size())));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.key.data());
  set_key(e, std::span<const std::uint8_t>(bytes, n));
  set_data(e, std::span<const std::uint8_t>(bytes + n, p.key.size() - n));
  // Only an exact match of key and data counts. If that entry is gone from the index, next and
  // prev give none.
  return find_exact(e, index(p.byAddress)) == 1;
}

std::optional<NodePos> CompiledNodelist::locate(std::string_view text, bool byAddress) {
  ENTRY e;
  if (byAddress) {
    aka a;
    setaka(a, text);
    // Only zone, net, node and point are set. The first kNodeIdxAddrSize bytes of the encoded
    // record form the search key.
    const auto rec = encode_nodeidx({a.zone, a.net, a.node, a.point, 0, 0});
    set_key(e, std::span<const std::uint8_t>(rec.data(), kNodeIdxAddrSize));
  } else {
    set_key(e, cut(turn_name(text), kUserKeyMax));
  }
  // Only the result EOIX counts as not found; any other result takes the entry that locate_key
  // left in e.
  if (locate_key(e, index(byAddress)) == EOIX) return std::nullopt;
  return posOf(e, byAddress);
}

std::optional<NodePos> CompiledNodelist::first(bool byAddress) {
  ENTRY e;
  if (first_key(e, index(byAddress)) != 1) return std::nullopt;
  return posOf(e, byAddress);
}

std::optional<NodePos> CompiledNodelist::last(bool byAddress) {
  ENTRY e;
  if (last_key(e, index(byAddress)) != 1) return std::nullopt;
  return posOf(e, byAddress);
}

std::optional<NodePos> CompiledNodelist::next(const NodePos& p) {
  ENTRY e;
  if (!seek(p, e) || next_key(e, index(p.byAddress)) != 1) return std::nullopt;
  return posOf(e, p.byAddress);
}

std::optional<NodePos> CompiledNodelist::prev(const NodePos& p) {
  ENTRY e;
  if (!seek(p, e) || prev_key(e, index(p.byAddress)) != 1) return std::nullopt;
  return posOf(e, p.byAddress);
}

void CompiledNodelist::readLine(NodeEntry& e, std::uint16_t list, std::int32_t pos) {
  e.setNotAvailable();
  // A list number outside sources_, a source that could not be opened, or a negative offset leaves
  // every text at "n/a".
  if (list >= sources_.size() || !sources_[list].isOpen() || pos < 0) return;
  File& f = sources_[list];
  // An offset at or past the end of the file also leaves "n/a".
  if (pos >= f.size()) return;
  // At most kLineRead bytes are read; fillFromLine stops at the first CR or LF, so the bytes after
  // the line are ignored.
  std::string buf(kLineRead, '\0');
  const std::ptrdiff_t got =
      f.readAt(pos, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buf.data()), buf.size()));
  if (got <= 0) return;
  buf.resize(static_cast<std::size_t>(got));
  fillFromLine(e, buf);
}

NodeEntry CompiledNodelist::entry(const NodePos& p) {
  NodeEntry e;
  const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(p.a, 0, static_cast<std::int64_t>(p.key.size())));
  const std::string_view key = std::string_view(p.key).substr(0, n);
  // By address, the index record is the key itself; by name, the key is the name and the record is
  // the data after it.
  const std::string_view rec = p.byAddress ? key : std::string_view(p.key).substr(n);
  // A record too short to decode gives an entry with a zero address and "n/a" texts.
  if (rec.size() < static_cast<std::size_t>(kNodeIdxSize)) {
    e.setNotAvailable();
    return e;
  }
  const nodeidxrec r = decode_nodeidx(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(rec.data()), static_cast<std::size_t>(kNodeIdxSize)));
  e.address = {r.zone, r.net, r.node, r.point};
  // The record's status picks the source nodelist, and pos is the byte offset of its line there.
  readLine(e, r.status, r.pos);
  // The address key holds no name, so the line's sysop is used, or an empty name when the line
  // could not be read; by name, the key bytes up to kSysopMax are the name.
  if (p.byAddress)
    e.name = e.lineRead ? e.sysop : std::string();
  else
    e.name = cut(key, kSysopMax);
  return e;
}

}  // namespace nodelist
