/*
 * Builds a new message from a compose request. prepareComposeHeader fills the program's shared
 * ComposeHeader from the area, its settings and the source message. runHeaderForm lets the user
 * edit that header, and the optional pre-edit menu picks the editor and the message texts. The
 * body then comes from the area template or a short robot body, is edited in textEditingStep and
 * is written by saveComposed. composeMessage runs these steps in that order and returns the new
 * message's number, or 0 when any step cancels or fails.
 */
#include "editor/compose/compose.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "common/strutil.h"
#include "editor/compose/editor/editstep.h"
#include "editor/compose/savemsg.h"
#include "editor/compose/template/areatemplate.h"
#include "editor/compose/template/choose.h"
#include "editor/compose/template/picklists.h"
#include "editor/config/arealist/arealistwin.h"
#include "editor/config/settings.h"
#include "editor/nodelist/lookup.h"
#include "editor/msgbase/attrtext.h"
#include "editor/msgbase/msgdate.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/msgbase/subject.h"
#include "editor/tui/group.h"
#include "editor/tui/help.h"
#include "editor/tui/inputline.h"
#include "editor/tui/keynames.h"
#include "editor/tui/label.h"
#include "editor/tui/language.h"
#include "editor/tui/menubox.h"
#include "editor/tui/msgbox.h"
#include "editor/tui/program.h"
#include "editor/tui/screen.h"
#include "editor/tui/statictext.h"
#include "editor/tui/textformat.h"

namespace {

constexpr int kTextError = 9;
constexpr int kTextMsg = 65;
constexpr int kTextEmpty = 101;
constexpr int kTextPosition = 102;
constexpr int kTextFormKeys = 126;
constexpr int kTextWorking = 83;
constexpr int kTextFirstAttribute = 106;  // labels of the attribute boxes, 106-125
constexpr int kTextDeleteSource = 282;
constexpr int kTextNoQuote = 290;

constexpr std::uint8_t kOptionAreaLine = 0x20;   // area options bit 5
constexpr std::uint8_t kOption2Chrs = 0x02;      // area options 2 bit 1
constexpr std::uint8_t kDisplayCountRe = 0x20;   // display options bit 5
constexpr std::uint8_t kListGateway = 0x01;      // list options bit 0
constexpr std::uint8_t kMoreFlags = 0x02;        // more options bit 1
constexpr std::uint8_t kGlobalInternal = 0x01;   // global switch bit 0
constexpr std::uint8_t kGlobalPreEdit = 0x04;    // global switch bit 2
constexpr std::uint8_t kGlobalMarkRead = 0x80;   // global switch bit 7

// Keys of the header form besides those of every dialog.
constexpr std::uint16_t kKeyShiftF10 = 0x5D00;
constexpr std::uint16_t kKeyCtrlA = 0x1E01;
constexpr std::uint16_t kKeyCtrlM = 0x320D;
constexpr std::uint16_t kKeyAltM = 0x3200;  // Ctrl-M is Enter on most terminals
// The form's own commands, numbered from 0x6A01. The key bindings in the form return them from
// execute(), and the form's loop handles them.
enum : std::int32_t { kCmdLookup = 0x6A01, kCmdFileList, kCmdAddressBook };

// Results of the pre-edit menu; the menu items carry them as their commands.
enum : std::int32_t {
  kMenuInternal = 1, kMenuExternal, kMenuTagline, kMenuTearLine, kMenuOrigin, kMenuTemplate, kMenuCancel,
  kMenuHeader
};

const AreaSettings& settingsOf(const AreaRecord& area) {
  // An area without its own settings reads one shared default-constructed AreaSettings, so every
  // setting takes its default value.
  static const AreaSettings kDefaults;
  return area.settings != nullptr ? *area.settings : kDefaults;
}

void setDateTime(ComposeHeader& h, const std::tm& now) {
  char buf[32];
  // Each number is two digits and zero-padded: hour 9, minute 5, second 3 give "09:05:03".
  std::snprintf(buf, sizeof buf, "%2.2u:%2.2u:%2.2u", static_cast<unsigned>(now.tm_hour),
                static_cast<unsigned>(now.tm_min), static_cast<unsigned>(now.tm_sec));
  setField(h.time, buf);
  // The clamp keeps an out-of-range tm_mon inside the twelve month names. The date is written as
  // the day, the name cut to three letters and the year modulo 100, so tm_mday 5 with tm_year 124
  // gives "05", the name, "24".
  const std::string& month = config().monthNames[static_cast<std::size_t>(std::clamp(now.tm_mon, 0, 11))];
  std::snprintf(buf, sizeof buf, "%2.2u %3.3s %2.2u", static_cast<unsigned>(now.tm_mday), month.c_str(),
                static_cast<unsigned>(now.tm_year % 100));
  setField(h.date, buf);
}

}  // namespace

