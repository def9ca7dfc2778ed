// The template step: template text, mode and header values in, body lines
// and cursor line out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/compose/template/areatemplate.h"
#include "editor/compose/template/template.h"
#include "editor/config/arealist.h"
#include "editor/config/settings.h"

namespace fs = std::filesystem;
using namespace composemode;

namespace {

// Every field gets its own text, so each token's output in a body line shows which field it read.
ComposeHeader sampleHeader() {
  ComposeHeader h;
  setField(h.fromName, "Fred Writer");
  setField(h.fromAddress, "2:240/5");
  setField(h.toName, "Tom Reader");
  setField(h.subject, "Re: cats");
  setField(h.date, "16 Dec 26");
  setField(h.time, "21:54:10");
  setField(h.areaDescription, "Cat talk");
  setField(h.areaTag, "CATS");
  setField(h.srcFromName, "Olga Origin");
  setField(h.srcFromAddress, "2:240/7");
  setField(h.srcToName, "Dora Dest");
  setField(h.srcToAddress, "2:240/9");
  setField(h.srcSubject, "cats");
  setField(h.srcDate, "01 Dec 26");
  setField(h.srcTime, "10:00:00");
  setField(h.srcAreaDescription, "Old cat talk");
  setField(h.srcAreaTag, "OLDCATS");
  setField(h.origin, "The cat box");
  setField(h.tagline, "... Meow");
  setField(h.tearLine, "Korvane/386 1.51.1+");
  return h;
}

LineList linesOf(std::vector<std::string> texts) {
  LineList l;
  // Each text gets its newline, as body lines keep theirs. The expected bodies below therefore end
  // every line with "\n".
  for (auto& t : texts) l.append(t + "\n");
  return l;
}

std::vector<std::string> texts(const LineList& l) {
  std::vector<std::string> out;
  for (const LINE& line : l) out.push_back(line.text);
  return out;
}

struct Outcome {
  std::vector<std::string> body;
  std::int32_t cursor = 0;
};

// Runs expandTemplate once and returns the body texts and the cursor line. The width defaults to
// 78 and the environment to its defaults.
Outcome run(std::vector<std::string> tpl, std::uint32_t mode, const ComposeHeader& h,
        std::vector<std::string> quoted = {}, std::vector<std::string> forwarded = {}, std::int32_t width = 78,
        const TemplateEnv& env = {}) {
  TemplateInput in;
  in.mode = mode;
  in.header = &h;
  in.editorWidth = width;
  in.quoted = linesOf(std::move(quoted));
  in.forwarded = linesOf(std::move(forwarded));
  // The span views tpl, which lives until the call returns.
  TemplateResult r = expandTemplate(std::span<const std::string>(tpl), std::move(in), env);
  return {texts(r.body), r.cursorLine};
}

class TempDir {
 public:
  // mkdtemp replaces the XXXXXX in place and creates the directory. The destructor removes it
  // along with every file written into it.
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tpl.XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
  // Writes byte for byte, so line ends such as \r\n reach the reader as written. Returns the full
  // path.
  fs::path write(const std::string& name, const std::string& content) const {
    std::ofstream(path / name, std::ios::binary) << content;
    return path / name;
  }
  fs::path path;
};

}  // namespace

// The reply without quote in echomail, line for line as the built-in
// template gives it.
TEST(Template, BuiltInReplyInEchomail) {
  const ComposeHeader h = sampleHeader();
  TemplateInput in;
  in.mode = kReply | kEcho;
  in.header = &h;
  // No width or environment is set here, so the defaults apply.
  const TemplateResult r = expandTemplate(builtInTemplate(), std::move(in));
  const std::vector<std::string> want = {
      "Reply auf eine Mail vom 01 Dec 26 10:00:00, von Olga Origin an Dora Dest.\n",
      "\n",
      "Hallo Tom.\n",
      "\n",
      "\n",  // the cursor line
      "\n",
      "Servus, Fred\n",
      "\n",
      "... Meow\n",
      "--- Korvane/386 1.51.1+\n",
      " * Origin: The cat box (2:240/5)\n",
  };
  EXPECT_EQ(texts(r.body), want);
  // The cursor line is a zero-based index into the body, so 4 is the empty line two below the
  // greeting.
  EXPECT_EQ(r.cursorLine, 4);

  // Without a tagline its line is left out.
  ComposeHeader noTag = h;
  // An empty tagline drops its whole line. Everything after it moves up by one, and the tear line
  // becomes index 8.
  setField(noTag.tagline, "");
  TemplateInput in2;
  in2.mode = kReply | kEcho;
  in2.header = &noTag;
  const std::vector<std::string> got = texts(expandTemplate(builtInTemplate(), std::move(in2)).body);
  ASSERT_EQ(got.size(), want.size() - 1);
  EXPECT_EQ(got[8], "--- Korvane/386 1.51.1+\n");
}

