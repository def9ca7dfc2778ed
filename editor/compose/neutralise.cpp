/*
 * Rewrites a line copied into a new message so that none of its leading or embedded markers
 * survive in their original form.
 */
#include "editor/compose/neutralise.h"

#include "common/strutil.h"
#include "editor/config/settings.h"

NeutraliseTexts configuredNeutraliseTexts() {
  const Config& c = config();
  return {c.quoteOrigin, c.quoteTear, c.quoteSeenBy};
}

void neutraliseLine(std::string& line, const NeutraliseTexts& texts) {
  if (!line.empty() && line[0] == '\x01') line[0] = '@';
  replaceExact(line, " * Origin:", texts.origin);
  // The exact-match test comes first, so a bare "---" is replaced in full and still gets a line
  // end; only longer tear lines reach the prefix replacement.
  if (line == "---" || line == "---\n") {
    line = std::string(texts.tear) + "\n";
  } else if (line.starts_with("--- ")) {
    line.replace(0, 4, texts.tear);
  }
  replace(line, "SEEN-BY", texts.seenBy);
}
