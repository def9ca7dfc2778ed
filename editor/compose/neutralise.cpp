#include "editor/compose/neutralise.h"

#include "common/strutil.h"
#include "editor/config/settings.h"

NeutraliseTexts configuredNeutraliseTexts() {
  const Config& c = config();
  return {c.quoteOrigin, c.quoteTear, c.quoteSeenBy};
}

namespace {

void replaceAll(std::string& line, std::string_view what, std::string_view by, bool ignoreCase) {
  std::size_t at = 0;
  while (at + what.size() <= line.size()) {
    const std::string_view here = std::string_view(line).substr(at, what.size());
    if (ignoreCase ? iequals(here, what) : here == what) {
      line.replace(at, what.size(), by);
      at += by.size();
    } else {
      ++at;
    }
  }
}

}  // namespace

void neutraliseLine(std::string& line, const NeutraliseTexts& texts) {
  if (!line.empty() && line[0] == '\x01') line[0] = '@';
  replaceAll(line, " * Origin:", texts.origin, false);
  if (line == "---" || line == "---\n") {
    line = std::string(texts.tear) + "\n";
  } else if (line.starts_with("--- ")) {
    line.replace(0, 4, texts.tear);
  }
  replaceAll(line, "SEEN-BY", texts.seenBy, true);
}
