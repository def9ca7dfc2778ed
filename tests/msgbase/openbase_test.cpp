// Turning an area record into a base: format nibble, path substitutions,
// user numbers and the JAM user key; and the new-mail notification files.
#include <gtest/gtest.h>

#include <string>

#include "common/le.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/fido/fido.h"
#include "testutil.h"

using kvtest::readBytes;
using kvtest::writeBytes;

namespace {

AreaRecord fidoArea(const std::string& path, int kind = areakind::kEcho) {
  AreaRecord a;
  a.tag = "TEST.AREA";
  a.path = path;
  // The high nibble holds the area kind and the low nibble the base format.
  a.type = static_cast<std::uint8_t>(kind << 4 | baseformat::kFido);
  return a;
}

}  // namespace

TEST(OpenMsgBase, PathSubstitutionsApplyInOrderWithoutRegardToCase) {
  MsgBaseOptions opt;
  // Each pair is applied once in list order, and matching ignores case. "C:\FIDO" becomes
  // "/srv/fido", then every backslash becomes a slash; the pair with an empty search text changes
  // nothing.
  opt.pathSubstitutions = {{"c:\\fido", "/srv/fido"}, {"\\", "/"}, {"", "ignored"}};
  EXPECT_EQ(translatePath("C:\\FIDO\\MAIL\\net", opt), "/srv/fido/MAIL/net");
  opt.pathSubstitutions = {{"aa", "a"}};
  // "AAAA" is matched as two separate "AA" pieces, giving "aa", and the final "aa" gives "a".
  // Scanning again would shrink "aa" further.
  EXPECT_EQ(translatePath("AAAAxaa", opt), "aaxa");  // replacements are not scanned again
}

TEST(OpenMsgBase, MakesAFidoBaseWithTheConfiguredLastread) {
  kvtest::TempDir tmp;
  MsgBaseOptions opt;
  // The upper-case search text still matches "dosdir" in the area path.
  opt.pathSubstitutions = {{"DOSDIR", tmp.path()}};
  opt.fidoLastreadName = "lastread.dat";
  opt.fidoUser = 2;
  AreaRecord area = fidoArea("dosdir/net", areakind::kNet);
  auto base = openMsgBase(area, opt);
  ASSERT_TRUE(base);
  EXPECT_NE(dynamic_cast<MsgBaseFido*>(base.get()), nullptr);
  EXPECT_EQ(base->path, tmp.path() + "/net");
  EXPECT_EQ(base->area, &area);
  EXPECT_EQ(base->areaKind, areakind::kNet);
  // The configured user number becomes the lastread key.
  EXPECT_EQ(base->lastreadKey, 2u);
  EXPECT_EQ(base->current, 0);  // nothing opened yet
  ASSERT_TRUE(base->open());
  base->record.bodyLines.append("x\n");
  ASSERT_TRUE(base->writeMsg(0));
  ASSERT_TRUE(base->setLastRead(1));
  // Six bytes: the words before user 2's slot are zero-filled and the slot itself holds 2.
  EXPECT_EQ(readBytes(tmp.file("net/lastread.dat")), std::string("\0\0\0\0\2\0", 6));
}

TEST(OpenMsgBase, UnknownFormatGivesNoBase) {
  MsgBaseOptions opt;
  // Every value has kind 1 in the high nibble; the low nibbles 0, 5 and F stand for no format the
  // factory knows.
  for (std::uint8_t type : {0x10, 0x15, 0x1F}) {
    AreaRecord a;
    a.type = type;
    // The type is streamed as a number, so a failure names the value that caused it.
    EXPECT_EQ(openMsgBase(a, opt), nullptr) << int(type);
  }
}

