// The importers of the two Unix tossers' configurations: fidoconfig (hpt
// and the husky programs; fixtures written from its manual) and crashmail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/crc.h"
#include "editor/config/arealist.h"
#include "editor/config/imports.h"
#include "tests/config/config_fixture.h"
#include "tests/import/import_support.h"

namespace {

using importtest::addressTexts;
using importtest::describeAll;

// Fixtures are written at the top of the fixture directory, and AreaFile is given the file itself.
class UnixImport : public ConfigTest {
 protected:
  // Returns every report of the import as text; empty means none.
  std::string import(const std::string& word, const std::string& name) {
    return readCfg("AreaFile " + word + " " + (dir() / name).string() + "\n");
  }
  std::string path(const std::string& name) const { return (dir() / name).string(); }
};

// keywordHash of each new word must equal its format constant, and the format list of 14 entries
// must hold each of the two values exactly once.
TEST(ImportWords, NewWordsHashApartFromEveryOtherFormat) {
  const std::uint16_t husky = keywordHash("Husky"), crash = keywordHash("CrashMail");
  EXPECT_EQ(husky, importformat::kFidoConfig);
  EXPECT_EQ(crash, importformat::kCrashmail);
  int seen = 0;
  for (std::uint16_t w : importFormats()) {
    if (w == husky || w == crash) {
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);  // each once: no other format shares its value
  EXPECT_EQ(importFormats().size(), 14u);
}

TEST_F(UnixImport, FidoConfigAreasAndAddresses) {
  // Expected: blank-led and upper-case Address lines both count, the first with its domain. -d
  // sets the description, even with a # inside quotes, and a # inside a word is kept. One-letter
  // groups stay letters, while longer names are numbered by first appearance: Russian #1,
  // Ukrainian #2, Russian again #1. Passthrough and -pass give no area, and a trailing address
  // does not become the area's address.
  writeFile("fido/config",
            "# hpt configuration\n"
            "   Address 2:5020/1@fidonet\n"
            "ADDRESS 2:5020/1.7\n"
            "NetmailArea NETMAIL /var/fido/netmail -b Squish -d \"Net mail\" 2:5020/2\n"
            "EchoArea FIDO.MSG /var/fido/msg/fido.msg # a comment after a blank\n"
            "EchoArea FIDO.JAM /var/fido/jam/fido -b Jam -a 2:5020/1.7 -g A -d \"Jam, with # inside\"\n"
            "EchoArea FIDO.SQ /var/fido/sq/fido -b squish -g Russian\n"
            "EchoArea FIDO.SQ2 /var/fido/sq/fido2 -b Squish -g Ukrainian\n"
            "EchoArea FIDO.SQ3 /var/fido/sq/fido3 -b Squish -g Russian\n"
            "EchoArea FIDO.PASS Passthrough -b Squish 2:5020/2\n"
            "EchoArea FIDO.PASSOPT /var/fido/p -pass\n"
            "EchoArea FIDO.PATH#HASH /var/fido/a#b -dupeCheck move -lr 2\n"
            "LocalArea LOCAL /var/fido/local -b Msg\n"
            "BadArea BAD /var/fido/bad\n"
            "DupeArea DUPES /var/fido/dupes\n"
            "EchoArea\n"
            "Origin \"not an area\"\n");
  // No report is expected, even for -dupeCheck, -lr or the bare EchoArea line.
  EXPECT_EQ(import("Husky", "fido/config"), "");
  EXPECT_EQ(addressTexts(), (std::vector<std::string>{"2:5020/1@fidonet", "2:5020/1.7"}));
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|Net mail|/var/fido/netmail|0||24|2:5020/1@fidonet|",
                               "FIDO.MSG|FIDO.MSG|/var/fido/msg/fido.msg|0||11|2:5020/1@fidonet|",
                               "FIDO.JAM|Jam, with # inside|/var/fido/jam/fido|0|A|13|2:5020/1.7|",
                               "FIDO.SQ|FIDO.SQ|/var/fido/sq/fido|0|#1|14|2:5020/1@fidonet|",
                               "FIDO.SQ2|FIDO.SQ2|/var/fido/sq/fido2|0|#2|14|2:5020/1@fidonet|",
                               "FIDO.SQ3|FIDO.SQ3|/var/fido/sq/fido3|0|#1|14|2:5020/1@fidonet|",
                               "FIDO.PATH#HASH|FIDO.PATH#HASH|/var/fido/a#b|0||11|2:5020/1@fidonet|",
                               "LOCAL|LOCAL|/var/fido/local|0||31|2:5020/1@fidonet|",
                               "BAD|BAD|/var/fido/bad|0||31|2:5020/1@fidonet|",
                               "DUPES|DUPES|/var/fido/dupes|0||31|2:5020/1@fidonet|",
                           }));
}

