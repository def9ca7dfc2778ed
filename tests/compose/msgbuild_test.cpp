// Building a message: quoting, recipients, post-processing, origin lines
// and control lines.
#include "editor/compose/msgbuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/compose/compose.h"
#include "editor/compose/composeheader.h"
#include "editor/msgbase/msgbase.h"
#include "editor/msgbase/msgmisc.h"

namespace {

const NeutraliseTexts kTexts{" + Origin:", "-+- ", "SEEN+BY"};

LineList linesOf(const std::vector<std::string>& texts) {
  LineList out;
  for (const std::string& t : texts) out.append(t);
  return out;
}

std::vector<std::string> textsOf(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

address addr(const char* text) {
  address a{};
  setparsedaddress(a, text, aka{2, 5020, 1, 0});
  return a;
}

TEST(QuotePrefix, InitialsOfOneToThreeWords) {
  struct Case {
    const char* tmpl;
    const char* name;
    const char* want;
  } cases[] = {
      {" FL> ", "Max Bauer", " MB> "},
      {" FL> ", "Max", " M> "},                  // L needs two words
      {" FML> ", "Max Otto Bauer", " MOB> "},
      {" FML> ", "Max Bauer", " MB> "},          // M needs three words
      {" FML> ", "Max Otto Karl Bauer", " MOK> "},  // only the first three count
      {" FL> ", "  Max   Bauer ", " MB> "},
      {"FL>", "", ">"},
  };
  for (const Case& c : cases) EXPECT_EQ(quotePrefixFor(c.tmpl, c.name), c.want) << c.tmpl << "|" << c.name;
}

TEST(QuoteText, ParagraphsQuotesAndNeutralising) {
  struct Case {
    std::vector<std::string> source;
    std::int32_t width;
    std::vector<std::string> want;
  } cases[] = {
      // A paragraph of soft-ended pieces is one text, re-flowed at the width
      // less the prefix; an empty line stays empty.
      {{"one two ", "three four five six seven\n", "\n", "end\n"},
       20,
       {" MB> one two three\n", " MB> four five six\n", " MB> seven\n", "\n", " MB> end\n"}},
      // Nested quotes get one more '>' and lose one leading blank.
      {{" XY> old text\n", "XY>> older\n"}, 40, {"XY>> old text\n", "XY>>> older\n"}},
      // Origin, tear, SEEN-BY and control bytes are neutralised.
      {{"---\n", "--- Tosser 1.0\n", " * Origin: Somewhere (2:1/1)\n", "SEEN-BY: 1/2\n", "\x01PATH: 1/1\n"},
       78,
       {" MB> -+- \n", " MB> -+- Tosser 1.0\n", " MB>  + Origin: Somewhere (2:1/1)\n", " MB> SEEN+BY: 1/2\n",
        " MB> @PATH: 1/1\n"}},
      // A quote line too long for the width joins the next line of the
      // same quote; one of another quote stays apart.
      {{" XY> aaaa bbbb cccc dddd eeee\n", " XY> ffff\n", " ZZ> gggg\n"},
       24,
       {"XY>> aaaa bbbb cccc\n", "XY>> dddd eeee ffff\n", "ZZ>> gggg\n"}},
  };
  for (const Case& c : cases) {
    LineList src = linesOf(c.source);
    const LineList q = quoteText(src.head(), " MB> ", c.width, kTexts);
    EXPECT_EQ(textsOf(q), c.want);
  }
}

TEST(AkaMatch, FirstMatchingRuleWins) {
  const std::vector<AkaRule> rules{{"2:5020/*", addr("2:5020/49.1")}, {"2:*", addr("2:240/1")}};
  EXPECT_EQ(getaddress(*akaMatch(addr("2:5020/100"), rules)), "2:5020/49.1");
  EXPECT_EQ(getaddress(*akaMatch(addr("2:241/3"), rules)), "2:240/1");
  EXPECT_FALSE(akaMatch(addr("1:1/1"), rules).has_value());
}

TEST(ComposeRecipient, ModesAndReplyAddresses) {
  MsgRecord src;
  setField(src.from, "Anna Sender");
  setField(src.to, "Bert Receiver");
  src.orig = addr("2:5020/7.3");
  src.dest = addr("2:5020/8");
  RecipientRules net{true, true, false, "UUCP", "2:5020/49", "All"};
  RecipientRules echo{false, false, false, "UUCP", "2:5020/49", "All"};

  auto r = composeRecipient(composemode::kNew, nullptr, echo);
  EXPECT_EQ(r.name, "All");
  r = composeRecipient(composemode::kQuoted, &src, net);
  EXPECT_EQ(r.name, "Anna Sender");
  EXPECT_EQ(r.address, "2:5020/7.3");
  r = composeRecipient(composemode::kReply, &src, echo);
  EXPECT_EQ(r.address, "");
  r = composeRecipient(composemode::kComment, &src, net);
  EXPECT_EQ(r.name, "Bert Receiver");
  EXPECT_EQ(r.address, "2:5020/8");
  RecipientRules netFromEcho = net;
  netFromEcho.sourceNetArea = false;
  EXPECT_EQ(composeRecipient(composemode::kComment, &src, netFromEcho).address, "");

  // A gated message: REPLYTO gives name and address, REPLYADDR the
  // Internet recipient; the gateway bit sends it to the gateway instead.
  setField(src.replyAddr, "anna@example.org");
  setField(src.replyTo2, "2:5020/49 UUCP");
  r = composeRecipient(composemode::kReply, &src, net);
  EXPECT_EQ(r.name, "UUCP");
  EXPECT_EQ(r.address, "2:5020/49");
  EXPECT_EQ(r.internet, "anna@example.org");
  setField(src.replyTo2, "2:5020/49");  // no name: the sender stays
  r = composeRecipient(composemode::kReply, &src, net);
  EXPECT_EQ(r.name, "Anna Sender");
  EXPECT_EQ(r.address, "2:5020/7.3");
  RecipientRules gate = net;
  gate.gatewayReplies = true;
  gate.gatewayName = "Gate";
  gate.gatewayAddress = "2:5020/50";
  r = composeRecipient(composemode::kQuoted, &src, gate);
  EXPECT_EQ(r.name, "Gate");
  EXPECT_EQ(r.address, "2:5020/50");
  EXPECT_EQ(r.internet, "anna@example.org");
}

TEST(PostProcess, TearAndOriginOverAreaKinds) {
  struct Case {
    int kind;
    std::vector<std::string> body;
    std::vector<std::string> want;
  } cases[] = {
      // Trailing blanks go; control lines of the record go, others stay;
      // a tear line is added at the end.
      {areakind::kNet,
       {"\x01MSGID: 1:1/1 12345678\n", "\x01" "FOO bar\n", "Hello  \n", "\x01" "CHRS: LATIN-1 2\n"},
       {"\x01" "FOO bar\n", "Hello\n", "--- Korvane/386 1.51.1+\n"}},
      // The user's tear line is replaced; the origin moves to the end.
      {areakind::kEcho,
       {"Text\n", " * Origin: My own place\n", "--- hand made\n", "after\n"},
       {"Text\n", "--- Korvane/386 1.51.1+\n", "after\n", " * Origin: My own place\n"}},
      // No tear line: in front of the origin.
      {areakind::kEcho, {"Text\n", " * Origin: Here (2:1/1)\n"},
       {"Text\n", "--- Korvane/386 1.51.1+\n", " * Origin: Here (2:1/1)\n"}},
      // Outside echomail an origin line is ordinary text.
      {areakind::kLocal, {" * Origin: Here\n", "Text\n"}, {" * Origin: Here\n", "Text\n", "--- Korvane/386 1.51.1+\n"}},
      // A last line without a line end gets one before the tear line.
      {areakind::kLocal, {"Text"}, {"Text\n", "--- Korvane/386 1.51.1+\n"}},
      // News: the Internet header at the top goes with its empty line.
      {areakind::kNews, {"From: a@b\n", "Subject: x\n", "\n", "Body\n"}, {"Body\n", "--- Korvane/386 1.51.1+\n"}},
      // ...but not when a line of text stands among it.
      {areakind::kEmail, {"From: a@b\n", "Hi\n", "\n", "Body\n"},
       {"Hi\n", "\n", "Body\n", "--- Korvane/386 1.51.1+\n"}},
  };
  for (const Case& c : cases) {
    LineList body = linesOf(c.body);
    postProcessBody(body, {c.kind, "Korvane/386 1.51.1+"});
    EXPECT_EQ(textsOf(body), c.want) << "kind " << c.kind;
  }
}

TEST(OriginAddress, ThreeCasesAndReplacingTheText) {
  const aka me{2, 5020, 49, 1};
  struct Case {
    std::vector<std::string> body;
    std::string last;
  } cases[] = {
      {{"Text\n", "--- X\n"}, " * Origin: Area origin (2:5020/49.1)\n"},
      {{" * Origin: Mine (1:1/1)\n"}, " * Origin: Mine (2:5020/49.1)\n"},
      {{" * Origin: Mine (really) here\n"}, " * Origin: Mine (2:5020/49.1)\n"},
      {{" * Origin: Sad ):-(\n"}, " * Origin: Sad ):-( (2:5020/49.1)\n"},
      {{" * Origin: Mine\n"}, " * Origin: Mine (2:5020/49.1)\n"},
  };
  for (const Case& c : cases) {
    LineList body = linesOf(c.body);
    addOriginAddress(body, "Area origin", me);
    EXPECT_EQ(textsOf(body).back(), c.last);
  }
  LineList withAddr = linesOf({"x\n", " * Origin: Old (2:1/2)\n"});
  EXPECT_TRUE(replaceOriginText(withAddr, "New"));
  EXPECT_EQ(textsOf(withAddr).back(), " * Origin: New (2:1/2)\n");
  LineList bare = linesOf({" * Origin: Old\n"});
  EXPECT_TRUE(replaceOriginText(bare, "New"));
  EXPECT_EQ(textsOf(bare).back(), " * Origin: New\n");
  LineList none = linesOf({"x\n"});
  EXPECT_FALSE(replaceOriginText(none, "New"));
}

TEST(ControlLines, OrderAndFormsOverSettings) {
  MsgRecord rec;
  rec.orig = addr("2:5020/49.1");
  rec.dest = addr("2:5020/100.7");
  setField(rec.replyId, "2:5020/100.7 abcdef01\r\nmore");
  setField(rec.charset, "LATIN-1 2");
  rec.attr = attr::kPvt | attr::kCfm | attr::kHld | attr::kFrq | attr::kDir;

  ControlLineOptions net{areakind::kNet, "NETMAIL", false, true, true, -100};
  EXPECT_EQ(textsOf(buildControlLines(rec, net, 0x1234)),
            (std::vector<std::string>{"\x01" "FMPT 1\n", "\x01" "TOPT 7\n", "\x01" "INTL 2:5020/100 2:5020/49\n",
                                      "\x01" "MSGID: 2:5020/49.1 00001234\n",
                                      "\x01" "REPLY: 2:5020/100.7 abcdef01\n", "\x01" "PID: KRV386 1.51\n",
                                      "\x01" "CHRS: LATIN-1 2\n", "\x01" "FLAGS HLD DIR FRQ CFM \n",
                                      "\x01" "TZUTC: -0100\n"}));

  MsgRecord echoRec;
  echoRec.orig = addr("2:5020/49@fidonet");
  echoRec.attr = attr::kPvt;
  ControlLineOptions echo{areakind::kEcho, "my.echo", true, false, true, 0};
  EXPECT_EQ(textsOf(buildControlLines(echoRec, echo, 0xFFFFFFFF)),
            (std::vector<std::string>{"\x01" "AREA: MY.ECHO\n", "\x01" "MSGID: 2:5020/49@fidonet ffffffff\n",
                                      "\x01" "PID: KRV386 1.51\n"}));
  setField(echoRec.charset, "IBMPC 2");
  echo.timeZone = 130;
  const auto lines = textsOf(buildControlLines(echoRec, echo, 1));
  EXPECT_EQ(lines[3], "\x01" "CHARSET: IBMPC 2\n");
  EXPECT_EQ(lines[4], "\x01" "TZUTC: 0130\n");
}

TEST(ControlLines, FlagsWordsInTheirOrder) {
  EXPECT_EQ(flagsWords(0xFFFFFFFF), "HLD A/S DIR ZON HUB FRQ IMM XMA KFS TFS LOK CFM ");
  EXPECT_EQ(flagsWords(attr::kPvt | attr::kCra | attr::kLoc), "");
}

TEST(TimeZone, SystemOffsetUnlessConfigured) {
  // A fixed zone with daylight saving: -05:00 in winter, -04:00 in summer.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  EXPECT_EQ(localTimeZone(1704067200), -500);  // 2024-01-01
  EXPECT_EQ(localTimeZone(1719792000), -400);  // 2024-07-01
  setenv("TZ", "IST-5:30", 1);
  tzset();
  EXPECT_EQ(localTimeZone(1704067200), 530);
  EXPECT_EQ(tzutcLine(530), "\x01TZUTC: 0530\n");
  EXPECT_EQ(tzutcLine(0), "");

  resetConfig();
  EXPECT_EQ(effectiveTimeZone(1704067200), 530);
  config().timeZoneSet = true;
  config().timeZone = 0;
  EXPECT_EQ(effectiveTimeZone(1704067200), 0);
  resetConfig();
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(MsgIdSerial, ConsecutiveSerialsInOneRun) {
  MsgRecord rec;
  rec.orig = addr("2:5020/49");
  ControlLineOptions o;
  o.areaKind = areakind::kLocal;
  MsgIdSerial serial(1000);
  const std::string a = textsOf(buildControlLines(rec, o, serial.next()))[0];
  const std::string b = textsOf(buildControlLines(rec, o, serial.next()))[0];
  EXPECT_EQ(a, "\x01MSGID: 2:5020/49 00007d01\n");
  EXPECT_EQ(b, "\x01MSGID: 2:5020/49 00007d02\n");
}

}  // namespace

namespace {

// The header a compose starts with, over modes and settings.
TEST(PrepareComposeHeader, SenderSubjectRecipientAndBoxes) {
  resetConfig();
  config().identities.push_back({"Max Bauer", {}});
  config().akaRules.push_back({"1:*", addr("1:100/5")});
  AreaSettings s;
  AreaRecord area;
  area.tag = "NET";
  area.type = static_cast<std::uint8_t>(areakind::kNet << 4 | baseformat::kFido);
  area.addr = addr("2:5020/49");
  area.attributes = attr::kPvt | attr::kLoc;
  area.settings = &s;
  MsgRecord src;
  setField(src.from, "Anna Sender");
  setField(src.to, "Bert Receiver");
  setField(src.subject, "Re: Topic");
  src.orig = addr("1:200/3");
  src.dest = addr("2:5020/8");
  src.number = 77;

  struct Case {
    std::uint32_t mode;
    std::uint8_t displayOptions;
    const char* subject;
    const char* fromAddress;
    const char* toName;
  } cases[] = {
      {composemode::kQuoted, 0x00, "Topic", "1:100/5", "Anna Sender"},      // aka rule for the sender
      {composemode::kReply, 0x20, "Re^2: Topic", "1:100/5", "Anna Sender"}, // counted Re
      {composemode::kComment, 0x00, "Topic", "2:5020/49", "Bert Receiver"}, // no rule for the recipient
      {composemode::kNew, 0x00, "", "2:5020/49", "All"},
  };
  for (const Case& c : cases) {
    s.displayOptions = c.displayOptions;
    ComposeHeader h;
    ComposeRequest req{c.mode, c.mode == composemode::kNew ? nullptr : &src, nullptr, {}};
    const std::uint32_t mode = prepareComposeHeader(h, area, req, nullptr);
    EXPECT_EQ(mode, c.mode | composemode::kNet);
    EXPECT_STREQ(h.subject, c.subject) << c.mode;
    EXPECT_STREQ(h.fromName, "Max Bauer");
    EXPECT_STREQ(h.fromAddress, c.fromAddress) << c.mode;
    EXPECT_STREQ(h.toName, c.toName) << c.mode;
    EXPECT_EQ(h.replyNumber, c.mode == composemode::kNew ? 0u : 77u);
    // Each box is the attribute its label names (Private first, Local ninth).
    EXPECT_EQ(h.attributes[0], 1);  // PVT
    EXPECT_EQ(h.attributes[8], 1);  // LOC
    EXPECT_EQ(std::count(std::begin(h.attributes), std::end(h.attributes), 1), 2);
    EXPECT_EQ(boxesToAttributes(h), attr::kPvt | attr::kLoc);
  }
  // An identity with an address of its own wins over the aka rules.
  s.hasIdentity = true;
  s.identity = {"Group Name", addr("2:5020/50")};
  ComposeHeader h;
  prepareComposeHeader(h, area, {composemode::kQuoted, &src, nullptr, {}}, nullptr);
  EXPECT_STREQ(h.fromName, "Group Name");
  EXPECT_STREQ(h.fromAddress, "2:5020/50");
  resetConfig();
}

}  // namespace
