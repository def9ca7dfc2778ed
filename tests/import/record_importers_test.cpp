// The importers of the DOS tossers' record files. No tosser of these runs
// here, so each fixture is built byte by byte at the offsets of its
// layout; each test checks the areas the fixture must give, and the
// damaged variants that must lose only what is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/crc.h"
#include "editor/config/arealist.h"
#include "tests/config/config_fixture.h"
#include "tests/import/import_support.h"

namespace {

using importtest::describeAll;
using importtest::Image;

// Fixtures are written under the fixture directory's "tosser" folder and imported after the
// address 2:5020/999. Several expected lines carry that address where a record's address index is
// out of range (9, 99, 200, 250 or 500).
class RecordImport : public ConfigTest {
 protected:
  // The tosser's directory, with a trailing separator as users write it.
  std::string tosserDir() const { return (dir() / "tosser").string() + "/"; }
  // Names are relative to the tosser folder; a name beginning "sys/" lands in the subfolder that a
  // setup record names as its system directory.
  void put(const std::string& name, const Image& image) { writeFile("tosser/" + name, image.str()); }
  // Imports the tosser directory (or file) with word after the address
  // 2:5020/999; what was reported.
  std::string import(const std::string& word, const std::string& target = "") {
    // readCfg returns the text of every report, so an expected empty string means the import gave
    // no message.
    return readCfg("Address 2:5020/999\nAreaFile " + word + " " + (target.empty() ? tosserDir() : target) + "\n");
  }
  // The full path of a fixture file, used for setup records that store their own directory and in
  // expected messages.
  std::string file(const std::string& name) const { return (dir() / "tosser" / name).string(); }
};

// ---- FrontDoor

Image frontDoorSetup(const std::string& sysDir) {
  // 14699 bytes: a 14695-byte record followed by its 32-bit CRC at 14695, computed over everything
  // before it. Any field written after the CRC line would make the setup fail its checksum.
  Image s(14699);
  s.text(0, "JoHo").u16(5, 256);
  // Origin texts sit 61 bytes apart, so origin index 0 reads "FD origin zero" and index 1 reads
  // "FD origin one".
  s.text(6560, "FD origin zero").text(6560 + 61, "FD origin one");
  // The Hudson directory, the system directory where folder.fd is looked for, and the netmail
  // directory, which is expected back without its trailing slash.
  s.text(8311, "/fd/hmb").text(9406, sysDir).text(9477, "/fd/net/");
  // Two 8-byte addresses: the netmail area and address index 0 get 2:5020/1, and index 1 gets
  // 2:5020/1.1.
  s.addr(9976, 2, 5020, 1).addr(9976 + 8, 2, 5020, 1, 1);
  s.u32(14695, crc32Update(kCrc32Start, std::span(s.bytes).first(14695)));
  return s;
}

// One 122-byte folder record: path at 0, title at 65 (41 bytes up to the origin index at 106), a
// 32-bit flag word at 107, the address index at 119 and the Hudson board at 120.
Image folder(const std::string& path, const std::string& title, std::uint8_t origin, std::uint32_t bits,
             std::uint8_t addr, std::uint16_t board = 0) {
  Image r(122);
  r.text(0, path).text(65, title).u8(106, origin).u32(107, bits).u8(119, addr).u16(120, board);
  return r;
}

TEST_F(RecordImport, FrontDoor) {
  // Bytes after the setup record are no part of it.
  put("setup.fd", frontDoorSetup(file("sys") + "/").append(Image(10)));
  Image folders(0);
  // Expected per record: the 0x20000000 flag drops /fd/skip; 0x200 with an empty path becomes a
  // separator; 0x10000000 makes a Hudson area on the setup's Hudson directory with board 7, with
  // no origin text for index 255 and 2:5020/999 for address index 200.
  folders.append(folder("/fd/jam/talk", "FD.TALK", 1, 0x80000000 | 0x1000000, 1))
      .append(folder("", "Separator text", 0, 0x200, 0))
      .append(folder("/fd/skip", "SKIPPED", 0, 0x20000000 | 0x80000000, 0))
      // An origin index of 255 and an address index past the table.
      .append(folder("", "FD.HUDSON", 255, 0x10000000 | 0x80000000, 200, 7))
      .append(folder("/fd/local/", "FD.LOCAL", 0, 0, 0))
      .append(folder("/fd/net2", "FD.NET2", 0, 0x8000000, 0))
      // A title filling its field without a NUL ends at the field's end.
      .append(folder("/fd/long", std::string(41, 'L'), 0, 0x80000000, 0))
      .append(Image(60));  // a record cut short ends the file
  // folder.fd lies in the sys folder named by the setup record, not beside setup.fd.
  put("sys/folder.fd", folders);
  EXPECT_EQ(import("FrontDoor"), "");
  // The netmail line comes first and is built from the setup alone. The 41 L's fill the title
  // field with no NUL, and the tag is expected to equal that whole title.
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|FrontDoor Netmail Area|/fd/net|0|#0|21|2:5020/1|",
                               "FD.TALK|FD.TALK|/fd/jam/talk|0| |13|2:5020/1.1|FD origin one",
                               "--Separator text",
                               "FD.HUDSON|FD.HUDSON|/fd/hmb|7| |12|2:5020/999|",
                               "FD.LOCAL|FD.LOCAL|/fd/local|0| |31|2:5020/1|FD origin zero",
                               "FD.NET2|FD.NET2|/fd/net2|0| |21|2:5020/1|FD origin zero",
                               std::string(41, 'L') + "|" + std::string(41, 'L') + "|/fd/long|0| |11|2:5020/1|FD origin zero",
                           }));
}