TEST(Template, BuiltInHas31LinesWithTheUmlautByte) {
  const auto lines = builtInTemplate();
  // The built-in lines keep their section prefixes, and the non-ASCII byte is part of the text.
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[2], "@changed* Ge\x84ndert von @cname (@caddr), @cdate @ctime.");
  EXPECT_EQ(lines[30], "@echo * Origin: @origin (@caddr)");
}

// Every message kind in every area kind: the kind's own opening line, the
// quote or forwarded text where the kind has it, tear line in netmail,
// echomail and local areas, origin only in echomail.
TEST(Template, BuiltInForEveryKindAndArea) {
  struct Kind {
    std::uint32_t bit;
    std::string first;  // the first body line
    bool quote, message;
  };
  // The opening line of each kind, as the built-in template fills it from sampleHeader.
  const Kind kinds[] = {
      {kChanged, "* Ge\x84ndert von Fred Writer (2:240/5), 16 Dec 26 21:54:10.\n", false, false},
      {kForward, "Hallo Tom.\n", false, true},
      {kMoved, "* Reply auf eine Mail in OLDCATS (Old cat talk)\n", false, false},
      {kComment, "01 Dec 26 10:00:00, Olga Origin schrieb an Dora Dest:\n", true, false},
      {kReply, "Reply auf eine Mail vom 01 Dec 26 10:00:00, von Olga Origin an Dora Dest.\n", false, false},
      {kQuoted, "01 Dec 26 10:00:00, Olga Origin schrieb an Dora Dest:\n", true, false},
      {kNew, "Hallo Tom.\n", false, false},
  };
  const std::uint32_t areas[] = {kEcho, kNet, kLocal, kNews, kEmail};
  const ComposeHeader h = sampleHeader();
  for (const Kind& k : kinds) {
    for (std::uint32_t area : areas) {
      // Each kind bit is combined with one area bit, giving 35 modes. Quoted and forwarded text
      // are both offered, so only the mode decides whether they appear.
      const Outcome r = run(std::vector<std::string>(builtInTemplate().begin(), builtInTemplate().end()), k.bit | area, h,
                        {" OO> quoted"}, {"forwarded"});
      SCOPED_TRACE(testing::Message() << "mode " << std::hex << (k.bit | area));
      ASSERT_FALSE(r.body.empty());
      EXPECT_EQ(r.body.front(), k.first);
      const auto has = [&](const std::string& l) { return std::find(r.body.begin(), r.body.end(), l) != r.body.end(); };
      EXPECT_EQ(has(" OO> quoted\n"), k.quote);
      EXPECT_EQ(has("forwarded\n"), k.message);
      // The tear line appears in echomail, netmail and local areas, and the origin line only in
      // echomail.
      EXPECT_EQ(has("--- Korvane/386 1.51.1+\n"), area == kEcho || area == kNet || area == kLocal);
      EXPECT_EQ(has(" * Origin: The cat box (2:240/5)\n"), area == kEcho);
      // In every mode the cursor sits on an empty line, which follows another empty line, which
      // follows the greeting.
      EXPECT_EQ(r.body[static_cast<std::size_t>(r.cursor)], "\n");
      EXPECT_EQ(r.body[static_cast<std::size_t>(r.cursor) - 1], "\n");
      EXPECT_EQ(r.body[static_cast<std::size_t>(r.cursor) - 2], "Hallo Tom.\n");
    }
  }
}

// Each section prefix against each mode bit: the line is used only with
// its own bit, and the prefix goes in any case.
TEST(Template, EachPrefixAgainstEachModeBit) {
  const struct {
    const char* prefix;
    std::uint32_t bit;
  } prefixes[] = {{"@net", kNet},         {"@echo", kEcho},       {"@local", kLocal},   {"@news", kNews},
                  {"@email", kEmail},     {"@changed", kChanged}, {"@forward", kForward}, {"@moved", kMoved},
                  {"@comment", kComment}, {"@reply", kReply},     {"@quoted", kQuoted},  {"@new", kNew}};
  const ComposeHeader h = sampleHeader();
  for (const auto& p : prefixes) {
    // Twelve single bits are tried against twelve prefixes. Each mode has one bit, so a line
    // survives only where that bit is its prefix's bit.
    for (int b = 0; b < 12; ++b) {
      const std::uint32_t mode = 1u << b;
      std::string upper = p.prefix;
      // The upper-case spelling is checked too, since prefixes match in any case.
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& prefix : {std::string(p.prefix), upper}) {
        const Outcome r = run({prefix + "Text"}, mode, h);
        if (mode == p.bit)
          EXPECT_EQ(r.body, std::vector<std::string>{"Text\n"}) << prefix << " mode " << mode;
        else
          EXPECT_TRUE(r.body.empty()) << prefix << " mode " << mode;
      }
    }
  }
}