// Box k is the attribute its label names: labels 106-125 follow the first
// twenty entries of the attribute name table, not the bit order.
std::uint32_t boxesToAttributes(const ComposeHeader& h) {
  std::uint32_t a = 0;
  // Box k ORs in kAttrNames[k].mask, so an attribute without a box is never set from the form.
  for (std::size_t k = 0; k < std::size(h.attributes); ++k)
    if (h.attributes[k]) a |= kAttrNames[k].mask;
  return a;
}

void attributesToBoxes(ComposeHeader& h, std::uint32_t a) {
  // Bits that have no box are dropped, so a value sent through the boxes and back keeps only the
  // boxed attributes.
  for (std::size_t k = 0; k < std::size(h.attributes); ++k) h.attributes[k] = (a & kAttrNames[k].mask) != 0;
}

namespace {

bool isRobot(std::string_view name) {
  const auto& robots = config().robotNames;
  // Robot names are compared without regard to case. An empty robotNames list means no recipient
  // counts as a robot.
  return std::any_of(robots.begin(), robots.end(), [&](const std::string& r) { return iequals(r, name); });
}

// The pre-edit menu until it ends with an editor, the header form or a
// cancel; the tagline, tear line and origin choices are for this message.
std::int32_t preEditMenu(AreaRecord& area, ComposeHeader& h) {
  const Config& c = config();
  for (;;) {
    // The item list is rebuilt on every round because the menu box takes it by move. The
    // external-editor entry appears only when an editor program is configured.
    std::vector<tui::TMenuItem> items{{text(142), "", kMenuInternal, 0, false, 0}};
    if (!c.editorProgram.empty()) items.push_back({text(144), "", kMenuExternal, 0, false, 0});
    items.push_back(tui::menuSeparator());
    items.push_back({text(311), "", kMenuTagline, 0, false, 0});
    items.push_back({text(313), "", kMenuTearLine, 0, false, 0});
    items.push_back({text(315), "", kMenuOrigin, 0, false, 0});
    items.push_back({text(146), "", kMenuTemplate, 0, false, 0});
    items.push_back(tui::menuSeparator());
    items.push_back({text(150), "", kMenuCancel, 0, false, 0});
    items.push_back({text(152), "", kMenuHeader, 0, false, 0});
    std::int32_t chosen = 0;
    {
      tui::TMenuBox menu(tui::TRect(0, 0, 0, 0), "", tui::kCentreX | tui::kCentreY, std::move(items));
      chosen = menu.run();
    }
    switch (chosen) {
      case kMenuTagline:
        // A pick that returns nothing leaves the field unchanged, and the menu shows again.
        if (auto t = chooseMessageText(area, PickKind::kTagline)) setField(h.tagline, *t);
        break;
      case kMenuTearLine:
        if (auto t = chooseMessageText(area, PickKind::kTearLine)) setField(h.tearLine, *t);
        break;
      case kMenuOrigin:
        if (auto t = chooseMessageText(area, PickKind::kOrigin)) setField(h.origin, *t);
        break;
      case kMenuTemplate:
        editAreaTemplate(area);
        break;
      case kMenuInternal:
      case kMenuExternal:
      case kMenuCancel:
        return chosen;
      default:
        return kMenuHeader;  // Escape goes back to the header form too
    }
  }
}

}  // namespace