TEST_F(RecordImport, FrontDoorSetupMustBeWholeAndUndamaged) {
  Image good = frontDoorSetup("/nowhere");
  Image badCrc = good;
  // Changes one byte after the CRC was computed, so only the checksum can catch this variant.
  badCrc.u8(9000, 1);
  Image badVersion = good;
  // Writes version 257 and recomputes the CRC, so this variant passes the checksum and is refused
  // on its version alone.
  badVersion.u16(5, 257).u32(14695, crc32Update(kCrc32Start, std::span(badVersion.bytes).first(14695)));
  // All zero and one byte shorter than a whole setup with its CRC.
  Image shortFile(14698);
  for (const Image* setup : {&badCrc, &badVersion, &shortFile}) {
    put("setup.fd", *setup);
    EXPECT_EQ(import("FrontDoor"), "The FrontDoor setup file is damaged or of another version.\n");
    // When the setup is refused, not even the netmail area is kept.
    EXPECT_TRUE(areaList().areas.empty());
  }
}

// ---- FastEcho

Image fastEchoArea(const std::string& tag, std::uint16_t board, std::uint8_t addr, std::uint8_t group,
                   std::uint16_t options, const std::string& path, const std::string& desc) {
  // A 190-byte area record: tag at 0, board at 52, address index at 60, group at 61, a 16-bit
  // option word at 62, path at 82 and description at 138.
  Image r(190);
  r.text(0, tag).u16(52, board).u8(60, addr).u8(61, group).u16(62, options).text(82, path).text(138, desc);
  return r;
}

