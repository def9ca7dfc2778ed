// The steps after a local write: the exit-code bit of the area kind, the
// flag files of the matching semaphore entries, and the notification of
// the tosser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/compose/afterwrite.h"
#include "editor/msgbase/create.h"
#include "tests/compose/reader_support.h"
#include "tests/msgbase/testutil.h"

TEST(AfterWrite, ExitBitPerAreaKind) {
  const std::pair<int, std::uint8_t> cases[] = {
      {areakind::kNet, 0x01}, {areakind::kEcho, 0x02}, {areakind::kLocal, 0x04},
      {areakind::kEmail, 0x08}, {areakind::kNews, 0x10}, {0, 0}, {6, 0}};
  for (const auto& [kind, bit] : cases) EXPECT_EQ(exitBitOfKind(kind), bit) << kind;
}

// Echomail in a JAM area: the echomail flag file is made (the netmail one
// is not), the bit joins those already set, and echomail.jam names the base
// and the new number. A second write leaves the flag file as it is.
TEST(AfterWrite, EchomailFlagsAndNotification) {
  kvtest::TempDir tmp;
  const AreaRecord area = readertest::makeArea("ECHO", tmp.file("echo"), baseformat::kJam, areakind::kEcho);
  MsgBaseOptions options;
  options.notify.jamNotifyDir = tmp.path();
  auto base = openMsgBase(area, options);
  ASSERT_TRUE(base);
  base->path = tmp.file("echo");
  base->record.number = 17;
  const std::vector<SemaphoreEntry> sems = {{SemaphoreEntry::kEventEchomail, tmp.file("echo.flag"), 0, {}},
                                            {SemaphoreEntry::kEventNetmail, tmp.file("net.flag"), 0, {}}};
  std::uint8_t bits = 0x01;
  AfterWriteSetup setup;
  setup.options = &options;
  setup.semaphores = sems;
  setup.exitBits = &bits;
  ASSERT_TRUE(afterLocalWrite(area, *base, setup));
  EXPECT_EQ(bits, 0x03);
  EXPECT_TRUE(kvtest::fileExists(tmp.file("echo.flag")));
  EXPECT_FALSE(kvtest::fileExists(tmp.file("net.flag")));
  EXPECT_EQ(kvtest::readBytes(tmp.file("echomail.jam")), tmp.file("echo") + " 17\n");

  kvtest::writeBytes(tmp.file("echo.flag"), "tosser");
  base->record.number = 18;
  ASSERT_TRUE(afterLocalWrite(area, *base, setup));
  EXPECT_EQ(kvtest::readBytes(tmp.file("echo.flag")), "tosser");
  EXPECT_EQ(kvtest::readBytes(tmp.file("echomail.jam")), tmp.file("echo") + " 17\n" + tmp.file("echo") + " 18\n");
}

// *.MSG echomail names its tag in the toss log once; a local area makes
// neither flag file nor notification.
TEST(AfterWrite, TossLogForMsgEchoesOnly) {
  kvtest::TempDir tmp;
  MsgBaseOptions options;
  options.notify.squishNotifyFile = tmp.file("echotoss.log");
  const std::vector<SemaphoreEntry> sems = {{SemaphoreEntry::kEventEchomail, tmp.file("echo.flag"), 0, {}}};
  AfterWriteSetup setup;
  setup.options = &options;
  setup.semaphores = sems;
  const AreaRecord echo = readertest::makeArea("FIDO.ECHO", tmp.file("e"), baseformat::kFido, areakind::kEcho);
  const AreaRecord local = readertest::makeArea("LOCAL", tmp.file("l"), baseformat::kFido, areakind::kLocal);
  auto base = openMsgBase(echo, options);
  ASSERT_TRUE(base);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(afterLocalWrite(echo, *base, setup));
  EXPECT_EQ(kvtest::readBytes(tmp.file("echotoss.log")), "FIDO.ECHO\n");
  ::unlink(tmp.file("echo.flag").c_str());
  ASSERT_TRUE(afterLocalWrite(local, *base, setup));
  EXPECT_EQ(kvtest::readBytes(tmp.file("echotoss.log")), "FIDO.ECHO\n");
  EXPECT_FALSE(kvtest::fileExists(tmp.file("echo.flag")));
}
