/*
 * Builds and tidies the text of a message being written. It quotes a source body under a prefix
 * made from the sender's initials and picks the recipient and AKA for a reply. It cleans the
 * edited body (control lines that the record supplies are dropped, the origin is joined and moved
 * to the end, the tear line is set) and keeps the origin's address up to date. It also writes the
 * control lines from a record. The work is done on LineList chains in place or in new ones, and a
 * trailing "\n" marks a paragraph's end, as in the editor.
 */
#include "editor/compose/msgbuild.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/strutil.h"
#include "editor/compose/composeheader.h"
#include "editor/compose/displayline.h"
#include "editor/compose/quote.h"
#include "editor/compose/reflow.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgmisc.h"
#include "editor/tui/program.h"

namespace {

// Cuts text into pieces by the wrap rule of the reader, each shorter than
// w; trailing blanks of a piece go.
std::vector<std::string> wrapPieces(std::string_view text, std::int32_t w) {
  std::vector<std::string> out;
  for (;;) {
    // A cut of 0, or one at or past the end, takes the rest whole; this also ends the loop, and an
    // empty text gives one empty piece.
    const std::size_t cut = wrapCut(text, w);
    if (cut == 0 || cut >= text.size()) {
      out.emplace_back(trimRight(text));
      return out;
    }
    out.emplace_back(trimRight(text.substr(0, cut)));
    text = text.substr(cut);
  }
}

std::string withoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

bool isBlank(std::string_view text) { return trimRight(withoutLineEnd(text)).empty(); }

LINE* appendQuote(LineList& out, std::string text) {
  LINE* l = out.append(std::move(text));
  l->quote = 1;
  return l;
}

// Re-flows quote lines of the result that reached the width: the overflow
// is joined with the next line when that continues the same quote, and the
// whole is cut again with the prefix in front of every piece.
void reflowLongQuotes(LineList& out, std::int32_t width) {
  for (LINE* l = out.head(); l != nullptr; l = l->next) {
    std::string text = withoutLineEnd(l->text);
    // Only lines at least as long as the width are cut again.
    if (static_cast<std::int32_t>(text.size()) < width) continue;
    const QuotePrefix qp = quotePrefix(text);
    const std::string prefix = text.substr(0, static_cast<std::size_t>(qp.length));
    std::string rest = text.substr(prefix.size());
    LINE* next = l->next;
    // The next line is joined only when it is a non-blank quote line with exactly the same prefix;
    // it is erased once its text, behind a blank, is taken over.
    if (next != nullptr && !isBlank(next->text) && isQuoteLine(next->text)) {
      const std::string nextText = withoutLineEnd(next->text);
      const QuotePrefix np = quotePrefix(nextText);
      if (nextText.compare(0, static_cast<std::size_t>(np.length), prefix) == 0 &&
          np.length == qp.length) {
        if (!rest.empty() && rest.back() != ' ') rest.push_back(' ');
        rest += nextText.substr(prefix.size());
        out.erase(next);
      }
    }
    // Room for text behind the prefix is at least 2.
    const std::int32_t room = std::max<std::int32_t>(width - static_cast<std::int32_t>(prefix.size()), 2);
    const std::vector<std::string> pieces = wrapPieces(rest, room);
    // The first piece replaces the line, and the other pieces are inserted after it with the
    // prefix; every piece gets a hard end.
    l->text = prefix + pieces.front() + "\n";
    LINE* at = l;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      at = at->insert(prefix + pieces[i] + "\n");
      at->quote = 1;
    }
    // The scan goes on behind the last piece, so the new pieces are not examined again.
    l = at;
  }
}

}  // namespace