// The configuration is a 4644-byte head, then extension blocks whose total length is stored at
// 4640, then 20 zero bytes, then the 190-byte area records.
Image fastEchoFile(std::uint16_t revision) {
  // Each extension block starts with a 16-bit value and its payload length as 32 bits. This block
  // carries 4 payload bytes that must be stepped over by their length, because the address block
  // after it is still expected to be read.
  Image unknownBlock(6 + 4);
  unknownBlock.u16(0, 3).u32(2, 4);
  // Two 42-byte address entries, each an 8-byte address followed by a domain text; this is where
  // the expected addresses get @fidonet and @othernet.
  Image addresses(6 + 2 * 42);
  addresses.u16(0, 7).u32(2, 2 * 42).addr(6, 2, 5020, 1).text(6 + 8, "fidonet").addr(6 + 42, 2, 5020, 1, 2).text(
      6 + 42 + 8, "othernet");
  // Two 62-byte origin texts: FE.JAM is expected with the second, and FE.NET and FE.SQ with the
  // first.
  Image origins(6 + 2 * 62);
  origins.u16(0, 8).u32(2, 2 * 62).text(6, "FE origin 0").text(6 + 62, "FE origin 1");
  Image head(4644);
  // Netmail and Hudson directories at 12 and 68. The revision at 0 is the value FastEchoDamaged
  // varies.
  head.u16(0, revision).u16(6, 2).u16(8, 5).text(12, "/fe/net").text(68, "/fe/hmb").u8(3250, 2).u8(3817, 2);
  head.u16(4638, 10).u32(4640, static_cast<std::uint32_t>(unknownBlock.bytes.size() + addresses.bytes.size() +
                                                          origins.bytes.size()));
  head.append(unknownBlock).append(addresses).append(origins).append(Image(2 * 10));
  // Expected per record: group bytes 1, 27, 0 and 25 show as B, 2, A and Z. FE.HUD takes the
  // Hudson directory and board 5 in place of its own path, FE.PASS gives no area, and FE.SQ's
  // empty description becomes its tag.
  head.append(fastEchoArea("FE.JAM", 0, 1, 1, 3 | 0 << 4 | 1 << 8, "/fe/jam/x", "Jam echo"))
      .append(fastEchoArea("FE.HUD", 5, 9, 27, 0 | 2 << 4 | 31 << 8, "/ignored", "Hudson local"))
      .append(fastEchoArea("FE.PASS", 0, 0, 0, 7, "/fe/pass", "Pass"))
      .append(fastEchoArea("FE.NET", 0, 0, 0, 1 | 1 << 4, "/fe/net2", "Net"))
      .append(fastEchoArea("FE.SQ", 0, 0, 25, 2, "/fe/sq", ""));
  return head;
}

TEST_F(RecordImport, FastEcho) {
  put("fastecho.cfg", fastEchoFile(6));
  // The FastEcho word takes the configuration file itself rather than the tosser directory.
  EXPECT_EQ(import("FastEcho", file("fastecho.cfg")), "");
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|FastEcho Netmail Area|/fe/net|0|0|21|2:5020/1@fidonet|",
                               "FE.JAM|Jam echo|/fe/jam/x|0|B|13|2:5020/1.2@othernet|FE origin 1",
                               "FE.HUD|Hudson local|/fe/hmb|5|2|32|2:5020/999|",
                               "FE.NET|Net|/fe/net2|0|A|21|2:5020/1@fidonet|FE origin 0",
                               "FE.SQ|FE.SQ|/fe/sq|0|Z|14|2:5020/1@fidonet|FE origin 0",
                           }));
}

TEST_F(RecordImport, FastEchoDamaged) {
  put("fastecho.cfg", fastEchoFile(5));
  // Revision 5 is refused before any area is made, the netmail one included.
  EXPECT_EQ(import("FastEcho", file("fastecho.cfg")), "The FastEcho configuration has an unknown revision.\n");
  EXPECT_TRUE(areaList().areas.empty());
  // Cut inside the third area record: two areas, however many the header
  // promises. An extension size past the end leaves no area records.
  Image cut = fastEchoFile(6);
  // Removes the last two records (380 bytes) and 100 of the third record's 190 bytes, so FE.JAM
  // and FE.HUD stay whole. With the netmail area that makes 3.
  cut.bytes.resize(cut.bytes.size() - 2 * 190 - 100);
  put("fastecho.cfg", cut);
  EXPECT_EQ(import("FastEcho", file("fastecho.cfg")), "");
  EXPECT_EQ(areaList().areas.size(), 3u);
  Image huge = fastEchoFile(6);
  // With the extension length at 0xFFFFFFF0 and the 16-bit values at 6 and 4638 at their maximum,
  // only the netmail area from the head is expected, and no message.
  huge.u32(4640, 0xFFFFFFF0).u16(6, 0xFFFF).u16(4638, 0xFFFF);
  put("fastecho.cfg", huge);
  EXPECT_EQ(import("FastEcho", file("fastecho.cfg")), "");
  EXPECT_EQ(areaList().areas.size(), 1u);
}

// ---- FMail