std::uint32_t defaultAttributes(const AreaRecord& area) {
  // A non-negative area value overrides the configured defaults. A negative value falls back to
  // the area kind: net and echo areas have their own defaults, and every other kind takes the
  // local attributes.
  if (area.attributes >= 0) return static_cast<std::uint32_t>(area.attributes);
  const Config& c = config();
  switch (area.kind()) {
    case areakind::kNet: return static_cast<std::uint32_t>(c.netmailAttributes);
    case areakind::kEcho: return static_cast<std::uint32_t>(c.echomailAttributes);
    default: return static_cast<std::uint32_t>(c.localAttributes);
  }
}

std::uint32_t prepareComposeHeader(ComposeHeader& h, const AreaRecord& area, const ComposeRequest& req,
                                   std::string* internet) {
  const AreaSettings& s = settingsOf(area);
  const MsgRecord* src = req.source;
  std::uint32_t mode = req.mode;
  // Comments, replies and quoted replies all count as replying. Only these take the reply subject
  // and the reply number.
  const bool replying = (mode & (composemode::kComment | composemode::kReply | composemode::kQuoted)) != 0;
  if (replying && src != nullptr)
    setField(h.subject, replySubject(fieldView(src->subject), (s.displayOptions & kDisplayCountRe) != 0));
  if (src != nullptr) {
    setField(h.srcFromName, fieldView(src->from));
    setField(h.srcFromAddress, getaddress(src->orig));
    setField(h.srcToName, fieldView(src->to));
    setField(h.srcToAddress, getaddress(src->dest));
    setField(h.srcSubject, fieldView(src->subject));
    setField(h.srcTime, headerTimeText(src->written));
    setField(h.srcDate, headerDateText(src->written));
    setField(h.srcAreaDescription, area.description);
    setField(h.srcAreaTag, area.tag);
    // Number 0 means no reply; composeMessage adds reply links only when this is non-zero.
    h.replyNumber = replying ? src->number : 0;
  }
  // From here on the mode carries the area kind's bit, so the recipient rules and the template see
  // it.
  mode |= composemode::areaKindBit(area.kind());

  // Sender: the area's identity, else the first user name; its address,
  // else the area's, else for replies what the aka rules give.
  const Config& c = config();
  std::string fromName = s.hasIdentity ? s.identity.name : (c.identities.empty() ? std::string() : c.identities[0].name);
  address from = area.addr;
  // An identity address counts only with a non-zero zone. Otherwise a reply matches the aka rules
  // against the source's destination (for a comment) or its origin (for a reply), and keeps the
  // area's address when no rule matches.
  if (s.hasIdentity && s.identity.addr.this_aka.zone != 0) {
    from = s.identity.addr;
  } else if (replying && src != nullptr) {
    const address& dest = (mode & composemode::kComment) ? src->dest : src->orig;
    if (auto m = akaMatch(dest, c.akaRules)) from = *m;
  }
  setField(h.fromName, fromName);
  setField(h.fromAddress, getaddress(from));

  chooseForCompose(area, h);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  setDateTime(h, tm);
  setField(h.areaDescription, area.description);
  setField(h.areaTag, area.tag);

  RecipientRules rules;
  rules.netArea = area.kind() == areakind::kNet;
  // The source message is taken to come from the same kind of area as the new one.
  rules.sourceNetArea = rules.netArea;
  rules.gatewayReplies = (s.listOptions & kListGateway) != 0;
  rules.gatewayName = c.defaultUser.name;
  // The gateway address stays empty unless a default user is configured, even though the gateway
  // name is always copied.
  rules.gatewayAddress = c.hasDefaultUser ? getaddress(c.defaultUser.addr) : std::string();
  rules.defaultName = "All";
  const ComposeRecipient to = composeRecipient(mode, src, rules);
  setField(h.toName, to.name);
  setField(h.toAddress, to.address);
  setField(h.internetRecipient, to.internet);
  // The caller gets the internet recipient separately so it can put a To: line at the top of the
  // body.
  if (internet != nullptr) *internet = to.internet;

  // The boxes always start from the area's default attributes; none are taken from the source
  // message.
  attributesToBoxes(h, defaultAttributes(area));
  return mode;
}