std::string quotePrefixFor(std::string_view quoteTemplate, std::string_view senderName) {
  std::vector<char> initials;
  std::string_view rest = senderName;
  // Up to three initials, one from the first character of each word; the search keeps the blank,
  // which skipSpaces passes over on the next round.
  while (initials.size() < 3) {
    rest = skipSpaces(rest);
    if (rest.empty()) break;
    initials.push_back(rest.front());
    const std::size_t blank = rest.find(' ');
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
  }
  std::string out;
  // F gives the first initial, L the last one (only with two or more) and M the middle one (only
  // with three); other characters are copied. Sender "Ann Bo Cy" with template " FL> " gives " AC>
  // "; sender "Ann" gives " A> ".
  for (const char c : quoteTemplate) {
    if (c == 'F') {
      if (!initials.empty()) out.push_back(initials.front());
    } else if (c == 'L') {
      if (initials.size() >= 2) out.push_back(initials.back());
    } else if (c == 'M') {
      if (initials.size() == 3) out.push_back(initials[1]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

LineList quoteText(const LINE* source, std::string_view prefix, std::int32_t width,
                   const NeutraliseTexts& texts) {
  LineList out;
  // The width is at least 20, and the room behind the prefix at least 10.
  width = std::max<std::int32_t>(width, 20);
  const std::int32_t room = std::max<std::int32_t>(width - static_cast<std::int32_t>(prefix.size()), 10);
  for (const LINE* l = source; l != nullptr;) {
    std::string text = l->text;
    bool hard = hasHardEnd(text);
    text = withoutLineEnd(text);
    if (isQuoteLine(text)) {
      // One level deeper: another '>' in front of the first one.
      const std::size_t gt = text.find('>');
      text.insert(gt, 1, '>');
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      appendQuote(out, text + "\n");
      l = l->next;
      continue;
    }
    // The sender's own text: a paragraph runs up to the first hard end.
    std::string para = text;
    // Soft lines are joined with one blank until a hard end or a quote line is reached.
    while (!hard && l->next != nullptr && !isQuoteLine(l->next->text)) {
      l = l->next;
      std::string more = l->text;
      hard = hasHardEnd(more);
      more = withoutLineEnd(more);
      if (!para.empty() && para.back() != ' ' && !more.empty()) para.push_back(' ');
      para += more;
    }
    l = l->next;
    // A blank paragraph becomes a single "\n" line without the quote flag.
    if (trimRight(std::string_view(para)).empty()) {
      out.append("\n");
      continue;
    }
    // Each piece gets its hard end and neutraliseLine before the prefix goes in front.
    for (std::string& piece : wrapPieces(para, room)) {
      piece += "\n";
      neutraliseLine(piece, texts);
      appendQuote(out, std::string(prefix) + piece);
    }
  }
  // Quoted lines made one level deeper may have reached the width, so they are cut again.
  reflowLongQuotes(out, width);
  return out;
}

std::optional<address> akaMatch(const address& dest, std::span<const AkaRule> rules) {
  const std::string written = getaddress(dest);
  // The rules are tried in order, and the first pattern that the written address matches wins.
  for (const AkaRule& rule : rules)
    if (strimatch(written, rule.pattern)) return rule.addr;
  return std::nullopt;
}

ComposeRecipient composeRecipient(std::uint32_t mode, const MsgRecord* source, const RecipientRules& rules) {
  ComposeRecipient r;
  // With no source, or in New mode, only the default name is set.
  if (source == nullptr || (mode & composemode::kNew) != 0) {
    r.name = rules.defaultName;
    return r;
  }
  if ((mode & (composemode::kReply | composemode::kQuoted)) != 0) {
    r.name = std::string(fieldView(source->from));
    // The sender's address is used only in a net area.
    if (rules.netArea) r.address = getaddress(source->orig);
    const std::string_view replyAddr = trimRight(fieldView(source->replyAddr));
    if (!replyAddr.empty()) {
      // With a reply address, the gateway rule replaces name and address; otherwise the REPLYTO
      // field, cut at its first blank, is used only when the address is valid and a name follows.
      if (rules.gatewayReplies) {
        r.name = rules.gatewayName;
        r.address = rules.gatewayAddress;
      } else {
        // "REPLYTO address name": used only when both parts are there.
        std::string_view rest;
        const std::string_view replyTo = skipSpaces(fieldView(source->replyTo2));
        const std::size_t blank = replyTo.find(' ');
        const std::string_view addr = replyTo.substr(0, blank);
        if (blank != std::string_view::npos) rest = trimRight(skipSpaces(replyTo.substr(blank)));
        if (validaddr(addr) && !rest.empty()) {
          r.name = std::string(rest);
          r.address = std::string(addr);
        }
      }
      r.internet = std::string(replyAddr);
    }
    // Outside a net area the address is cleared, even one set by the gateway or REPLYTO step.
    if (!rules.netArea) r.address.clear();
  } else if ((mode & composemode::kComment) != 0) {
    r.name = std::string(fieldView(source->to));
    // A comment goes to the original recipient; the address is taken only when both this area and
    // the source's are net areas. Other modes return an empty result.
    if (rules.netArea && rules.sourceNetArea) r.address = getaddress(source->dest);
  }
  return r;
}

// ---- Post-processing

bool isOriginLine(std::string_view line) { return line.starts_with(" * Origin:"); }

namespace {

bool isTearLine(std::string_view line) {
  const std::string s = withoutLineEnd(line);
  // "---" alone or "--- " followed by text; "----" does not count.
  return s == "---" || s.starts_with("--- ");
}

// Control lines that are written from the record and so never kept from
// the text.
bool isRecordControlLine(std::string_view line) {
  static constexpr std::string_view kWords[] = {"MSGID:", "REPLY:", "PID:",  "INTL ",   "FMPT ",
                                                "TOPT ",  "FLAGS ", "CHRS:", "CHARSET:", "X-Newsreader:"};
  // Only lines that start with the 0x01 byte followed by one of the words count.
  if (line.empty() || line.front() != '\x01') return false;
  line.remove_prefix(1);
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view w) { return line.starts_with(w); });
}

bool isInternetHeaderLine(std::string_view line) {
  static constexpr std::string_view kWords[] = {"From:",        "Newsgroups:", "Subject:",      "Date:",
                                                "Message-ID:",  "References:", "Organization:", "X-Newsreader:"};
  // The words are compared as written, at the start of the line.
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view w) { return line.starts_with(w); });
}

void removeInternetHeader(LineList& body) {
  LINE* l = body.head();
  bool allHeaders = true;
  // Only the leading block up to the first blank line is looked at; a non-blank line is never
  // empty, so front() is valid.
  while (l != nullptr && !isBlank(l->text)) {
    LINE* next = l->next;
    if (isInternetHeaderLine(l->text)) {
      body.erase(l);
    } else if (l->text.front() != '\x01') {
      allHeaders = false;
    }
    l = next;
  }
  // When every other line of the block was a 0x01 line, the blank line that ends the block goes as
  // well, also when the block was empty.
  if (l != nullptr && allHeaders) body.erase(l);
}

}  // namespace