Image fmailRecord(const std::string& tag, const std::string& desc, std::uint8_t local, const std::string& jam,
                  std::uint16_t board, const std::string& origin, std::uint16_t addr, std::uint32_t groups) {
  // A 1028-byte record: tag at 4, description at 55, a local flag at 107, JAM path at 113, board
  // at 174, origin at 176, a 16-bit address index at 235 and a 32-bit group mask at 237.
  Image r(1028);
  r.text(4, tag).text(55, desc).u8(107, local).text(113, jam).u16(174, board).text(176, origin).u16(235, addr);
  r.u32(237, groups);
  return r;
}

TEST_F(RecordImport, FMail) {
  Image cfg(18654);
  // Hudson directory at 520, netmail directory at 568, and two addresses ten bytes apart.
  cfg.text(520, "/fm/hmb").text(568, "/fm/net").addr(18014, 2, 5020, 1).addr(18024, 2, 5020, 1, 5);
  put("fmail.cfg", cfg);
  // 50 zero bytes come before the first record.
  Image ar(50);
  // Expected: group mask 0x0C (bits 2 and 3) shows as C and 1<<26 as nothing. The local record
  // takes the Hudson directory with board 9. A record with neither a JAM path nor a board, and one
  // with an empty tag, give no area.
  ar.append(fmailRecord("FM.JAM", "FMail jam", 0, "/fm/jam/a", 0, "FM origin", 1, 0x0C))
      .append(fmailRecord("FM.HUD", "", 1, "", 9, "", 500, 0))
      .append(fmailRecord("FM.NONE", "no base", 0, "", 0, "", 0, 0))
      .append(fmailRecord("FM.ZERO", "", 0, "/fm/x", 0, "", 0, 1 << 26))
      .append(fmailRecord("", "an empty slot names no area", 0, "/fm/empty", 0, "", 0, 0))
      .append(fmailRecord("FM.BIG", "", 0, "", 201, "", 0, 0));
  put("FMAIL.AR", ar);
  // The file is found whatever the case of its name; the message names it
  // as the importer asked for it.
  EXPECT_EQ(import("FMail"), file("fmail.ar") + ": invalid value 201 in line 6.\n");
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|FMail Netmail Area|/fm/net|0|0|21|2:5020/1|",
                               "FM.JAM|FMail jam|/fm/jam/a|0|C|13|2:5020/1.5|FM origin",
                               "FM.HUD|FM.HUD|/fm/hmb|9||32|2:5020/999|",
                               "FM.ZERO|FM.ZERO|/fm/x|0||13|2:5020/1|",
                           }));
}

// ---- GEcho

Image gechoRecord(std::size_t size, const std::string& tag, std::uint16_t board, char group, std::uint16_t options,
                  std::uint8_t origin, std::uint8_t addr, std::uint8_t type, std::uint8_t base,
                  const std::string& path = "", const std::string& ownOrigin = "") {
  // Fields at fixed offsets from the record start: tag 0, description 51, path 112, own origin
  // 163, board 224, group 226, options 227, origin index 229, address index 230, type 241 and base
  // 242. The size argument sets the stride.
  Image r(size);
  r.text(0, tag).text(51, "GEcho " + tag).text(112, path).text(163, ownOrigin).u16(224, board);
  r.u8(226, static_cast<std::uint8_t>(group)).u16(227, options).u8(229, origin).u8(230, addr).u8(241, type);
  r.u8(242, base);
  return r;
}

// A 10-byte header holding 10, the record size and the number of connection entries per record.
Image gechoAreaFile(std::uint16_t recordSize, std::uint16_t connections, const std::vector<Image>& records) {
  Image f(10);
  f.u16(0, 10).u16(2, recordSize).u16(4, connections);
  for (const Image& r : records) f.append(r);
  return f;
}

