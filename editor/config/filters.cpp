// The message filter keywords of an area settings block.
#include <string>

#include "editor/config/groups.h"
#include "editor/config/kwactions.h"
#include "editor/config/values.h"

namespace {

// wordValue maps a field to the number paired with its word here (0 to 4); a field that is none of
// these words gives a negative result.
constexpr WordValue kActions[] = {{0xE9CB, 0}, {0x98B8, 1}, {0x6ADA, 2}, {0xD7B8, 3}, {0x4F38, 4}};
// Used when a line names no action; it is the same value as the last word of kActions.
constexpr std::int8_t kBlockDefault = 4;

// pattern [, action word | address pattern [, action word]]
void nameFilterFor(const CfgLine& line, std::uint8_t test) {
  const auto f = commaFields(line.args, 4);
  // A line with no field or more than three fields is reported as a bad value and adds no filter.
  if (f.empty() || f.size() > 3) return line.badValue(line.args);
  AreaSettings& s = currentSettings();
  AreaFilter filter;
  filter.test = test;
  filter.pattern = line.text(f[0]);
  // With no address pattern given, the filter applies to every address.
  filter.addressPattern.assign(1, '*');
  filter.action = kBlockDefault;
  if (f.size() >= 2) {
    const int action = wordValue(f[1], kActions);
    // With exactly two fields, a known action word is the action and anything else is the address
    // pattern; with three, the second field is always the address pattern, even if it reads as an
    // action word.
    if (action >= 0 && f.size() == 2) {
      filter.action = static_cast<std::int8_t>(action);
    } else {
      filter.addressPattern = f[1];
    }
  }
  if (f.size() == 3) {
    const int action = wordValue(f[2], kActions);
    // An unknown third word falls back to the current block's default filter action, not to
    // kBlockDefault.
    filter.action = static_cast<std::int8_t>(action >= 0 ? action : s.defaultFilterAction);
  }
  s.filters.push_back(std::move(filter));
}

}  // namespace

// Both test bits are set, so one filter checks sender and recipient.
void nameFilter(const CfgLine& line) { nameFilterFor(line, AreaFilter::kSender | AreaFilter::kRecipient); }
void senderFilter(const CfgLine& line) { nameFilterFor(line, AreaFilter::kSender); }
void recipientFilter(const CfgLine& line) { nameFilterFor(line, AreaFilter::kRecipient); }

// text [, action word]
void subjectFilter(const CfgLine& line) {
  const auto f = commaFields(line.args, 3);
  if (f.empty() || f.size() > 2) return line.badValue(line.args);
  AreaSettings& s = currentSettings();
  AreaFilter filter;
  filter.test = AreaFilter::kSubject;
  filter.pattern = line.text(f[0]);
  filter.action = kBlockDefault;
  if (f.size() == 2) {
    const int action = wordValue(f[1], kActions);
    // As in the three-field name filter, an unknown word takes the block's default filter action.
    filter.action = static_cast<std::int8_t>(action >= 0 ? action : s.defaultFilterAction);
  }
  s.filters.push_back(std::move(filter));
}