TEST(OpenMsgBase, JamUserKey) {
  MsgBaseOptions opt;
  // The standard CRC-32 check value of "123456789" is CBF43926h; the key is
  // kept without the final inversion.
  opt.identities.push_back({"123456789", {}});
  opt.identities.push_back({"Second User", {}});
  setaddress(opt.identities[1].addr, "2:240/5");
  AreaRecord a;
  setaddress(a.addr, "1:1/1");
  // The expected value is CBF43926h with every bit inverted.
  EXPECT_EQ(jamUserKey(a, opt), 0x340BC6D9u);  // no identity with that address: the first name
  setaddress(a.addr, "2:240/5");
  const std::uint32_t second = jamUserKey(a, opt);
  opt.identities[1].name = "SECOND USER";  // the key is over the lower-cased name
  EXPECT_EQ(jamUserKey(a, opt), second);
  // A different name must give a different key.
  EXPECT_NE(second, 0x340BC6D9u);
  AreaSettings s;
  s.hasIdentity = true;
  s.identity.name = "123456789";
  a.settings = &s;
  // The area settings' identity is used even though the address matches the second identity.
  EXPECT_EQ(jamUserKey(a, opt), 0x340BC6D9u);  // the group's identity wins
}

TEST(NewMailNotification, WritesEachFormatsFile) {
  kvtest::TempDir tmp;
  NotifySettings where;
  where.hudsonSysDir = tmp.path();
  where.jamNotifyDir = tmp.path();
  where.squishNotifyFile = tmp.file("squish.not");

  EXPECT_TRUE(notifyNewMail({baseformat::kHudson, areakind::kEcho, "A", "", 0, 0x1234}, where));
  EXPECT_TRUE(notifyNewMail({baseformat::kHudson, areakind::kEcho, "A", "", 0, 0x0005}, where));
  // Both Hudson echo calls append their last field as a little-endian word, in call order.
  EXPECT_EQ(readBytes(tmp.file("echomail.bbs")), std::string("\x34\x12\x05\x00", 4));
  EXPECT_TRUE(notifyNewMail({baseformat::kHudson, areakind::kNet, "N", "", 0, 7}, where));
  EXPECT_EQ(readBytes(tmp.file("netmail.bbs")), std::string("\x07\x00", 2));

  EXPECT_TRUE(notifyNewMail({baseformat::kJam, areakind::kEcho, "J", "/m/jam/area", 42, 0}, where));
  EXPECT_TRUE(notifyNewMail({baseformat::kJam, areakind::kNet, "J", "/m/jam/net", 7, 0}, where));
  // JAM writes the path, a space, the number and a newline to the file for its kind.
  EXPECT_EQ(readBytes(tmp.file("echomail.jam")), "/m/jam/area 42\n");
  EXPECT_EQ(readBytes(tmp.file("netmail.jam")), "/m/jam/net 7\n");

  writeBytes(where.squishNotifyFile, "OTHER\r\nfido.area\n");
  EXPECT_TRUE(notifyNewMail({baseformat::kFido, areakind::kEcho, "FIDO.AREA", "", 3, 0}, where));
  EXPECT_TRUE(notifyNewMail({baseformat::kSquish, areakind::kEcho, "NEW.AREA", "", 3, 0}, where));
  EXPECT_TRUE(notifyNewMail({baseformat::kSquish, areakind::kEcho, "new.area", "", 4, 0}, where));
  EXPECT_TRUE(notifyNewMail({baseformat::kFido, areakind::kNet, "NETMAIL", "", 3, 0}, where));
  // FIDO.AREA is already listed under another case and is not added again. "new.area" repeats
  // NEW.AREA, and netmail is never listed. The existing CRLF line ending is kept.
  EXPECT_EQ(readBytes(where.squishNotifyFile), "OTHER\r\nfido.area\nNEW.AREA\n");

  // Local areas write nothing anywhere.
  kvtest::TempDir empty;
  NotifySettings none{empty.path(), empty.path(), empty.file("sq")};
  for (int f : {baseformat::kFido, baseformat::kHudson, baseformat::kJam, baseformat::kSquish})
    EXPECT_TRUE(notifyNewMail({f, areakind::kLocal, "L", "/x", 1, 1}, none));
  // No file at all may appear in the directory.
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));

  // An unwritable place is reported.
  NotifySettings bad{tmp.file("missing/dir"), tmp.file("missing/dir"), ""};
  // The directory does not exist, so the write fails and the call returns false.
  EXPECT_FALSE(notifyNewMail({baseformat::kJam, areakind::kEcho, "J", "/x", 1, 0}, bad));
}