TEST_F(RecordImport, GEchoNewLayout) {
  Image setup(5605);
  // Revision 2 in a 5605-byte setup. Origin texts are 61 bytes apart from 1221, so index 1 reads
  // the text at 1221 + 61, and the addresses sit at 5067.
  setup.u16(0, 2).text(612, "/ge/hmb").text(665, "/ge/net").text(1221 + 61, "GE origin 1");
  setup.addr(5067, 2, 5020, 1).addr(5067 + 8, 2, 5020, 1, 6);
  put("setup.ge", setup);
  // Each record is followed by 9 bytes per connection, so with a record size of 250 and 2
  // connections the records sit 268 bytes apart.
  const std::size_t stride = 250 + 2 * 9;
  // Expected: GE.JAM keeps its own origin and gets address index 1. GE.HUD (base 1) takes the
  // Hudson directory, board 3 and origin 1. Options 0x10 and base 0 drop GE.GONE and GE.NOBASE,
  // and origin index 255 leaves GE.MSG without origin text.
  put("areafile.ge",
      gechoAreaFile(250, 2,
                    {gechoRecord(stride, "GE.JAM", 0, 'G', 0x04, 0, 1, 0, 3, "/ge/jam/j", "own origin"),
                     gechoRecord(stride, "GE.HUD", 3, 'H', 0, 1, 99, 1, 1),
                     gechoRecord(stride, "GE.GONE", 0, 'G', 0x10, 0, 0, 0, 2, "/ge/gone"),
                     gechoRecord(stride, "GE.NOBASE", 0, 'G', 0, 0, 0, 0, 0, "/ge/none"),
                     gechoRecord(stride, "GE.MSG", 0, 'M', 0, 255, 0, 7, 2, "/ge/msg/")}));
  EXPECT_EQ(import("GEcho"), "");
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|GEcho Netmail Area|/ge/net|0|0|21|2:5020/1|",
                               "GE.JAM|GEcho GE.JAM|/ge/jam/j|0|G|13|2:5020/1.6|own origin",
                               "GE.HUD|GEcho GE.HUD|/ge/hmb|3|H|22|2:5020/999|GE origin 1",
                               "GE.MSG|GEcho GE.MSG|/ge/msg|0|M|31|2:5020/1|",
                           }));
}

TEST_F(RecordImport, GEchoOldLayout) {
  Image setup(4930);
  // In the 4930-byte setup the addresses sit at 32 instead of 5067, and the area file has 244-byte
  // records with no connections.
  setup.u16(0, 2).text(612, "/go/hmb").text(665, "/go/net").addr(32, 2, 5020, 1).addr(40, 2, 5020, 1, 8);
  put("setup.ge", setup);
  // In this layout a base of 0 still gives an area, type 4 makes the Hudson area, and options
  // 0x404, unlike 0x400, drop the record.
  put("areafile.ge", gechoAreaFile(244, 0,
                                   {gechoRecord(244, "GO.MSG", 0, 'A', 0x400, 0, 1, 0, 0, "/go/msg"),
                                    gechoRecord(244, "GO.HUD", 4, 'A', 0, 0, 11, 4, 0, "/ignored"),
                                    gechoRecord(244, "GO.PASSIVE", 0, 'A', 0x404, 0, 0, 0, 0, "/go/p")}));
  EXPECT_EQ(import("GEcho"), "");
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|GEcho Netmail Area|/go/net|0|0|21|2:5020/1|",
                               "GO.MSG|GEcho GO.MSG|/go/msg|0|A|11|2:5020/1.8|",
                               "GO.HUD|GEcho GO.HUD|/go/hmb|4|A|22|2:5020/999|",
                           }));
}