// Directives and tokens as table cases: template lines, mode, and the body.
TEST(Template, DirectivesAndTokens) {
  struct Case {
    const char* name;
    std::vector<std::string> tpl;
    std::uint32_t mode;
    std::vector<std::string> body;
    std::int32_t cursor;
  };
  // "@@" gives a literal at sign, and several prefixes on one line must all match the mode.
  // @position leaves its line in place but sets the cursor to it. In the capped case, 11
  // characters of text and 244 '=' make 255. A right-aligned field narrower than its value keeps
  // the value's start, as "Fre" shows.
  const std::vector<Case> cases = {
      {"two at signs before a token", {"@@cname and @cname"}, kNew, {"@cname and Fred\n"}, 0},
      {"right-aligned field of width 10 with dots", {"[@just(@cname, right, 10, '.')]"}, kNew, {"[......Fred]\n"}, 0},
      {"netmail and new prefixes together",
       {"@net@newN", "@echo@newE", "@net@replyR"}, kNet | kNew, {"N\n"}, 0},
      {"comments and @end", {";comment", "a", "@END", "b"}, kNew, {"a\n"}, 0},
      {"@position absent: first line", {"a", "b"}, kNew, {"a\n", "b\n"}, 0},
      {"@position marks its line and goes", {"a", "b@POSITION!", "c"}, kNew, {"a\n", "b!\n", "c\n"}, 1},
      {"one-word names give empty last names", {"[@clname][@tlname][@olname][@dlname]"}, kNew, {"[][][][]\n"}, 0},
      {"an @ word that is no token stays", {"mail me @ home, @nonsense"}, kNew, {"mail me @ home, @nonsense\n"}, 0},
      {"tokens in any case, first prefix match", {"@CNAMEx @cfnamey @Subject"}, kNew,
       {"Fredx Fredy Re: cats\n"}, 0},
      {"@tagline line left out without a tagline", {"@tagline", "x @TAGLINE y", "z"}, kNew, {"z\n"}, 0},
      {"fixed tokens", {"@pid|@version|@os2slash|@longpid"}, kNew, {"KRV386 1.51|1.51.1||\n"}, 0},
      {"@just with a part missing stops the @just handling",
       {"@just(@cname, left, 6) @just(@cname, left, 3, '*')"}, kNew,
       {"@just(Fred, left, 6) @just(Fred, left, 3, '*')\n"}, 0},
      {"@just left, cut to the width, and the width capped",
       {"@just(@cfname,left,6,'-')|@just(@cname,right,3,'x')|@just(@pid,left,9999,'=')"}, kNew,
       {"Fred--|Fre|KRV386 1.51" + std::string(255 - 11, '=') + "\n"}, 0},
  };
  // One-word names make every last-name token empty, and the empty tagline and tear line remove
  // lines that use them.
  ComposeHeader h = sampleHeader();
  setField(h.fromName, "Fred");
  setField(h.toName, "Tom");
  setField(h.srcFromName, "Olga");
  setField(h.srcToName, "Dora");
  setField(h.tagline, "");
  setField(h.tearLine, "");
  for (const Case& c : cases) {
    // The width-capped field needs a wide editor so that it stays on one line.
    const Outcome r = run(c.tpl, c.mode, h, {}, {}, 600);
    EXPECT_EQ(r.body, c.body) << c.name;
    EXPECT_EQ(r.cursor, c.cursor) << c.name;
  }
}

TEST(Template, QuoteAndMessageInsertedOnceOrDropped) {
  const ComposeHeader h = sampleHeader();
  // Used: inserted once, the rest of the line dropped, text before it kept.
  Outcome r = run({"intro @quote rest", "@quote", "@position@message", "end"}, kQuoted | kForward, h,
              {" OO> one", " OO> two"}, {"fwd"});
  // The first @quote drops "rest" and leaves "intro " as its own line, and the second @quote adds
  // nothing. @message puts the forwarded line where @position set the cursor, index 3.
  EXPECT_EQ(r.body, (std::vector<std::string>{"intro \n", " OO> one\n", " OO> two\n", "fwd\n", "end\n"}));
  EXPECT_EQ(r.cursor, 3);
  // Unused: dropped.
  r = run({"no quote here"}, kQuoted | kEcho, h, {" OO> one"}, {"fwd"});
  EXPECT_EQ(r.body, std::vector<std::string>{"no quote here\n"});
}

