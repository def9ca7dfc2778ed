/*
 * Keeps the chosen code page in a function-local static. The environment is read only on the first
 * displayCodePage call that finds nothing stored, and setDisplayCodePage overrides the result at
 * any time.
 */
#include "common/codepage.h"

#include <cstdlib>

#include "common/strutil.h"

namespace {

std::optional<CodePage>& chosen() {
  static std::optional<CodePage> page;
  return page;
}

}  // namespace

std::optional<CodePage> parseCodePage(std::string_view text) {
  text = trimRight(skipSpaces(text));
  if (istartsWith(text, "CP")) text.remove_prefix(2);
  if (text == "437") return CodePage::k437;
  if (text == "866") return CodePage::k866;
  return std::nullopt;
}

CodePage displayCodePage() {
  std::optional<CodePage>& page = chosen();
  if (!page) {
    const char* env = std::getenv(kCodePageVariable);
    // A missing or unknown value caches 437, so the variable is not read again.
    page = (env ? parseCodePage(env) : std::nullopt).value_or(CodePage::k437);
  }
  return *page;
}

void setDisplayCodePage(CodePage page) { chosen() = page; }