TEST_F(RecordImport, GEchoDamaged) {
  struct Setup {
    std::size_t size;
    std::uint16_t revision;
    const char* err;  // "@" for the setup file
  };
  // One byte short of 4930 cannot be read. Sizes 5000 and 5606 lie between or beyond the two sizes
  // the passing tests use and count as unknown revisions, as does revision 3 in a 5605-byte setup.
  const Setup setups[] = {
      {4929, 2, "Cannot read the file @.\n"},
      {5000, 2, "The GEcho setup file has an unknown revision.\n"},
      {5606, 2, "The GEcho setup file has an unknown revision.\n"},
      {5605, 3, "The GEcho setup file has an unknown revision.\n"},
  };
  put("areafile.ge", gechoAreaFile(244, 0, {gechoRecord(244, "GE.X", 0, 'A', 0, 0, 0, 0, 2, "/x")}));
  for (const Setup& s : setups) {
    Image setup(s.size);
    setup.u16(0, s.revision);
    put("setup.ge", setup);
    std::string want = s.err;
    // The setup file's path is only known at run time, so the placeholder is replaced here.
    if (want.find('@') != std::string::npos) want.replace(want.find('@'), 1, (dir() / "tosser" / "setup.ge").string());
    EXPECT_EQ(import("GEcho"), want) << s.size;
    // A refused setup leaves no area at all.
    EXPECT_TRUE(areaList().areas.empty()) << s.size;
  }
  // A record size of 0 without connections: the area file is skipped.
  Image setup(5605);
  setup.u16(0, 2);
  put("setup.ge", setup);
  // Record size 0 with 0 connections gives no stride, and the 300 bytes after the header are not
  // read as areas.
  put("areafile.ge", gechoAreaFile(0, 0, {Image(300)}));
  EXPECT_EQ(import("GEcho"), "");
  EXPECT_EQ(areaList().areas.size(), 1u);  // the netmail area only
}

// ---- IMail

struct IMailLayout {
  const char* name;
  std::uint8_t version;
  const char* configName;
  // The configuration's size and the offsets of its netmail directory, Hudson directory and
  // address table.
  std::size_t configSize, netmailDir, hudsonDir, addresses;
  // Each area record is read bytes of fields followed by skip bytes that belong to no field.
  std::size_t read, skip;
  // Field offsets inside an area record.
  std::size_t tag, desc, origin, group, addr, type, board, path, options;
};