TEST(Template, LinesAreReflowedAtTheEditorWidthWithTheirQuoteFlag) {
  const ComposeHeader h = sampleHeader();
  TemplateInput in;
  in.mode = kNew;
  in.header = &h;
  // At width 32 the twelve words cannot stay on one line.
  in.editorWidth = 32;
  const std::string words = "one two three four five six seven eight nine ten eleven twelve";
  const std::vector<std::string> tpl = {words, " FW> quoted line", "@position"};
  const TemplateResult r = expandTemplate(std::span<const std::string>(tpl), std::move(in));
  std::vector<std::string> got;
  std::vector<int> quote;
  for (const LINE& l : r.body) {
    got.push_back(l.text);
    quote.push_back(l.quote);
    EXPECT_LT(l.text.size(), 33u) << l.text;
  }
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got.back(), "\n");
  // The @position line becomes the last, empty line, and its index follows the lines added by the
  // re-flow.
  EXPECT_EQ(r.cursorLine, static_cast<std::int32_t>(got.size()) - 1) << "the cursor follows the re-flowed lines";
  // The line starting with " FW> " is flagged as a quote, while the plain text is not.
  EXPECT_EQ(quote[got.size() - 2], 1);
  EXPECT_EQ(quote[0], 0);
  std::string joined;
  // Joining every line before the quote and the cursor line gives back the words with a single
  // newline. Wrapped lines therefore carry no newline of their own and lose no space.
  for (std::size_t i = 0; i + 2 < got.size(); ++i) joined += got[i];
  EXPECT_EQ(joined, words + "\n");
}

// A width below the configuration's minimum (from a caller, or a fuzzer)
// must still end: a quote line's prefix has to fit into its lines.
TEST(Template, NarrowWidthIsRaisedToTheMinimum) {
  const ComposeHeader h = sampleHeader();
  // The 65-character quote line must still split once the width of 2 is raised, and no line may
  // pass 33 characters.
  const Outcome r = run({"\x14>\x0c", " MB> " + std::string(60, 'q')}, kNew, h, {}, {}, 2);
  ASSERT_GE(r.body.size(), 3u);
  for (const std::string& l : r.body) EXPECT_LE(l.size(), 33u) << l;
}

TEST(Template, IncludeAndRandomFiles) {
  TempDir dir;
  dir.write("inc.txt", "first @cname\r\nsecond\n");
  dir.write("empty.txt", "");
  dir.write("one.txt", "Hello @tfname   \n");
  TemplateEnv env;
  // Names are resolved inside the temporary directory. The lambda keeps a reference to dir, which
  // outlives every run below.
  env.preparePath = [&](std::string_view name) { return (dir.path / std::string(name)).string(); };
  // The generator always gives 1, so @random picks the same line each time.
  env.random = [] { return 1u; };
  // @include copies lines without expanding tokens and turns \r\n into \n. A @random line is
  // expanded and loses the trailing spaces of "Hello @tfname   ".
  const ComposeHeader h = sampleHeader();
  // @include: lines as they are; a missing file adds nothing.
  EXPECT_EQ(run({"@include   inc.txt", "@INCLUDE missing.txt", "x"}, kNew, h, {}, {}, 78, env).body,
            (std::vector<std::string>{"first @cname\n", "second\n", "x\n"}));
  // @random: a line of the file, then processed like any line; an empty file
  // gives an empty line; a missing file repeats the last pick.
  EXPECT_EQ(run({"@random one.txt", "@random empty.txt", "@random one.txt", "@random gone.txt"}, kNew, h, {}, {}, 78,
                env)
                .body,
            (std::vector<std::string>{"Hello Tom\n", "\n", "Hello Tom\n", "Hello Tom\n"}));
}

// A template file is read again from its first line on every compose; a
// missing one gives the built-in template every time.
TEST(Template, AreaTemplateFileAndBuiltInOnEveryCompose) {
  TempDir dir;
  resetConfig();
  // The relative template name is looked up in this data directory.
  config().dataDir = dir.path.string();
  // @end stops the template, so "never" is not in the body.
  dir.write("mine.tpl", "@newNew @tname\n@end\nnever\n");
  AreaSettings settings;
  AreaRecord area;
  area.settings = &settings;
  const ComposeHeader h = sampleHeader();
  // Runs twice: the file is read afresh each time, and the missing one gives the built-in body
  // each time.
  for (int i = 0; i < 2; ++i) {
    // Set again on every round, because the second half of the loop switches it to a missing name.
    settings.templateFile = "mine.tpl";
    TemplateInput in;
    in.mode = kNew | kEcho;
    in.header = &h;
    EXPECT_EQ(texts(runAreaTemplate(area, std::move(in)).body), std::vector<std::string>{"New Tom Reader\n"});
    settings.templateFile = "absent.tpl";
    TemplateInput in2;
    in2.mode = kNew | kEcho;
    in2.header = &h;
    const std::vector<std::string> body = texts(runAreaTemplate(area, std::move(in2)).body);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.front(), "Hallo Tom.\n");
  }
  // Puts the global configuration back, so later tests do not see the temporary data directory.
  resetConfig();
}