bool runHeaderForm(ComposeHeader& h, const AreaRecord& area, std::int32_t position, std::int32_t count) {
  // Without a screen the form is skipped, and the header is accepted as prepared.
  if (!tui::screenStarted()) return true;
  using tui::TRect;
  const bool net = area.kind() == areakind::kNet;
  // The form is at most 80 columns wide and spans screen rows 1 to 22.
  const std::int32_t w = std::min<std::int32_t>(screenWidth, 80);
  tui::TGroup form(TRect(0, 1, w - 1, 22), 0, 48, 49, 52);
  // The title is text 65 and text 102 formatted with position, count and area tag, with a blank on
  // each side. Its width is capped at w-4.
  const std::string title =
      " " + text(kTextMsg) + ": " +
      formatText(text(kTextPosition), {static_cast<long>(position), static_cast<long>(count), area.tag}) + " ";
  form.add<tui::TStaticText>(TRect(2, 0, std::min<std::int32_t>(static_cast<std::int32_t>(title.size()) + 2, w - 4), 0),
                             title, 50);
  auto field = [&](std::int32_t row, std::int32_t col, const char* label, std::int32_t width, std::int32_t max,
                   std::string_view value) {
    // Each field's label takes columns col+1 to col+9 and its input starts at col+10, width
    // columns wide. max may exceed width, as in the address fields (22 wide, 75 characters).
    auto* line = form.add<tui::TInputLine>(TRect(col + 10, row, col + 10 + width - 1, row), max);
    line->setText(value);
    form.add<tui::TLabel>(TRect(col + 1, row, col + 9, row), label, line);
    return line;
  };
  auto* fromName = field(2, 0, "From", 36, 35, fieldView(h.fromName));
  auto* fromAddr = field(2, 47, "", 22, 75, fieldView(h.fromAddress));
  // Down in the from fields picks among the user's names and addresses;
  // what is typed there is never added to those lists.
  TSTRLIST userNames(8, 4), userAddresses(8, 4);
  for (const AreaIdentity& id : config().identities) userNames.insertText(id.name);
  for (const address& a : config().addresses) userAddresses.insertText(getaddress(a));
  fromName->history = &userNames;
  fromName->noHistoryEntry = true;
  fromAddr->history = &userAddresses;
  fromAddr->noHistoryEntry = true;
  auto* toName = field(3, 0, "To", 36, 35, fieldView(h.toName));
  // Only netmail areas get a to address field. Elsewhere toAddr stays null and h.toAddress keeps
  // what prepareComposeHeader set.
  tui::TInputLine* toAddr = net ? field(3, 47, "", 22, 75, fieldView(h.toAddress)) : nullptr;
  auto* subject = field(4, 0, "Subject", 66, 71, fieldView(h.subject));
  // The attribute boxes: labels 106-118 down the left column, 119-125 down
  // the right one.
  std::array<tui::TCheckBox*, std::size(ComposeHeader{}.attributes)> boxes{};
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    // Boxes 0 to 12 fill rows 6 to 18 of the left column at column 1. Boxes 13 onward start again
    // at row 6 in column 40, so box 13 sits at row 6, column 40.
    const bool left = k < 13;
    const std::int32_t row = 6 + static_cast<std::int32_t>(left ? k : k - 13);
    const std::int32_t col = left ? 1 : 40;
    boxes[k] = form.add<tui::TCheckBox>(TRect(col, row, col + 37, row), text(kTextFirstAttribute + static_cast<int>(k)));
    boxes[k]->value = h.attributes[k] != 0 ? 1 : 0;
  }
  const std::string keys = text(kTextFormKeys);
  // The key help ends at column w-3 and is right-aligned, but never starts left of column 1.
  const std::int32_t kx = std::max<std::int32_t>(w - 4 - static_cast<std::int32_t>(keys.size()), 1);
  form.add<tui::TStaticText>(TRect(kx, 20, w - 3, 20), keys, 50);
  // These zero-size entries only bind keys to commands. The loop below handles each command and
  // redraws the form.
  form.add<tui::TKeyCommand>(TRect(0, 0, 0, 0), tui::kbF1, CmdHelp);
  form.add<tui::TKeyCommand>(TRect(0, 0, 0, 0), kKeyShiftF10, kCmdLookup);
  form.add<tui::TKeyCommand>(TRect(0, 0, 0, 0), kKeyCtrlA, kCmdFileList);
  form.add<tui::TKeyCommand>(TRect(0, 0, 0, 0), kKeyCtrlM, kCmdAddressBook);
  form.add<tui::TKeyCommand>(TRect(0, 0, 0, 0), kKeyAltM, kCmdAddressBook);
  form.selectFirst();
  form.draw();
  for (;;) {
    // Any result other than CmdOk or the form's commands returns false. The fields are copied into
    // h only after CmdOk, so h keeps its earlier values.
    const std::int32_t result = form.execute();
    if (result == CmdOk) break;
    if (result == CmdHelp) {
      tui::showHelp(tui::kHelpHeaderForm);
    } else if (result == kCmdLookup) {
      // Started with the to name, or the first user name when it is blank.
      std::string start(trimRight(std::string_view(toName->text())));
      if (start.empty() && !config().identities.empty()) start = config().identities[0].name;
      if (auto chosen = nodelist::nodelistLookup(start)) {
        // The chosen name is cut to 35 characters, the field's limit. The address is written only
        // when a to address field exists.
        toName->setText(std::string_view(chosen->name).substr(0, 35));
        if (toAddr != nullptr) toAddr->setText(getaka(chosen->address));
      }
    } else if (result == kCmdFileList) {
      notAvailableYet();
    } else if (result == kCmdAddressBook) {
      const auto& book = config().addressBook;
      std::vector<std::string> rows;
      for (const AddressBookEntry& e : book) {
        char row[80];
        const std::string& name = e.recipient.empty() ? e.fullName : e.recipient;
        // Each row holds the nickname in 12 columns, the name in 35 and the address in 20, padded
        // or cut. The name is the recipient when the entry has one, else the full name.
        std::snprintf(row, sizeof row, "%-12.12s %-35.35s %-20.20s", e.nickname.c_str(), name.c_str(),
                      getaddress(e.addr).c_str());
        rows.emplace_back(row);
      }
      // An empty address book opens no list, and a negative pick changes nothing.
      const std::int32_t i = rows.empty() ? -1 : showPickList("", rows, 0);
      if (i >= 0) {
        const AddressBookEntry& e = book[static_cast<std::size_t>(i)];
        toName->setText(std::string_view(e.fullName).substr(0, 35));
        if (toAddr != nullptr) toAddr->setText(getaddress(e.addr));
        // The entry's subject is used only when the subject field is blank.
        if (trimRight(std::string_view(subject->text())).empty())
          subject->setText(std::string_view(e.subject).substr(0, 71));
        // This goes into h at once, not on CmdOk, so it stays even when the form is later left
        // another way.
        setField(h.internetRecipient, e.recipient);
        // The entry's attributes are added, never taken away.
        for (std::size_t k = 0; k < boxes.size(); ++k)
          if ((static_cast<std::uint32_t>(e.attributes) & kAttrNames[k].mask) != 0) boxes[k]->value = 1;
      }
    } else {
      return false;
    }
    form.draw();
  }
  setField(h.fromName, fromName->text());
  setField(h.fromAddress, fromAddr->text());
  setField(h.toName, toName->text());
  if (toAddr != nullptr) setField(h.toAddress, toAddr->text());
  setField(h.subject, subject->text());
  for (std::size_t k = 0; k < boxes.size(); ++k) h.attributes[k] = boxes[k]->value != 0 ? 1 : 0;
  return true;
}

