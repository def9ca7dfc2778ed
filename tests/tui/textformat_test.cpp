// Formatting language texts: printf's results where the text fits its
// arguments, and no harm where it does not.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "editor/tui/textformat.h"

namespace {

TEST(FormatTextTest, MatchesPrintfForWellFormedTexts) {
  char want[256];
  std::snprintf(want, sizeof want, "%s: lastread %lu of %lu, %lu personal", "FIDO.GER", 3ul, 120ul, 0ul);
  EXPECT_EQ(formatText("%s: lastread %lu of %lu, %lu personal", {"FIDO.GER", 3ul, 120ul, 0ul}), want);
  std::snprintf(want, sizeof want, " %-12.12s %5d %08lX %3.1u %c %% %x %o %+d", "A_VERY_LONG_NAME", -42, 0xBEEFul, 7u, 'Q',
                255u, 8u, 5);
  EXPECT_EQ(formatText(" %-12.12s %5d %08lX %3.1u %c %% %x %o %+d", {"A_VERY_LONG_NAME", -42, 0xBEEFul, 7u, 'Q', 255u, 8u, 5}),
            want);
  EXPECT_EQ(formatText("\b%u\b, %-5.5s|", {3u, std::string("desc")}), "\b3\b, desc |");
  EXPECT_EQ(formatText("no directives", {}), "no directives");
}

TEST(FormatTextTest, HostileTextsDoNoHarm) {
  struct Case {
    const char* text;
    std::string want;
  };
  const Case cases[] = {
      {"%s %s %s %s", "one   "},         // more directives than arguments
      {"%n%p%f|", "%n%p%f|"},             // not supported: shown as written
      {"%*d|", "%*d|"},                   // '*' is not read from the arguments
      {"%", "%"},                         // cut directive at the end
      {"%99999999999s|", std::string(kMaxFormatWidth - 3, ' ') + "one|"},
      {"%d", "0"},                        // a text where a number belongs
  };
  for (const Case& c : cases) EXPECT_EQ(formatText(c.text, {"one"}), c.want) << c.text;
  EXPECT_EQ(formatText("%s and %u", {42, "x"}), "42 and 0");  // number as text, text as number
}

}  // namespace