// Values that come from messages are never read as template text.
TEST(Template, ValuesAreNeverScannedAgain) {
  ComposeHeader h = sampleHeader();
  setField(h.subject, "@quote @cname @@x @position");
  setField(h.srcFromName, "@message");
  // @position@quote marks index 2 and puts the quote there. The forwarded text never appears,
  // since @message occurs only inside a value.
  const Outcome r = run({"@subject", "@just(@oname, left, 12, '_')", "@position@quote"}, kQuoted | kForward, h,
                    {" OO> q"}, {"fwd"});
  // The subject comes out verbatim, and the name value "@message" is padded by @just to 12 like
  // any other text.
  EXPECT_EQ(r.body, (std::vector<std::string>{"@quote @cname @@x @position\n", "@message____\n", " OO> q\n"}));
  EXPECT_EQ(r.cursor, 2);
}

// A template line of 4,095 characters of tokens with long values.
TEST(Template, LongLineFullOfLongTokens) {
  ComposeHeader h = sampleHeader();
  // A 157-character value for @oecho makes the output far longer than the template line.
  setField(h.srcAreaTag, std::string(157, 'T'));
  std::string line;
  while (line.size() + 6 <= kTemplateLineMax) line += "@oecho";
  // Each token is six characters long, so the count is the line length over six.
  const std::size_t tokens = line.size() / 6;
  const Outcome r = run({line}, kNew, h);
  std::string joined;
  for (const std::string& l : r.body) {
    // The output is re-flowed at the default width of 78. No line passes 79 characters with its
    // newline, even though the runs of T's have no space to break at.
    EXPECT_LE(l.size(), 79u);
    joined += l;
  }
  // The splitting loses nothing: all the T's come back, followed by a single newline.
  EXPECT_EQ(joined, std::string(tokens * 157, 'T') + "\n");
}

TEST(Template, LongTemplateFileLinesAreSplit) {
  TempDir dir;
  // Lines longer than kTemplateLineMax are split into pieces of at most that length, and the
  // newlines are stripped.
  const auto p = dir.write("long.tpl", std::string(5000, 'a') + "\nb\n");
  const auto lines = readTemplateFile(p.string());
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[0].size(), kTemplateLineMax);
  EXPECT_EQ((*lines)[1].size(), 5000 - kTemplateLineMax);
  EXPECT_EQ((*lines)[2], "b");
  // A missing file gives a result that tests false.
  EXPECT_FALSE(readTemplateFile((dir.path / "none.tpl").string()));
}

// The recipient tokens with an Internet recipient.
TEST(Template, InternetRecipientNames) {
  struct Case {
    std::string inet, name, first, last;
  };
  // 100 characters, of which the field keeps 99.
  const std::string longName = std::string(40, 'A') + " " + std::string(59, 'B');
  const std::string kept = longName.substr(0, 99);
  // A name in parentheses, or in quotes before an address, is taken as the name. A bare address,
  // or one with an unclosed bracket, stays whole as name and first name, with an empty last name.
  // The long name's first and last names are cut to 35 characters each.
  const std::vector<Case> cases = {
      {"jd@example.org (Jane Doe)", "Jane Doe", "Jane", "Doe"},
      {"\"Jane Q Doe\" <jd@example.org>", "Jane Q Doe", "Jane", "Doe"},
      {"jd@example.org", "jd@example.org", "jd@example.org", ""},
      {"<jd@example.org", "<jd@example.org", "<jd@example.org", ""},
      {longName, kept, std::string(35, 'A'), std::string(35, 'B')},
  };
  for (const Case& c : cases) {
    ComposeHeader h = sampleHeader();
    setField(h.internetRecipient, c.inet);
    // Width 600 keeps the output on one line.
    EXPECT_EQ(run({"@tname|@tfname|@tlname"}, kNew, h, {}, {}, 600).body,
              std::vector<std::string>{c.name + "|" + c.first + "|" + c.last + "\n"})
        << c.inet;
  }
}