std::uint32_t composeMessage(MsgBase& base, std::vector<AreaRecord>& areas, std::size_t areaIndex,
                             const ComposeRequest& req) {
  AreaRecord& area = areas[areaIndex];
  const AreaSettings& s = settingsOf(area);
  // The shared header is cleared first so that nothing from an earlier message carries over.
  clearComposeHeader();
  ComposeHeader& h = composeHeader();
  std::string internet;
  const std::uint32_t mode = prepareComposeHeader(h, area, req, &internet);
  const bool quoting = (mode & (composemode::kComment | composemode::kQuoted)) != 0;

  LineList quoted;
  if (quoting && req.source != nullptr && req.sourceText != nullptr) {
    // " FL> " is the quote template when the area sets none. The width is quoteWidth, or the
    // editor's line width when quoteWidth is not positive.
    const std::string tmpl = s.quoteText.empty() ? std::string(" FL> ") : s.quoteText;
    const std::int32_t width = s.quoteWidth > 0 ? s.quoteWidth : s.lineWidth;
    quoted = quoteText(req.sourceText, quotePrefixFor(tmpl, fieldView(req.source->from)), width,
                       configuredNeutraliseTexts());
  }

  const Config& c = config();
  const std::int32_t count = base.msgCount();
  // The external editor is the default when global switch bit 0 is clear and an editor program is
  // configured; the pre-edit menu can change this.
  bool external = (c.globalSwitches & kGlobalInternal) == 0 && !c.editorProgram.empty();
  for (;;) {
    // The form shows the new message as position count+1 of count. Leaving the form without
    // accepting it cancels the whole message.
    if (!runHeaderForm(h, area, count + 1, count)) return 0;
    // Without the pre-edit switch, or without a screen, the first accepted form goes straight on
    // to the body. Choosing the header entry in the menu shows the form again.
    if ((c.globalSwitches & kGlobalPreEdit) == 0 || !tui::screenStarted()) break;
    const std::int32_t chosen = preEditMenu(area, h);
    if (chosen == kMenuCancel) return 0;
    if (chosen == kMenuHeader) continue;
    external = chosen == kMenuExternal;
    break;
  }

  // The body: the template, or for a robot without a quote one empty line
  // and the tear line.
  LineList body;
  std::int32_t cursor = 0;
  // A quoted reply always goes through the template, even when it is addressed to a robot.
  if (quoting || !isRobot(fieldView(h.toName))) {
    TemplateInput in;
    in.mode = mode;
    in.quoted = std::move(quoted);
    in.header = &h;
    in.editorWidth = s.lineWidth;
    TemplateResult t = runAreaTemplate(area, std::move(in));
    body = std::move(t.body);
    cursor = t.cursorLine;
  } else {
    // Outside netmail, a robot body needs the user's confirmation.
    if (area.kind() != areakind::kNet && !tui::confirmationBox(text(kTextNoQuote))) return 0;
    body.append("\n");
    body.append("--- " + std::string(fieldView(h.tearLine)) + "\n");
  }
  if (body.empty()) {
    tui::messageBox(text(kTextEmpty));
    return 0;
  }
  // For an internet recipient, a To: line and an empty line go in front of the body. The cursor
  // moves down two lines so it stays on the same text.
  if (!internet.empty()) {
    LINE* top = new LINE("To: " + internet + "\n");
    LINE* blank = top->insert("\n");
    blank->next = body.release();
    if (blank->next != nullptr) blank->next->prev = blank;
    body.reset(top);
    cursor += 2;
  }

  // The header shown above the editor.
  auto prepareRecord = [&] {
    // base.record is overwritten with a draft header at position count+1 for the editor to show.
    // The to address is set only in netmail areas.
    MsgRecord& r = base.record;
    r.clear();
    r.position = count + 1;
    setField(r.from, fieldView(h.fromName));
    setField(r.to, fieldView(h.toName));
    setField(r.subject, fieldView(h.subject));
    setaddress(r.orig, fieldView(h.fromAddress));
    if (area.kind() == areakind::kNet) setaddress(r.dest, fieldView(h.toAddress));
    r.attr = boxesToAttributes(h);
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &r.written);
  };
  prepareRecord();

  EditStepContext ctx = editStepContext(area);
  ctx.record = &base.record;
  ctx.base = &base;
  for (;;) {
    // Each round runs the editor. The header result reopens the form, refreshes the draft record
    // when the form is accepted, and resumes editing. An origin choice rewrites the origin text in
    // the body and then ends editing, as any other result does.
    const std::int32_t result = textEditingStep(body, cursor, external, false, true, ctx);
    if (result == kStepCancelled) return 0;
    if (result == kStepHeader) {
      if (runHeaderForm(h, area, count + 1, count)) prepareRecord();
      continue;
    }
    if (result == kStepOrigin) {
      if (auto o = chooseMessageText(area, PickKind::kOrigin)) {
        setField(h.origin, *o);
        replaceOriginText(body, fieldView(h.origin));
      }
    }
    break;
  }

  ComposedMessage msg;
  msg.fromName = std::string(fieldView(h.fromName));
  setaddress(msg.from, fieldView(h.fromAddress));
  msg.toName = std::string(fieldView(h.toName));
  // Outside netmail this is still the address prepareComposeHeader put in h.toAddress.
  setaddress(msg.to, fieldView(h.toAddress));
  msg.subject = std::string(fieldView(h.subject));
  msg.attributes = boxesToAttributes(h);
  // Reply links are kept only while the header still holds the source's number.
  if (req.source != nullptr && h.replyNumber != 0) {
    msg.replyId = std::string(fieldView(req.source->msgId));
    msg.replyInetMsgId = std::string(fieldView(req.source->inetMsgId));
    msg.replyNumber = h.replyNumber;
  }
  msg.origin = std::string(fieldView(h.origin));
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &msg.written);
  // Global switch bit 7 marks the saved message as read.
  msg.markRead = (c.globalSwitches & kGlobalMarkRead) != 0;

  postProcessBody(body, {area.kind(), kLongPidText});
  SaveOptions opt;
  opt.control.areaKind = area.kind();
  opt.control.areaTag = area.tag;
  opt.control.areaLine = (s.areaOptions & kOptionAreaLine) != 0;
  opt.control.chrs = (s.areaOptions2 & kOption2Chrs) != 0;
  opt.control.flagsLine = (s.moreOptions & kMoreFlags) != 0;
  opt.control.timeZone = effectiveTimeZone(now);
  opt.writeCharset = s.charset;
  // The serial is drawn before the save is attempted.
  opt.serial = msgIdSerial().next();
  if (req.status) req.status(text(kTextWorking));
  const SaveResult r = saveComposed(base, area, msg, std::move(body), opt);
  if (!r.written) {
    tui::messageBox(baseErrorMessage(area.tag, r.error));
    return 0;
  }
  // The area's count is refreshed from the base after a successful save.
  area.count = base.msgCount();

  // A netmail reply may take the replied message away, found by its number.
  const int killReply = (s.listOptions >> 1) & 0x03;
  if (area.kind() == areakind::kNet && msg.replyNumber != 0 &&
      (killReply == 1 || (killReply == 2 && tui::confirmationBox(text(kTextDeleteSource))))) {
    // A source no longer in the base (position 0) is skipped without a message; only a failed
    // removal of one that is still there is reported.
    if (base.numberToPos(msg.replyNumber) != 0 && !removeByNumber(base, msg.replyNumber))
      tui::messageBox(baseErrorMessage(area.tag, base.error()));
    area.count = base.msgCount();
  }
  (void)kTextError;
  // The number the save gave the new message; every cancelled or failed path above returns 0
  // instead.
  return r.number;
}