void postProcessBody(LineList& body, const PostProcessOptions& options) {
  if (options.areaKind == areakind::kNews || options.areaKind == areakind::kEmail) removeInternetHeader(body);
  LINE* origin = nullptr;
  LINE* tear = nullptr;
  for (LINE* l = body.head(); l != nullptr;) {
    LINE* next = l->next;
    const bool hard = hasHardEnd(l->text);
    std::string text = withoutLineEnd(l->text);
    // Trailing blanks go on every line, and the hard end, if any, is kept.
    trimRight(text);
    l->text = hard ? text + "\n" : text;
    if (isRecordControlLine(l->text)) {
      body.erase(l);
      l = next;
      continue;
    }
    if (options.areaKind == areakind::kEcho && isOriginLine(l->text)) {
      // The last origin line found is the one kept in origin.
      origin = l;
      // An origin the user wrote over several rows is one line again.
      if (!hard) {
        // The rows that follow are joined in until one with a hard end has been taken, then cut to
        // kOriginReflowWidth and given a hard end.
        while (l->next != nullptr && !hasHardEnd(l->text)) {
          LINE* more = l->next;
          l->text += withoutLineEnd(more->text);
          const bool end = hasHardEnd(more->text);
          body.erase(more);
          if (end) break;
        }
        if (l->text.size() > kOriginReflowWidth) l->text.resize(kOriginReflowWidth);
        l->text = std::string(trimRight(std::string_view(l->text))) + "\n";
      }
      // The rows that followed may have been erased, so next is read again.
      next = l->next;
    } else if (isTearLine(l->text)) {
      // The last tear line found is the one rewritten.
      tear = l;
    }
    l = next;
  }
  // The origin goes behind every other line.
  if (origin != nullptr && origin->next != nullptr) {
    std::string text = origin->text;
    body.erase(origin);
    // The origin is moved behind every other line.
    origin = body.append(std::move(text));
  }
  if (origin != nullptr && !hasHardEnd(origin->text)) origin->text += "\n";
  std::string tearText = "--- " + std::string(options.tearText) + "\n";
  // An existing tear line is rewritten in place; otherwise the tear line goes just before the
  // origin, or at the end of the body when there is no origin.
  if (tear != nullptr && tear != origin) {
    tear->text = std::move(tearText);
  } else if (origin != nullptr) {
    if (origin->prev != nullptr) {
      origin->prev->insert(std::move(tearText));
    } else {
      // The origin is the only line, so the new tear line is linked in by hand as the head.
      LINE* head = new LINE(std::move(tearText));
      head->next = body.release();
      head->next->prev = head;
      body.reset(head);
    }
  } else {
    LINE* last = body.head();
    while (last != nullptr && last->next != nullptr) last = last->next;
    // The last line gets a hard end first, so the tear line starts a line of its own.
    if (last != nullptr && !hasHardEnd(last->text)) last->text += "\n";
    body.append(std::move(tearText));
  }
}

