// The reader's text of UTF-8 mail and of CP866 mail under the 866 display:
// the control line read from the text decides, without any map file.
#include <string>

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "editor/compose/readtext.h"
#include "editor/msgbase/msgbase.h"

namespace {

TEST(ReadTextCharset, Utf8AndCp866MailReadWithoutMaps) {
  struct Case {
    CodePage page;
    const char* chrs;
    std::string body, from;
    std::string wantBody, wantFrom;
  };
  const Case cases[] = {
      {CodePage::k437, "\x01" "CHRS: UTF-8 4\n", "Привет — Grüße\n", "Иван Ёлкин", "Privet -- Gr\x81\xE1" "e\n",
       "Ivan Yolkin"},
      {CodePage::k866, "\x01" "CHRS: UTF-8 4\n", "Привет — Grüße\n", "Иван Ёлкин",
       "\x8F\xE0\xA8\xA2\xA5\xE2 -- Grusse\n", "\x88\xA2\xA0\xAD \xF0\xAB\xAA\xA8\xAD"},
      // The 866 display shows CP866 mail as it stands; 437 would need a map.
      {CodePage::k866, "\x01" "CHRS: CP866 2\n", "\x8F\xE0\xA8\xA2\xA5\xE2\n", "\x88\xA2\xA0\xAD",
       "\x8F\xE0\xA8\xA2\xA5\xE2\n", "\x88\xA2\xA0\xAD"},
  };
  const CharMaps noMaps;
  const std::vector<std::string> noHidden;
  const CodePage old = displayCodePage();
  for (const Case& c : cases) {
    setDisplayCodePage(c.page);
    MsgRecord rec;
    setField(rec.from, c.from);
    rec.bodyLines.append(c.chrs);
    rec.bodyLines.append(c.body);
    ReadTextRules rules;
    rules.kind = areakind::kEcho;
    rules.showOptions = showopt::kKludges;
    rules.hiddenPrefixes = &noHidden;
    rules.maps = &noMaps;
    const ReadText text = processText(rec, rules);
    ASSERT_TRUE(text.text.head() && text.text.head()->next) << c.chrs;
    EXPECT_EQ(text.text.head()->text, c.chrs);
    EXPECT_EQ(text.text.head()->next->text, c.wantBody) << c.chrs;
    EXPECT_EQ(fieldView(rec.from), c.wantFrom) << c.chrs;
  }
  setDisplayCodePage(old);
}

}  // namespace
