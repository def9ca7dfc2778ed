// The address book: its two keyword forms and the address-book file.
#include <string>
#include <vector>

#include "common/addrmisc.h"
#include "editor/config/fault.h"
#include "editor/config/kwactions.h"
#include "editor/config/linereader.h"
#include "editor/config/settings.h"
#include "editor/config/values.h"
#include "editor/msgbase/attrtext.h"

namespace {

// Fills what the entry leaves out from the default user and stores it.
void store(AddressBookEntry entry, bool addressGiven) {
  const Config& c = config();
  if (c.hasDefaultUser) {
    if (entry.fullName.empty()) entry.fullName = c.defaultUser.name;
    if (!addressGiven) entry.addr = c.defaultUser.addr;
  }
  config().addressBook.push_back(std::move(entry));
}

std::string field(const std::vector<std::string>& f, std::size_t i) {
  return i < f.size() ? f[i] : std::string();
}

}  // namespace

// nickname, full name, address, subject, attributes
void addressBookEntry(const CfgLine& line) {
  const auto f = commaFields(line.args, 6);
  if (f.size() < 2 || f.size() > 5) return line.badFieldCount();
  AddressBookEntry e;
  e.nickname = line.text(f[0]);
  e.fullName = line.text(f[1]);
  const std::string addr = field(f, 2);
  if (!addr.empty()) setaddress(e.addr, addr);
  e.subject = line.text(field(f, 3));
  e.attributes = static_cast<std::int32_t>(attrFromText(field(f, 4)));
  // This form always names its address (an empty one stays empty).
  store(std::move(e), true);
}

// nickname, recipient name, subject, full name, address, attributes
void addressBookEntry2(const CfgLine& line) {
  const auto f = commaFields(line.args, 7);
  if (f.size() < 2 || f.size() > 6) return line.badFieldCount();
  AddressBookEntry e;
  e.nickname = line.text(f[0]);
  e.recipient = line.text(f[1]);
  e.subject = line.text(field(f, 2));
  e.fullName = line.text(field(f, 3));
  const std::string addr = field(f, 4);
  if (!addr.empty()) setaddress(e.addr, addr);
  e.attributes = static_cast<std::int32_t>(attrFromText(field(f, 5)));
  store(std::move(e), !addr.empty());
}

void addressBookFile(const CfgLine& line) {
  const std::string path = expanded(line.args);
  ConfigLineReader in(path);
  if (!in.isOpen()) return showFaultText(23, {path});
  const bool utf8 = in.isUtf8();
  std::string raw;
  while (in.next(raw)) {
    std::string_view entry = cutComment(raw);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.remove_suffix(1);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) entry.remove_prefix(1);
    if (entry.empty()) continue;
    addressBookEntry(CfgLine{path, in.lineNumber(), line.keyword, entry, utf8});
  }
}