void addOriginAddress(LineList& body, std::string_view origin, const aka& sender) {
  const std::string addr = getaka(sender);
  LINE* last = body.head();
  while (last != nullptr && last->next != nullptr) last = last->next;
  // With no origin as the last line, a new origin with the address is appended.
  if (last == nullptr || !isOriginLine(last->text)) {
    if (last != nullptr && !hasHardEnd(last->text)) last->text += "\n";
    body.append(" * Origin: " + std::string(origin) + " (" + addr + ")\n");
    return;
  }
  const std::string line = withoutLineEnd(last->text);
  const std::size_t open = line.rfind('(');
  const std::size_t close = line.rfind(')');
  // The last parenthesised part is replaced by the address: " * Origin: Home (x)" becomes " *
  // Origin: Home (addr)"; without one, the address is appended.
  if (open != std::string::npos && close != std::string::npos && open < close) {
    last->text = line.substr(0, open) + "(" + addr + ")\n";
  } else {
    last->text = line + " (" + addr + ")\n";
  }
}

bool replaceOriginText(LineList& body, std::string_view origin) {
  // Only the first origin line changes; the address in its last parentheses is kept, and false
  // means no origin line was found.
  for (LINE* l = body.head(); l != nullptr; l = l->next) {
    if (!isOriginLine(l->text)) continue;
    const std::string line = withoutLineEnd(l->text);
    const std::size_t open = line.rfind('(');
    const std::size_t close = line.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close) {
      l->text = " * Origin: " + std::string(origin) + " (" + line.substr(open + 1, close - open - 1) + ")\n";
    } else {
      l->text = " * Origin: " + std::string(origin) + "\n";
    }
    return true;
  }
  return false;
}

// ---- Control lines