// The variable exists only around the import and is removed before the checks, so later tests do
// not see it.
TEST_F(UnixImport, FidoConfigLanguage) {
  ::setenv("KV_IMPORT_TEST_BASE", "/env/base", 1);
  // Found through "include areas" beside the including file. "EchoAreaDefaults off" here clears
  // the defaults, so INC.PLAIN gets no group or description.
  writeFile("fido/areas",
            "EchoArea INC.ONE [base]/one\n"
            "EchoAreaDefaults off\n"
            "EchoArea INC.PLAIN [base]/plain\n");
  // Expected: set defines [base] and an empty set undefines gone. After commentChar ; a # line is
  // an unknown keyword and gives no report. Defaults fill in type, group and description for
  // EchoArea but not LocalArea, and an area's own options win. [name] also reads the environment.
  // Only the first true branch of if/elseif/else is taken, nested ifs in a skipped branch stay
  // skipped, and =~ and !~ match masks.
  writeFile("fido/config",
            "set base=/var/spool/fido\n"
            "set gone=1\nset gone=\n"
            "commentChar ;\n"
            "EchoAreaDefaults -b Jam -g Defaults -d \"from the defaults\"\n"
            "EchoArea DEF.JAM [base]/defjam ; comment with the new character\n"
            "EchoArea DEF.OWN [base]/defown -b Squish -d \"own\"\n"
            "LocalArea DEF.LOCAL [base]/loc\n"
            "include areas\n"
            "# no longer a comment: an unknown keyword\n"
            "if [OS]==UNIX\n"
            "  EchoArea IF.UNIX [KV_IMPORT_TEST_BASE]/unix\n"
            "elseif [module]==hpt\n"
            "  EchoArea IF.NOT1 /x\n"
            "else\n"
            "  EchoArea IF.NOT2 /x\n"
            "endif\n"
            "if [module]!=hpt\n"
            "  EchoArea IF.NOT3 /x\n"
            "  if [OS]==UNIX\n"
            "    EchoArea IF.NOT4 /x\n"
            "  endif\n"
            "elseif [module]=~h?t\n"
            "  EchoArea IF.MASK /m\n"
            "endif\n"
            "ifdef gone\n  EchoArea IF.NOT5 /x\nendif\n"
            "ifndef gone\n  EchoArea IF.UNDEF /u\nendif\n"
            "ifdef base\n  EchoArea IF.DEF /d\nelse\n  EchoArea IF.NOT6 /x\nendif\n"
            "if [os]!~WIN*\n  EchoArea IF.NOTWIN /w\nendif\n");
  const std::string err = import("Husky", "fido/config");
  ::unsetenv("KV_IMPORT_TEST_BASE");
  EXPECT_EQ(err, "");
  // No Address is configured here, so every area carries 0/0.
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "DEF.JAM|from the defaults|/var/spool/fido/defjam|0|#1|13|0/0|",
                               "DEF.OWN|own|/var/spool/fido/defown|0|#1|14|0/0|",
                               "DEF.LOCAL|DEF.LOCAL|/var/spool/fido/loc|0||31|0/0|",
                               "INC.ONE|from the defaults|/var/spool/fido/one|0|#1|13|0/0|",
                               "INC.PLAIN|INC.PLAIN|/var/spool/fido/plain|0||11|0/0|",
                               "IF.UNIX|IF.UNIX|/env/base/unix|0||11|0/0|",
                               "IF.MASK|IF.MASK|/m|0||11|0/0|",
                               "IF.UNDEF|IF.UNDEF|/u|0||11|0/0|",
                               "IF.DEF|IF.DEF|/d|0||11|0/0|",
                               "IF.NOTWIN|IF.NOTWIN|/w|0||11|0/0|",
                           }));
}