// Four layouts told apart by the version byte. D also differs in its file names and in its area
// file of headed, variable-length records.
constexpr IMailLayout kIMail[] = {
    {"A", 75, "imail.cf", 12632, 9001, 9401, 33, 352, 1876, 0, 51, 112, 176, 177, 228, 229, 230, 310},
    {"B", 85, "imail.cf", 12369, 8997, 9557, 39, 336, 4272, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {"C", 87, "imail.cf", 12800, 8997, 9557, 39, 336, 4272, 0, 51, 112, 190, 191, 242, 243, 244, 324},
    {"D", 88, "imail.cfg", 13312, 8997, 9557, 39, 697, 0, 1, 52, 113, 191, 192, 243, 244, 245, 325},
};

Image imailRecord(const IMailLayout& l, const std::string& tag, std::uint8_t type, std::uint8_t board,
                  std::uint8_t group, std::uint8_t addr, std::uint8_t options, const std::string& path) {
  // read + skip bytes per record; for layout D, skip is 0 and a record is 697 bytes.
  Image r(l.read + l.skip);
  r.text(l.tag, tag).text(l.desc, "IMail " + tag).text(l.origin, tag + " origin").u8(l.group, group);
  r.u8(l.addr, addr).u8(l.type, type).u8(l.board, board).text(l.path, path).u8(l.options, options);
  return r;
}

TEST_F(RecordImport, IMailEveryLayout) {
  for (const IMailLayout& l : kIMail) {
    SCOPED_TRACE(l.name);
    // Clears the previous layout's files, so an imail.cf left from A to C cannot stand beside D's
    // imail.cfg.
    std::filesystem::remove_all(dir() / "tosser");
    Image cfg(l.configSize);
    // Byte 1 holds the version that picks the layout.
    cfg.u8(0, 1).u8(1, l.version).text(l.netmailDir, "/im/net").text(l.hudsonDir, "/im/hmb");
    cfg.addr(l.addresses, 2, 5020, 1).addr(l.addresses + 8, 2, 5020, 1, 1);
    put(l.configName, cfg);
    // Expected: type 0x84 with group 3 gives #3, and 0x93 gives a Hudson area with board 12.
    // Options 0x20 drop IM.SKIP and type 0x8F drops IM.PASS. Address index 250 falls back to
    // 2:5020/999, and the netmail area is expected with the second address.
    const std::vector<Image> records{
        imailRecord(l, "IM.JAM", 0x84, 0, 3, 0, 0, "/im/jam"),
        imailRecord(l, "IM.HUD", 0x93, 12, 0, 1, 0, ""),
        imailRecord(l, "IM.SKIP", 0x84, 0, 0, 0, 0x20, "/im/skip"),
        imailRecord(l, "IM.PASS", 0x8F, 0, 0, 0, 0, "/im/pass"),
        imailRecord(l, "IM.SQ", 0xA2, 0, 1, 250, 0, "/im/sq"),
        imailRecord(l, "IM.MSG", 0x41, 0, 1, 0, 0, "/im/msg"),
    };
    Image areas(0);
    // Layout D: a 512-byte zero head, then each record behind a 10-byte head starting 0xFAFA. The
    // record's 16-bit count at 440 tells how many 9-byte connection entries follow it, so records
    // 0 to 5 are followed by 0 to 45 bytes.
    if (l.version == 88) {
      areas = Image(512);
      for (std::size_t i = 0; i < records.size(); ++i) {
        Image head(10);
        head.u16(0, 0xFAFA);
        Image rec = records[i];
        rec.u16(440, static_cast<std::uint16_t>(i));  // i connections of 9 bytes follow
        areas.append(head).append(rec).append(Image(9 * i));
      }
      // IM.BADHEAD sits behind a head of 0xFAFB and is absent from the expected list.
      Image badHead(10);
      badHead.u16(0, 0xFAFB);
      areas.append(badHead).append(imailRecord(l, "IM.BADHEAD", 0x84, 0, 0, 0, 0, "/im/bad"));
    } else {
      for (const Image& r : records) areas.append(r);
      Image last = imailRecord(l, "IM.LAST", 0x81, 0, 0, 0, 0, "/im/last");
      last.bytes.resize(l.read);  // the last record needs no skipped part
      areas.append(last);
    }
    put(l.version == 88 ? "mailarea.dat" : "imail.ar", areas);
    EXPECT_EQ(import("IMail"), "");
    std::vector<std::string> want{
        "NETMAIL|IMAIL Netmail Area|/im/net|0|#0|21|2:5020/1.1|",
        "IM.JAM|IMail IM.JAM|/im/jam|0|#3|13|2:5020/1|IM.JAM origin",
        "IM.HUD|IMail IM.HUD|/im/hmb|12|#0|32|2:5020/1.1|IM.HUD origin",
        "IM.SQ|IMail IM.SQ|/im/sq|0|#1|24|2:5020/999|IM.SQ origin",
        "IM.MSG|IMail IM.MSG|/im/msg|0|#1|01|2:5020/1|IM.MSG origin",
    };
    // Only layouts A to C have IM.LAST, whose type 0x81 gives 11.
    if (l.version != 88) want.push_back("IM.LAST|IMail IM.LAST|/im/last|0|#0|11|2:5020/1|IM.LAST origin");
    EXPECT_EQ(describeAll(), want);
  }
}

TEST_F(RecordImport, IMailUnknownRevision) {
  // 87 is a known version in imail.cf (layout C) but not in imail.cfg, so the file name and the
  // version must agree.
  for (const auto& [name, version] : {std::pair{"imail.cf", 99}, std::pair{"imail.cfg", 87}}) {
    std::filesystem::remove_all(dir() / "tosser");
    Image cfg(13312);
    cfg.u8(0, 1).u8(1, static_cast<std::uint8_t>(version));
    put(name, cfg);
    EXPECT_EQ(import("IMail"), "The IMail configuration has an unknown revision.\n") << name;
    EXPECT_TRUE(areaList().areas.empty());
  }
}

// ---- WaterGate

Image waterGateRecord(std::uint8_t used, std::uint8_t kind, const std::string& tag, int groupBit,
                      std::uint8_t addr, std::uint8_t origin, const std::string& own, std::uint8_t base,
                      const std::string& path) {
  // A 501-byte record: a used byte (0 kept, 1 dropped), a kind byte, length-prefixed tag and
  // description, a group bit set, the address index at 203, the origin index at 219, an own
  // origin, a base byte at 282 and the path.
  Image r(501);
  r.u8(0, used).u8(1, kind).ptext(63, tag).ptext(124, "Water " + tag);
  // Sets only the one group bit: bit 127 writes 0x80 at 185 + 15 = 200 and is expected as #128,
  // and bit 2 as #3, one more than the bit.
  if (groupBit >= 0) r.u8(185 + groupBit / 8, static_cast<std::uint8_t>(1 << (groupBit % 8)));
  r.u8(203, addr).u8(219, origin).ptext(220, own).u8(282, base).ptext(283, path);
  return r;
}

Image waterGateConfig(const std::string& sysDir) {
  // A 26-byte head holding the version text, then the body; the body offsets below count from the
  // body's start.
  Image cfg(26);
  cfg.ptext(0, "WtrGate Config 22");
  Image body(6062);
  body.ptext(0, sysDir);
  // Address entries are 34 bytes apart, each an address followed by a domain. WG.JAM's index 2 is
  // expected to give the entry at 262 + 68.
  body.addr(262 + 34, 2, 5020, 1).ptext(262 + 34 + 8, "fidonet").addr(262 + 68, 2, 5020, 1, 3);
  // The netmail directory sits at 5605 and the origin texts are 62 bytes apart from 5876; WG.MSG's
  // index 1 is expected to read the second.
  body.u8(5604, 3).ptext(5605, "/wg/net").ptext(5876 + 62, "WG origin 1");
  return cfg.append(body);
}

TEST_F(RecordImport, WaterGate) {
  put("wtrcfg.tdb", waterGateConfig(file("sys") + "/"));
  Image base(26);
  base.ptext(0, "WtrGate AreaBase 07");
  // Expected: kind 0 with base 3, kind 2 with base 1 and kind 3 with base 2 give types 13, 31 and
  // 54. The unused record and the base-4 record give none, and WG.NEWS's origin index 7 leaves its
  // origin text empty.
  base.append(waterGateRecord(0, 0, "WG.JAM", 2, 2, 0, "own wg", 3, "/wg/jam"))
      .append(waterGateRecord(0, 2, "WG.MSG", -1, 0, 1, "", 1, "/wg/msg/"))
      .append(waterGateRecord(1, 0, "WG.UNUSED", -1, 0, 0, "", 1, "/wg/u"))
      .append(waterGateRecord(0, 0, "WG.NOBASE", -1, 0, 0, "", 4, "/wg/n"))
      .append(waterGateRecord(0, 3, "WG.NEWS", 127, 200, 7, "", 2, "/wg/news"))
      .append(Image(400));  // a record cut short
  put("sys/areabase.tdb", base);
  EXPECT_EQ(import("WaterGate"), "");
  EXPECT_EQ(describeAll(), (std::vector<std::string>{
                               "NETMAIL|WaterGate Netmail Area|/wg/net|0|#0|23|2:5020/1@fidonet|",
                               "WG.JAM|Water WG.JAM|/wg/jam|0|#3|13|2:5020/1.3|own wg",
                               "WG.MSG|Water WG.MSG|/wg/msg|0||31|2:5020/999|WG origin 1",
                               "WG.NEWS|Water WG.NEWS|/wg/news|0|#128|54|2:5020/999|",
                           }));
}

TEST_F(RecordImport, WaterGateWrongHeads) {
  // The system directory is stored without a trailing separator here, yet the second half still
  // finds sys/areabase.tdb.
  Image cfg = waterGateConfig(file("sys"));
  cfg.ptext(0, "WtrGate Config 21");
  put("wtrcfg.tdb", cfg);
  // A configuration head other than version 22 is expected to give this same message and no area
  // at all.
  EXPECT_EQ(import("WaterGate"), "The WaterGate area base has an unknown header.\n");
  EXPECT_TRUE(areaList().areas.empty());
  put("wtrcfg.tdb", waterGateConfig(file("sys")));
  Image base(26);
  base.ptext(0, "WtrGate AreaBase 06");
  base.append(waterGateRecord(0, 0, "WG.JAM", 2, 2, 0, "", 3, "/wg/jam"));
  put("sys/areabase.tdb", base);
  EXPECT_EQ(import("WaterGate"), "The WaterGate area base has an unknown header.\n");
  // The wrong area base head loses the WG.JAM record, but the netmail area from the configuration
  // stays.
  EXPECT_EQ(areaList().areas.size(), 1u);  // the netmail area only
}

}  // namespace