std::string flagsWords(std::uint32_t a) {
  static constexpr struct {
    std::uint32_t bit;
    const char* word;
  } kWords[] = {{attr::kHld, "HLD "}, {attr::kAs, "A/S "},  {attr::kDir, "DIR "}, {attr::kZon, "ZON "},
                {attr::kHub, "HUB "}, {attr::kFrq, "FRQ "}, {attr::kImm, "IMM "}, {attr::kXma, "XMA "},
                {attr::kKfs, "KFS "}, {attr::kTfs, "TFS "}, {attr::kLok, "LOK "}, {attr::kCfm, "CFM "}};
  std::string out;
  // Each set bit adds its word and a blank, in the order of the table: HLD and CFM give "HLD CFM
  // ".
  for (const auto& w : kWords)
    if (a & w.bit) out += w.word;
  return out;
}

std::string tzutcLine(std::int32_t hhmm) {
  // A zone of 0 gives no line at all.
  if (hhmm == 0) return {};
  char buf[32];
  // The sign, then four digits with leading zeros: -500 gives "-0500" and 100 gives "0100".
  std::snprintf(buf, sizeof buf, "\x01TZUTC: %s%04d\n", hhmm < 0 ? "-" : "", std::abs(hhmm) % 10000);
  return buf;
}

std::int32_t localTimeZone(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff is in seconds east of UTC; -330 minutes becomes 5 * 100 + 30, so the result is -530.
  const long minutes = tm.tm_gmtoff / 60;
  const long a = std::labs(minutes);
  const std::int32_t hhmm = static_cast<std::int32_t>((a / 60) * 100 + a % 60);
  return minutes < 0 ? -hhmm : hhmm;
}

std::int32_t effectiveTimeZone(std::time_t t) {
  const Config& c = config();
  // The configured zone wins when one is set.
  return c.timeZoneSet ? c.timeZone : localTimeZone(t);
}

LineList buildControlLines(const MsgRecord& rec, const ControlLineOptions& o, std::uint32_t serial) {
  LineList out;
  const bool net = o.areaKind == areakind::kNet;
  // The lines come in a fixed order: AREA with the tag in upper case, then FMPT and TOPT for
  // non-zero points and INTL (net areas only), then MSGID, REPLY, PID, the charset, FLAGS and
  // TZUTC.
  if (o.areaLine) out.append("\x01" "AREA: " + upperAscii(o.areaTag) + "\n");
  if (net && rec.orig.this_aka.point != 0)
    out.append("\x01" "FMPT " + std::to_string(rec.orig.this_aka.point) + "\n");
  if (net && rec.dest.this_aka.point != 0)
    out.append("\x01" "TOPT " + std::to_string(rec.dest.this_aka.point) + "\n");
  if (net)
    out.append("\x01" "INTL " + getpointlessaka(rec.dest.this_aka) + " " + getpointlessaka(rec.orig.this_aka) +
               "\n");
  out.append("\x01" "MSGID: " + getaddress(rec.orig) + " " + MsgIdSerial::text(serial) + "\n");
  std::string_view reply = fieldView(rec.replyId);
  // Only the reply ID's first line, up to a CR or LF, is used.
  if (const std::size_t end = reply.find_first_of("\r\n"); end != std::string_view::npos)
    reply = reply.substr(0, end);
  if (!reply.empty()) out.append("\x01" "REPLY: " + std::string(reply) + "\n");
  out.append("\x01" "PID: " + std::string(kShortPidText) + "\n");
  if (const std::string_view cs = fieldView(rec.charset); !cs.empty())
    out.append(std::string(o.chrs ? "\x01" "CHRS: " : "\x01" "CHARSET: ") + std::string(cs) + "\n");
  if (o.flagsLine) {
    const std::string words = flagsWords(rec.attr);
    if (!words.empty()) out.append("\x01" "FLAGS " + words + "\n");
  }
  if (std::string tz = tzutcLine(o.timeZone); !tz.empty()) out.append(std::move(tz));
  return out;
}