TEST_F(UnixImport, FidoConfigNeverRunsBackQuotedText) {
  // A file that the back-quoted commands would create; it must not exist after the import.
  const std::string marker = path("ran");
  // Back quotes in a path, an if expression and an include are each reported as an invalid value,
  // and the failed if takes the else branch. Including the file itself and a missing file are both
  // reported, and reading goes on to AFTER.
  writeFile("config",
            "Address 2:5020/1\n"
            "EchoArea RUN.ME `touch " + marker + "`\n"
            "if `touch " + marker + "`==x\n"
            "  EchoArea IF.QUOTED /q\n"
            "else\n"
            "  EchoArea ELSE.TAKEN /e\n"
            "endif\n"
            "include `echo " + marker + "`\n"
            "include " + path("config") + "\n"
            "include " + path("missing") + "\n"
            "EchoArea AFTER /after\n");
  const std::string f = path("config");
  EXPECT_EQ(import("Husky", "config"),
            f + ": invalid value `touch " + marker + "` in line 2.\n" +
            f + ": invalid value `touch " + marker + "` in line 3.\n" +
            f + ": invalid value `echo " + marker + "` in line 8.\n" +
            f + " is not read: configuration files include each other in a circle or too deeply.\n" +
            "Cannot read the file " + path("missing") + ".\n");
  // ELSE.TAKEN appears once, so the self-include did not read the file a second time.
  EXPECT_EQ(describeAll(), (std::vector<std::string>{"ELSE.TAKEN|ELSE.TAKEN|/e|0||11|2:5020/1|",
                                                     "AFTER|AFTER|/after|0||11|2:5020/1|"}));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(UnixImport, Crashmail) {
  // Expected: AKA lines give the addresses, without the DOMAIN. DESCRIPTION and GROUP belong to
  // the AREA before them. The DEFAULT templates, a pass-through area with no base and an
  // UNCONFIRMED area give none, and the pass-through's DESCRIPTION goes to no other area. GROUP
  // Lokal gives L, and unquoted words read like quoted ones.
  writeFile("crashmail.prefs",
            "; crashmail configuration\n"
            "SYSOP \"Test Sysop\"\n"
            "AKA 2:5020/1\n"
            "DOMAIN \"fidonet\"\n"
            "AKA 2:5020/1.4\n"
            "NETMAIL \"NETMAIL\" 2:5020/1 JAM \"/cm/netmail\"\n"
            "AREA \"BAD\" 2:5020/1 MSG \"/cm/bad/\"\n"
            "AREA \"DEFAULT\" 2:5020/1 JAM \"/cm/%a\"\n"
            "AREA \"DEFAULT_AB\" 2:5020/1 JAM \"/cm/ab/%a\"\n"
            "AREA FIDO.JAM 2:5020/1.4 JAM /cm/jam/fido ; unquoted\n"
            "EXPORT %2:5020/2\n"
            "DESCRIPTION \"Fido; with a semicolon\"\n"
            "GROUP B\n"
            "AREA \"FIDO.MSG\" 2:5020/1 MSG \"/cm/msg/fido\"\n"
            "DESCRIPTION Unquoted words here\n"
            "AREA \"FIDO.PASS\" 2:5020/1\n"
            "DESCRIPTION \"belongs to the pass-through area\"\n"
            "AREA \"FIDO.NEW\" 2:5020/1 JAM \"/cm/new\"\n"
            "UNCONFIRMED\n"
            "DESCRIPTION \"unconfirmed\"\n"
            "LOCALAREA \"LOCAL\" 2:5020/1 JAM \"/cm/local\"\n"
            "GROUP Lokal\n");
  EXPECT_EQ(import("CrashMail", "crashmail.prefs"), "");
  EXPECT_EQ(addressTexts(), (std::vector<std::string>{"2:5020/1", "2:5020/1.4"}));
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|NETMAIL|/cm/netmail|0||23|2:5020/1|",
                               "BAD|BAD|/cm/bad|0||31|2:5020/1|",
                               "FIDO.JAM|Fido; with a semicolon|/cm/jam/fido|0|B|13|2:5020/1.4|",
                               "FIDO.MSG|Unquoted words here|/cm/msg/fido|0||11|2:5020/1|",
                               "LOCAL|LOCAL|/cm/local|0|L|33|2:5020/1|",
                           }));
}

}  // namespace
