#include "editor/compose/readtext.h"

#include <algorithm>

#include "common/strutil.h"
#include "editor/compose/quote.h"
#include "editor/config/settings.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/msgbase.h"

namespace {

constexpr char kNewsCharset[] = "LATIN-1 2";

// The line without its line end characters.
std::string_view content(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The value of a "Keyword: value" line: the text after the keyword, leading
// blanks skipped, line end removed.
std::string_view valueAfter(std::string_view line, std::size_t keywordLength) {
  std::string_view v = content(line.substr(keywordLength));
  while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
  return v;
}

// A header field: a name of printable characters without blanks, then ':'.
bool isHeaderField(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(line.begin(), line.begin() + colon,
                     [](char c) { return c > ' ' && c < 0x7F; });
}

// Adds the blank-separated tokens of text to the record's header list.
void addReferences(MsgRecord& rec, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    if (j > i) rec.headerList.emplace_back(text.substr(i, j - i));
    i = j;
  }
}

// The Internet header block of a news or e-mail message. feed() takes the
// lines from the top; it answers whether the line still belongs to the block.
class HeaderBlock {
 public:
  explicit HeaderBlock(MsgRecord& rec) : rec_(rec) {}

  bool feed(std::string_view line) {
    if (done_) return false;
    const std::string_view text = content(line);
    if (text.empty()) return stop();
    if (text.front() == '\x01') {  // control lines may stand among the headers
      inReferences_ = false;
      return true;
    }
    if (isBlank(text.front())) {  // a folded continuation of the field before
      if (!inField_) return stop();
      if (inReferences_) addReferences(rec_, text);
      return true;
    }
    if (!isHeaderField(text)) return stop();
    inField_ = true;
    inReferences_ = false;
    if (istartsWith(text, "From:")) {
      setField(rec_.inetFrom, valueAfter(text, 5));
    } else if (istartsWith(text, "Sender:")) {
      setField(rec_.replyTo2, valueAfter(text, 7));
    } else if (istartsWith(text, "Reply-To:")) {
      setField(rec_.replyAddr, valueAfter(text, 9));
    } else if (istartsWith(text, "Message-Id:")) {
      setField(rec_.inetMsgId, valueAfter(text, 11));
    } else if (istartsWith(text, "References:")) {
      addReferences(rec_, valueAfter(text, 11));
      inReferences_ = true;
    }
    return true;
  }

 private:
  bool stop() {
    done_ = true;
    return false;
  }

  MsgRecord& rec_;
  bool done_ = false;
  bool inField_ = false;
  bool inReferences_ = false;
};

// The label of an "AREA:" text: its first word, at most 49 characters.
std::string areaLabel(std::string_view afterColon) {
  std::string_view v = content(afterColon);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  const std::size_t end = v.find_first_of(" \t");
  v = v.substr(0, std::min(end, kAreaLabelLimit));
  return std::string(v);
}

}  // namespace

bool isHiddenLine(std::string_view line, std::span<const std::string> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
    return !p.empty() && line.starts_with(p);
  });
}

bool isKludgeLine(const LINE& line) {
  return line.kludge != 0 || (!line.text.empty() && line.text.front() == '\x01');
}

ReadText processText(MsgRecord& rec, const ReadTextRules& rules) {
  const std::vector<std::string>& hidden = rules.hiddenPrefixes ? *rules.hiddenPrefixes : config().hiddenPrefixes;
  const CharMaps& maps = rules.maps ? *rules.maps : charMaps();
  const bool internet = rules.kind == areakind::kNews || rules.kind == areakind::kEmail;

  ReadText out;
  out.text = std::move(rec.bodyLines);
  if (internet) setField(rec.charset, kNewsCharset);

  HeaderBlock headers(rec);
  std::string pendingFrom;  // a "\x01From:" value, used when REPLYTO but no RFC-From came
  bool sawFrom = false;
  bool first = true;
  for (LINE* line = out.text.head(); line != nullptr;) {
    LINE* next = line->next;
    const std::string_view t = line->text;
    if (internet) {
      if (headers.feed(t)) line->kludge = 1;
    } else if (istartsWith(t, "\x01RFC-From:")) {
      setField(rec.inetFrom, valueAfter(t, 10));
    } else if (!sawFrom && istartsWith(t, "\x01" "From:")) {
      pendingFrom = std::string(valueAfter(t, 6));
      sawFrom = true;
    }
    if ((first && istartsWith(t, "AREA:")) || istartsWith(t, "\x01" "AREA:")) {
      out.areaLabel = areaLabel(t.substr(t.find(':') + 1));
    }
    first = false;
    parseControlLine(rec, t, rules.format);

    const bool kludge = isKludgeLine(*line);
    if (kludge) line->kludge = 1;
    const bool remove = (kludge && !(rules.showOptions & showopt::kKludges)) ||
                        (!(rules.showOptions & showopt::kHidden) && isHiddenLine(t, hidden)) ||
                        (!(rules.showOptions & showopt::kQuotes) && isQuoteLine(t));
    if (remove) out.text.erase(line);
    line = next;
  }
  if (sawFrom && rec.replyTo2[0] != '\0' && rec.inetFrom[0] == '\0') setField(rec.inetFrom, pendingFrom);

  if (const ReadTranslation t = readTranslation(maps, fieldView(rec.charset))) {
    for (LINE* line = out.text.head(); line != nullptr; line = line->next) {
      if (line->text.empty() || line->text.front() != '\x01') t.text(line->text);
    }
    // The header box shows the names and the subject of this record, the
    // RFC sender among them: they were written in the same character set
    // as the text.
    t.names(rec);
  }
  return out;
}

ReadText processText(MsgRecord& rec, const AreaRecord& area, std::uint8_t showOptions) {
  ReadTextRules rules;
  rules.kind = area.kind();
  rules.format = area.format();
  rules.showOptions = showOptions;
  return processText(rec, rules);
}
