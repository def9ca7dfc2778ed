// Charset translation maps: the map files (as mkmaps writes them and as
// damaged ones look), the lookup order, translation with its field limits,
// and the maps shipped with the program.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fileio.h"
#include "editor/config/charmaps.h"
#include "editor/config/settings.h"
#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/msgbase.h"
#include "editor/tui/program.h"
#include "tests/common/scratch_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A level-2 map in which every character stays unless set.
CharMap level2(std::string source, std::string target) {
  // entries holds two bytes for each of the 128 characters 0x80 to 0xFF. The pair (1, '?') leaves
  // a character unchanged, the same pair mkmaps writes for characters it is not given.
  CharMap m;
  m.level = 2;
  m.source = std::move(source);
  m.target = std::move(target);
  for (std::size_t i = 0; i < 128; ++i) {
    m.entries[2 * i] = 1;
    m.entries[2 * i + 1] = '?';
  }
  return m;
}

// A level-1 map that changes nothing unless set.
CharMap level1(std::string source, std::string target) {
  CharMap m;
  m.level = 1;
  m.source = std::move(source);
  m.target = std::move(target);
  // In a level-1 map the slots stand for the seven-bit characters 0 to 127 themselves. Setting
  // each slot's second byte to its own index maps every character to itself; the first byte stays
  // zero.
  for (std::size_t i = 0; i < 128; ++i) m.entries[2 * i + 1] = static_cast<std::uint8_t>(i);
  return m;
}

void setEntry(CharMap& m, std::uint8_t c, std::uint8_t b0, std::uint8_t b1) {
  // The slot is chosen by the low seven bits. A level-2 character such as 0xE9 lands in slot 0x69,
  // and a level-1 character such as '[' lands in slot 0x5B.
  m.entries[2 * (c & 0x7F)] = b0;
  m.entries[2 * (c & 0x7F) + 1] = b1;
}

std::string translated(const CharMap& m, std::string text) {
  translateText(m, text);
  return text;
}

Bytes mapFile(const std::vector<CharMap>& maps) {
  Bytes out;
  // The file image is the 12-byte header followed by one 288-byte record per map, in the given
  // order.
  encodeMapHeader(out);
  for (const CharMap& m : maps) m.encodeTo(out);
  return out;
}

void putBytes(const ScratchDir& dir, const std::string& name, const Bytes& bytes) {
  dir.put(name, std::string(bytes.begin(), bytes.end()));
}

Bytes readBytes(const std::string& path) {
  std::string s;
  // A failed read is reported here with its path and yields an empty byte vector, so the caller's
  // size checks fail next.
  EXPECT_TRUE(readWholeFile(path, s)) << path;
  return Bytes(s.begin(), s.end());
}

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs fn in a child process and collects its exit status and standard
// output (the start-up failure prints there and ends the program).
template <typename Fn>
RunResult runChild(Fn fn) {
  // The child sends its standard output into the pipe and runs fn. The parent reads until end of
  // file, then collects the exit status.
  int fds[2];
  // If the pipe cannot be made, the default result is status -1 with no output.
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    fn();
    // std::_Exit ends the forked copy without running exit handlers or destructors inherited from
    // the test process. A start-up failure inside fn sets its own status instead.
    std::_Exit(0);
  }
  ::close(fds[1]);
  RunResult r;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal rather than an exit reports -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs a program with arguments, standard error collected.
RunResult runProgram(const std::vector<std::string>& args) {
  // This works like runChild, but it collects standard error and replaces the child with the
  // program named by args[0].
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    std::vector<char*> argv;
    // execv takes non-const char pointers. The strings in args stay alive in the child until the
    // exec.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    // Status 127 means the exec itself failed.
    std::_Exit(127);
  }
  ::close(fds[1]);
  RunResult r;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, std::size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// mkmaps is run from the build's binary directory, which KORVANE_BIN_DIR names.
const std::string kMkmaps = std::string(KORVANE_BIN_DIR) + "/mkmaps";

// ---------------------------------------------------------------- mkmaps

TEST(MkmapsTest, WritesTheRecordLayoutByteForByte) {
  ScratchDir dir;
  // A source gives source, target and level lines, then one line per character. Each holds a hex
  // character and a result: a hex byte, quoted text, two hex bytes, or "=" for unchanged. "#"
  // starts a comment outside quotes.
  dir.put("latin.txt",
          "# comment line\n"
          "source LATIN-1\ntarget IBMPC\nlevel 2\n"
          "E9  82        # e acute\n"
          "C6  \"AE\"      # two characters\n"
          "A4  45 55     # the same as hex bytes\n"
          "D7  =\n"
          "A3  \"#\"       # a quoted '#' is no comment\n");
  // A level-1 source with CRLF line ends is accepted.
  dir.put("swedish.txt", "source SWEDISH\r\ntarget IBMPC\r\nlevel 1\r\n5B 8E\r\n");
  dir.put("out.txt", "source IBMPC\ntarget LATIN-1\nlevel 2\n82 E9\n");
  // Arguments are the read-map file, the write-map file, then the sources. Maps whose target is
  // IBMPC go to the read file, and the one whose source is IBMPC goes to the write file.
  const RunResult r = runProgram({kMkmaps, dir / "read.dat", dir / "write.dat", dir / "latin.txt",
                                  dir / "out.txt", dir / "swedish.txt"});
  ASSERT_EQ(r.status, 0) << r.output;

  const Bytes rd = readBytes(dir / "read.dat");
  // 12 header bytes plus two 288-byte records: latin.txt and swedish.txt.
  ASSERT_EQ(rd.size(), 12u + 2 * 288u);
  // The header is four zero bytes and then "IBMPC" padded with NULs to eight bytes.
  EXPECT_EQ(Bytes(rd.begin(), rd.begin() + 12), (Bytes{0, 0, 0, 0, 'I', 'B', 'M', 'P', 'C', 0, 0, 0}));
  const std::uint8_t* latin = rd.data() + 12;
  // A record starts with 16 bytes whose byte 6 holds the level. Then come the source and target
  // names, each NUL-padded to eight bytes, and then 256 entry bytes: 32 + 256 = 288.
  EXPECT_EQ(Bytes(latin, latin + 32),
            (Bytes{0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   'L', 'A', 'T', 'I', 'N', '-', '1', 0, 'I', 'B', 'M', 'P', 'C', 0, 0, 0}));
  auto entry = [](const std::uint8_t* rec, int at) { return Bytes{rec[at], rec[at + 1]}; };
  // A one-byte result is stored as (0, byte), and two characters are stored as themselves.
  EXPECT_EQ(entry(latin, 32 + 2 * (0xE9 - 128)), (Bytes{0, 0x82}));
  EXPECT_EQ(entry(latin, 32 + 2 * (0xC6 - 128)), (Bytes{'A', 'E'}));
  // Two hex bytes give the same entry as the quoted pair would.
  EXPECT_EQ(entry(latin, 32 + 2 * (0xA4 - 128)), (Bytes{'E', 'U'}));
  EXPECT_EQ(entry(latin, 32 + 2 * (0xA3 - 128)), (Bytes{0, '#'}));
  // "=" and any character not listed both store the unchanged pair (1, '?').
  EXPECT_EQ(entry(latin, 32 + 2 * (0xD7 - 128)), (Bytes{1, '?'}));
  EXPECT_EQ(entry(latin, 32 + 2 * (0x80 - 128)), (Bytes{1, '?'}));  // not listed
  // The second record starts 288 bytes after the first.
  const std::uint8_t* swedish = rd.data() + 12 + 288;
  EXPECT_EQ(swedish[6], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(swedish + 16), 8), std::string("SWEDISH\0", 8));
  // A level-1 entry sits at 32 + 2 * character, with no offset of 128.
  EXPECT_EQ(entry(swedish, 32 + 2 * 0x5B), (Bytes{0, 0x8E}));
  EXPECT_EQ(entry(swedish, 32 + 2 * 'A'), (Bytes{0, 'A'}));  // not listed: itself

  const Bytes wr = readBytes(dir / "write.dat");
  ASSERT_EQ(wr.size(), 12u + 288u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wr.data()) + 12 + 16, 16),
            std::string("IBMPC\0\0\0LATIN-1\0", 16));
  // The write map is indexed from the PC side: 0x82 maps back to 0xE9.
  EXPECT_EQ(entry(wr.data() + 12, 32 + 2 * (0x82 - 128)), (Bytes{0, 0xE9}));
}

TEST(MkmapsTest, RefusesFaultySourcesAndWritesNothing) {
  struct Case {
    const char* source;
    const char* error;
  };
  // Each faulty source must end mkmaps with status 1 and print the given text, or its start, on
  // standard error.
  const Case cases[] = {
      {"source X\ntarget IBMPC\n", "source, target and level are required"},
      {"source X\ntarget IBMPC\nlevel 3\n", "line 3: level must be 1 or 2"},
      {"source TOOLONGNAME\ntarget IBMPC\nlevel 2\n", "line 1: charset name"},
      {"source X\nsource Y\ntarget IBMPC\nlevel 2\n", "line 2: \"source\" given twice"},
      {"E9 82\nsource X\ntarget IBMPC\nlevel 2\n", "line 1: source, target and level must come"},
      {"source X\ntarget IBMPC\nlevel 2\n41 42\n", "line 4: character must be a hex byte"},
      {"source X\ntarget IBMPC\nlevel 1\nC1 42\n", "line 4: character must be a hex byte"},
      {"source X\ntarget IBMPC\nlevel 1\n41 \"AB\"\n", "line 4: level-1 result must be one byte"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 \"abc\"\n", "line 4: result must be one or two bytes"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 01 41\n", "line 4: first of two bytes"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 0A\n", "line 4: result must not hold NUL, CR or LF"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 \"a\n", "line 4: bad quoted text"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 zz\n", "line 4: result must be"},
      {"source X\ntarget IBMPC\nlevel 2\nE9 41\nE9 42\n", "line 5: character given twice"},
      {"source X\ntarget Y\nlevel 2\n", "exactly one of source and target must be IBMPC"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.put("bad.txt", c.source);
    const RunResult r = runProgram({kMkmaps, dir / "r.dat", dir / "w.dat", dir / "bad.txt"});
    EXPECT_EQ(r.status, 1) << c.source;
    EXPECT_NE(r.output.find(c.error), std::string::npos) << c.source << "\ngot: " << r.output;
    // No read-map file may exist after any refusal.
    EXPECT_FALSE(File::openRaw(dir / "r.dat", O_RDONLY).isOpen()) << c.source;
  }
}

// ---------------------------------------------------------------- loading

TEST(CharMapsLoadTest, LoadsFilesCompiledByMkmaps) {
  CharMaps maps;
  // These are the maps built from the program's shipped sources into the binary directory.
  ASSERT_EQ(maps.load(KORVANE_BIN_DIR), CharMaps::LoadStatus::kOk);
  for (const char* name : {"LATIN-1", "CP850", "CP866", "KOI8-R", "MAC"}) {
    const CharMap* r = maps.findReadMap(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->level, 2);
    EXPECT_EQ(r->target, "IBMPC");
    const CharMap* w = maps.findWriteMap(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->source, "IBMPC");
  }
  // Read lookups take a name with an optional level after a blank, as in a CHRS value.
  ASSERT_NE(maps.findReadMap("ASCII 1"), nullptr);
  EXPECT_EQ(maps.findReadMap("ASCII 1")->level, 1);
  ASSERT_NE(maps.findWriteMap("ASCII"), nullptr);
}

TEST(CharMapsLoadTest, BadHeaderNamesTheFileAndLeavesNoMaps) {
  const std::string good(reinterpret_cast<const char*>(mapFile({level2("MAC", "IBMPC")}).data()), 12 + 288);
  // The bad headers are an empty file, a header cut at 9 bytes, the name in lower case, and the
  // name at offset 0 instead of 4.
  const std::string headers[] = {"", std::string("\0\0\0\0IBMP", 9), std::string("\0\0\0\0ibmpc\0\0\0", 12),
                                 std::string("IBMPC\0\0\0\0\0\0\0", 12)};
  for (const std::string& bad : headers) {
    ScratchDir dir;
    dir.put("readmaps.dat", bad);
    dir.put("writmaps.dat", good);
    CharMaps maps;
    // The OLD map checks that a failed load also clears maps held from before.
    maps.readLevel2.push_back(level2("OLD", "IBMPC"));
    EXPECT_EQ(maps.load(dir.path()), CharMaps::LoadStatus::kBadReadFile);
    EXPECT_TRUE(maps.readLevel1.empty() && maps.readLevel2.empty() && maps.writeLevel2.empty());
    EXPECT_EQ(mapFileName(CharMaps::LoadStatus::kBadReadFile), "readmaps.dat");

    ScratchDir dir2;
    dir2.put("readmaps.dat", good);
    dir2.put("writmaps.dat", bad);
    // With a good read file, only the write file's header is to blame.
    EXPECT_EQ(maps.load(dir2.path()), CharMaps::LoadStatus::kBadWriteFile);
    EXPECT_EQ(mapFileName(CharMaps::LoadStatus::kBadWriteFile), "writmaps.dat");
  }
}

TEST(CharMapsLoadTest, StartUpEndsWithTheExactMessageOnABadHeader) {
  for (const char* file : {"readmaps.dat", "writmaps.dat"}) {
    ScratchDir dir;
    dir.put(file, "not a map file");
    // Only the writmaps.dat case goes through the no-argument form, which reads config().dataDir.
    const bool configured = std::string(file) == "writmaps.dat";
    const RunResult r = runChild([&] {
      // The lambda returns void, so returning the void call is the same as calling and returning.
      if (!configured) return loadCharMaps(dir.path());
      config().dataDir = dir.path();  // the start-up form takes the configured directory
      loadCharMaps();
    });
    // A bad header ends the child with status 255 and prints one line on standard output.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.output, "Invalid charset translation file " + std::string(file) + ".\n");
  }
  ScratchDir fine;  // no files at all: nothing to translate with, no failure
  const RunResult r = runChild([&] { loadCharMaps(fine.path()); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
}

TEST(CharMapsLoadTest, FilesTheDataDirectoryLacksComeFromThePristineCopies) {
  // A data directory without readmaps.dat but with its own writmaps.dat:
  // the read maps come from the pristine copies, the write maps stay its own.
  ScratchDir data, pristine;
  putBytes(pristine, "readmaps.dat", mapFile({level2("LATIN-1", "IBMPC")}));
  putBytes(pristine, "writmaps.dat", mapFile({level2("IBMPC", "LATIN-1")}));
  putBytes(data, "writmaps.dat", mapFile({level2("IBMPC", "MAC")}));
  CharMaps maps;
  // Each map file missing from the data directory is taken from the pristine directory; a file
  // that is present stays its own. So LATIN-1 writes are not found, since only the data
  // directory's writmaps.dat is read.
  ASSERT_EQ(maps.load(data.path(), pristine.path()), CharMaps::LoadStatus::kOk);
  EXPECT_NE(maps.findReadMap("LATIN-1 2"), nullptr);
  EXPECT_NE(maps.findWriteMap("MAC"), nullptr);
  EXPECT_EQ(maps.findWriteMap("LATIN-1"), nullptr);
  // Without a pristine directory the missing readmaps.dat just means no read maps.
  ASSERT_EQ(maps.load(data.path()), CharMaps::LoadStatus::kOk);
  EXPECT_EQ(maps.findReadMap("LATIN-1 2"), nullptr) << "no fallback, no read maps";

  // A damaged pristine copy is as fatal as a damaged file of the data directory.
  putBytes(pristine, "readmaps.dat", Bytes(20, 0));
  EXPECT_EQ(maps.load(data.path(), pristine.path()), CharMaps::LoadStatus::kBadReadFile);

  // The start-up form falls back to the program's pristine directory.
  putBytes(pristine, "readmaps.dat", mapFile({level2("KOI8-R", "IBMPC")}));
  // pristineDir is the global the start-up form falls back to. It is cleared and charMaps() reset
  // afterwards so later tests start without these maps.
  pristineDir = pristine.path();
  loadCharMaps(data.path());
  pristineDir.clear();
  EXPECT_NE(charMaps().findReadMap("KOI8-R"), nullptr);
  charMaps() = CharMaps{};
}

TEST(CharMapsLoadTest, TruncatedRecordsAndOtherLevelsAreSkipped) {
  CharMap odd = level2("ODD", "IBMPC");
  Bytes file = mapFile({level2("FIRST", "IBMPC"), level1("SECOND", "IBMPC"), odd});
  // Records with level 0, 3 or 0x0102 are skipped. Skipping 0x0102 shows a level is not judged by
  // one of its bytes alone.
  for (const std::uint16_t level : {0, 3, 0x0102}) {
    odd.level = level;
    odd.encodeTo(file);
  }
  level2("CUT", "IBMPC").encodeTo(file);
  // Dropping one byte leaves CUT short, so it is skipped too.
  file.resize(file.size() - 1);  // the last record comes up short

  ScratchDir dir;
  putBytes(dir, "READMAPS.DAT", file);  // names copied from DOS are found in any case
  CharMaps maps;
  ASSERT_EQ(maps.load(dir.path()), CharMaps::LoadStatus::kOk);
  // The two level-2 maps are FIRST and the first ODD, written while it still had level 2.
  ASSERT_EQ(maps.readLevel2.size(), 2u);
  EXPECT_EQ(maps.readLevel2[0].source, "FIRST");
  EXPECT_EQ(maps.readLevel2[1].source, "ODD");
  ASSERT_EQ(maps.readLevel1.size(), 1u);
  EXPECT_EQ(maps.readLevel1[0].source, "SECOND");
  EXPECT_TRUE(maps.writeLevel1.empty() && maps.writeLevel2.empty());  // no writmaps.dat
}

TEST(CharMapsLoadTest, NamesPaddedWithBlanksOrNulsMatch) {
  Bytes file = mapFile({level2("X", "IBMPC"), level2("Y", "IBMPC")});
  const std::string blankPadded = "MAC     IBMPC   ";
  // The first record's names start at 12 + 16. The second record's names are overwritten 288 bytes
  // further on. Trailing blanks and NULs both end a name.
  std::copy(blankPadded.begin(), blankPadded.end(), file.begin() + 12 + 16);
  const std::string nulPadded("KOI8-R\0\0IBMPC\0\0\0", 16);
  std::copy(nulPadded.begin(), nulPadded.end(), file.begin() + 12 + 288 + 16);
  CharMaps maps;
  ASSERT_TRUE(parseMapFile(file, maps.readLevel1, maps.readLevel2));
  EXPECT_EQ(maps.readLevel2[0].source, "MAC");
  EXPECT_EQ(maps.readLevel2[0].target, "IBMPC");
  // Lookup ignores case and takes the level after the name.
  EXPECT_EQ(maps.findReadMap("mac 2"), &maps.readLevel2[0]);
  EXPECT_EQ(maps.findReadMap("KOI8-R 2"), &maps.readLevel2[1]);
}

TEST(CharMapsLoadTest, HostileFilesNeverCrash) {
  // Every length around the record boundaries, filled with every byte value.
  for (int fill : {0x00, 0x01, 0x20, 0x3F, 0xFF}) {
    // The sizes sit around the boundaries: 12 is the header alone, 300 is one record and 588 is
    // two.
    for (std::size_t size : {12u, 13u, 299u, 300u, 301u, 588u, 4096u}) {
      Bytes file(size, static_cast<std::uint8_t>(fill));
      std::copy_n("IBMPC", 5, file.begin() + 4);
      // at + 8 <= size keeps the level bytes inside the file. Levels alternate 2 and 1 so records
      // land in both lists.
      for (std::size_t at = 12, k = 0; at + 8 <= size; at += 288, ++k) {
        file[at + 6] = k % 2 ? 1 : 2;  // levels that count, over hostile entries
        file[at + 7] = 0;
      }
      CharMaps maps;
      ASSERT_TRUE(parseMapFile(file, maps.readLevel1, maps.readLevel2));
      maps.writeLevel1 = maps.readLevel1;
      maps.writeLevel2 = maps.readLevel2;
      MsgRecord rec;
      // The from field starts at its 35-byte limit, so any translation that grew it would show in
      // the check below.
      setField(rec.from, std::string(35, '\xE9'));
      rec.bodyLines.append(std::string(300, '\xC6') + "\n");
      for (const auto& m : maps.readLevel2) {
        setField(rec.charset, m.source);
        translateMsg(maps, rec, MapDirection::kRead);
        EXPECT_LE(fieldView(rec.from).size(), 35u);
      }
    }
  }
}

// ---------------------------------------------------------------- lookup

TEST(CharMapsLookupTest, LevelDecidesWhichListIsSearchedFirst) {
  CharMaps maps;
  maps.readLevel1 = {level1("LATIN-1", "IBMPC"), level1("SWEDISH", "IBMPC"), level1("LONGNAME", "IBMPC")};
  maps.readLevel2 = {level2("LATIN-1", "IBMPC"), level2("IBMPC", "IBMPC")};
  const CharMap* l1 = &maps.readLevel1[0];
  const CharMap* l2 = &maps.readLevel2[0];
  const CharMap* swedish = &maps.readLevel1[1];
  struct Case {
    const char* value;
    const CharMap* want;
  };
  // Traced cases: the named level is searched first, then the other, so "SWEDISH 2" finds the
  // level-1 map. No level means 2. Blanks around the parts, a leading zero and any case are
  // accepted, but levels other than 1 and 2 are not. Names compare on their first eight
  // characters, so "LONGNAMEXYZ" finds LONGNAME. IBMPC is never found, even with an IBMPC map
  // listed.
  const Case cases[] = {
      {"LATIN-1 2", l2},        {"LATIN-1", l2},        {"LATIN-1 1", l1},
      {"latin-1   1", l1},      {"  LATIN-1 02", l2},   {"LATIN-1 3", nullptr},
      {"LATIN-1 0", nullptr},   {"LATIN-1 x", nullptr}, {"SWEDISH 2", swedish},
      {"SWEDISH", swedish},     {"LATIN-1X 2", nullptr}, {"LONGNAMEXYZ 1", &maps.readLevel1[2]},
      {"IBMPC 2", nullptr},     {"ibmpc", nullptr},     {"", nullptr},
      {"CP850 2", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(maps.findReadMap(c.value), c.want) << c.value;

  maps.writeLevel1 = {level1("IBMPC", "ASCII"), level1("IBMPC", "VT100")};
  maps.writeLevel2 = {level2("IBMPC", "ASCII")};
  // Write lookups match the target name without a level, level 2 first; IBMPC again finds nothing.
  EXPECT_EQ(maps.findWriteMap("ASCII"), &maps.writeLevel2[0]);
  EXPECT_EQ(maps.findWriteMap("vt100"), &maps.writeLevel1[1]);
  EXPECT_EQ(maps.findWriteMap("LATIN-1"), nullptr);
  EXPECT_EQ(maps.findWriteMap("IBMPC"), nullptr);
}

// ---------------------------------------------------------------- translation

TEST(CharMapsTranslateTest, EntriesOfALevelTwoMap) {
  CharMap m = level2("X", "IBMPC");
  // In a level-2 entry, a first byte of 0 replaces the character by the second byte. A first byte
  // of 32 or more writes both bytes. The remaining lines show the cases that leave the character
  // unchanged.
  setEntry(m, 0xE9, 0, 0x82);  // replaced
  setEntry(m, 0xE8, 1, 0x8A);  // b0 1 with anything but '?' also replaces
  setEntry(m, 0xC6, 'A', 'E'); // doubled
  setEntry(m, 0xE0, 0, '?');   // replaced by '?'
  setEntry(m, 0xE1, 1, '?');   // stays
  setEntry(m, 0xE2, 5, 'x');   // b0 2-31: stays
  setEntry(m, 0xE3, 0, 0);     // would end the text early: stays
  setEntry(m, 0xE4, 0, '\n');  // would split the line: stays
  setEntry(m, 0xE5, 'Z', '\r');
  EXPECT_EQ(translated(m, "caf\xE9 \xE8 \xC6sop \xE0\xE1\xE2\xE3\xE4\xE5 plain [a]\n"),
            "caf\x82 \x8A AEsop ?\xE1\xE2\xE3\xE4\xE5 plain [a]\n");
}

TEST(CharMapsTranslateTest, LevelOneChangesOnlySevenBitCharactersAndKeepsLineEnds) {
  CharMap m = level1("SWEDISH", "IBMPC");
  // Level 1 changes only characters below 0x80 and uses only the second byte. It never changes CR
  // or LF, and ignores results of LF or NUL.
  setEntry(m, '[', 0xAA, 0x8E);  // the first byte is not used
  setEntry(m, '\n', 0, 'X');
  setEntry(m, '\r', 0, 'X');
  setEntry(m, 'a', 0, '\n');
  setEntry(m, 'b', 0, 0);
  EXPECT_EQ(translated(m, "[ab]\xC6\r\n"), "\x8E" "ab]\xC6\r\n");
}

// A name or subject is translated whole and the result cut at its field's
// limit: a field at its limit is not left in the other character set.
TEST(CharMapsTranslateTest, TranslatedFieldsAreCutAtTheirLimit) {
  CharMap m = level2("X", "IBMPC");
  setEntry(m, 0xC6, 'A', 'E');
  setEntry(m, 0xE9, 0, 'e');
  struct Case {
    std::string in;
    std::size_t limit;
    std::string want;
  };
  // The limit is the longest text allowed: 35 for names, 71 for subjects. The cut falls on a byte,
  // so half of a two-character result can remain, as "A" does.
  const Case cases[] = {
      {std::string(32, 'n') + "\xC6", 35, std::string(32, 'n') + "AE"},
      {std::string(33, 'n') + "\xC6", 35, std::string(33, 'n') + "AE"},  // grows to the limit
      {std::string(34, 'n') + "\xC6", 35, std::string(34, 'n') + "A"},   // already at it: cut
      {std::string(33, 'n') + "\xC6\xE9", 35, std::string(33, 'n') + "AE"},
      {"\xC6\xE9" + std::string(31, 'n') + "\xC6", 35, "AEe" + std::string(31, 'n') + "A"},
      {std::string(35, '\xE9'), 35, std::string(35, 'e')},  // a full field of one-character results
      {"\xC6" + std::string(34, '\xE9'), 35, "AE" + std::string(33, 'e')},
      {std::string(69, 'n') + "\xC6", 71, std::string(69, 'n') + "AE"},
      {std::string(70, 'n') + "\xC6", 71, std::string(70, 'n') + "A"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    translateLimited(m, text, c.limit);
    EXPECT_EQ(text, c.want) << c.in;
  }
}

TEST(CharMapsTranslateTest, MessageFieldsLinesAndControlLines) {
  CharMap m = level2("LATIN-1", "IBMPC");
  setEntry(m, 0xE9, 0, 0x82);
  setEntry(m, 0xC6, 'A', 'E');
  CharMaps maps;
  maps.readLevel2 = {m};
  MsgRecord rec;
  setField(rec.charset, "LATIN-1 2");
  setField(rec.from, std::string(33, 'n') + "\xC6\xE9");
  setField(rec.to, "Ren\xE9");
  setField(rec.subject, std::string(69, 's') + "\xC6");
  // The CHRS control line and the body's ^A line stay untranslated, while extra lines and ordinary
  // body lines are translated.
  rec.controlLines.append("\x01" "CHRS: LATIN-1 2 \xE9\n");
  rec.extraLines.append("\xC6x\n");
  rec.bodyLines.append("\x01PID: \xE9\n");
  rec.bodyLines.append("Caf\xE9 \xC6\xC6\xC6\n");
  rec.bodyLines.append("");
  // The result 1 says a map was applied.
  EXPECT_EQ(translateMsg(maps, rec, MapDirection::kRead), 1);
  EXPECT_EQ(fieldView(rec.from), std::string(33, 'n') + "AE");
  EXPECT_EQ(fieldView(rec.to), "Ren\x82");
  EXPECT_EQ(fieldView(rec.subject), std::string(69, 's') + "AE");
  EXPECT_EQ(rec.controlLines.head()->text, "\x01" "CHRS: LATIN-1 2 \xE9\n");
  EXPECT_EQ(rec.extraLines.head()->text, "AEx\n");
  const LINE* line = rec.bodyLines.head();
  EXPECT_EQ(line->text, "\x01PID: \xE9\n");
  EXPECT_EQ(line->next->text, "Caf\x82 AEAEAE\n");
  EXPECT_EQ(fieldView(rec.charset), "LATIN-1 2");  // reading leaves the value
}

TEST(CharMapsTranslateTest, ResultsAndCharsetValuesOfBothDirections) {
  CharMap read = level2("LATIN-1", "IBMPC");
  setEntry(read, 0xE9, 0, 0x82);
  CharMap write = level2("IBMPC", "LATIN-1");
  write.level = 7;  // the known names decide the level written
  setEntry(write, 0x82, 0, 0xE9);
  CharMap other = level1("IBMPC", "FOO");
  CharMaps maps;
  maps.readLevel2 = {read, level2("IBMPC", "IBMPC")};
  maps.writeLevel2 = {write, level2("IBMPC", "SWEDISH")};
  maps.writeLevel1 = {other};

  struct Case {
    MapDirection dir;
    const char* value;
    int result;
    const char* valueAfter;
    const char* textAfter;
  };
  // Reading IBMPC, in any case and at any level, counts as done without translating. An unknown
  // name or a bad level returns 0. Writing sets the value to name plus level, including "IBMPC 2".
  // A name with no write map returns 0 and keeps its value.
  const Case cases[] = {
      {MapDirection::kRead, "LATIN-1 2", 1, "LATIN-1 2", "\x82"},
      {MapDirection::kRead, "IBMPC 1", 1, "IBMPC 1", "\xE9"},  // never translated
      {MapDirection::kRead, "ibmpc 7", 1, "ibmpc 7", "\xE9"},
      {MapDirection::kRead, "CP850 2", 0, "CP850 2", "\xE9"},
      {MapDirection::kRead, "LATIN-1 3", 0, "LATIN-1 3", "\xE9"},
      {MapDirection::kWrite, "LATIN-1", 1, "LATIN-1 2", "\xE9"},
      {MapDirection::kWrite, "\x82", 0, "\x82", "\x82"},
      {MapDirection::kWrite, "FOO", 1, "FOO 1", "\x82"},
      {MapDirection::kWrite, "SWEDISH", 1, "SWEDISH 1", "\x82"},
      {MapDirection::kWrite, "IBMPC", 1, "IBMPC 2", "\x82"},
      {MapDirection::kWrite, "KOI8-R", 0, "KOI8-R", "\x82"},
  };
  for (const Case& c : cases) {
    MsgRecord rec;
    setField(rec.charset, c.value);
    const bool reading = c.dir == MapDirection::kRead;
    rec.bodyLines.append(reading ? "\xE9" : "\x82");
    EXPECT_EQ(translateMsg(maps, rec, c.dir), c.result) << c.value;
    EXPECT_EQ(fieldView(rec.charset), c.valueAfter) << c.value;
    EXPECT_EQ(rec.bodyLines.head()->text, c.textAfter) << c.value;
  }
}

// ---------------------------------------------------------------- shipped maps

TEST(ShippedMapsTest, ControlLineToScreenAndBack) {
  CharMaps maps;
  ASSERT_EQ(maps.load(KORVANE_BIN_DIR), CharMaps::LoadStatus::kOk);

  // A message as a base reads it: the CHRS line fills the value.
  MsgRecord rec;
  rec.bodyLines.append("\x01" "CHRS: LATIN-1 2\n");
  rec.bodyLines.append("Gr\xFC\xDF" "e aus K\xF6ln, \xC6r\xF8 \x80" "5 \xBD\n");
  setField(rec.from, "J\xFCrgen M\xFCller");
  // parseControlLines takes the charset value from the CHRS line.
  parseControlLines(rec, rec.bodyLines.head(), baseformat::kFido);
  ASSERT_EQ(fieldView(rec.charset), "LATIN-1 2");
  EXPECT_EQ(translateMsg(maps, rec, MapDirection::kRead), 1);
  // Characters without a PC counterpart come out as plain ASCII letters, one or two per character.
  EXPECT_EQ(rec.bodyLines.head()->next->text, "Gr\x81\xE1" "e aus K\x94ln, \x92r" "o EU5 \xAB\n");
  EXPECT_EQ(fieldView(rec.from), "J\x81rgen M\x81ller");

  // Saving in an area that writes LATIN-1.
  MsgRecord out;
  setField(out.charset, "LATIN-1");
  out.bodyLines.append("Gr\x81\xE1" "e \xC9\xCD\xBB \xB0\n");
  EXPECT_EQ(translateMsg(maps, out, MapDirection::kWrite), 1);
  EXPECT_EQ(fieldView(out.charset), "LATIN-1 2");
  // PC-only characters come out as plain ASCII substitutes, and the value gains the level, 2.
  EXPECT_EQ(out.bodyLines.head()->text, "Gr\xFC\xDF" "e +=+ #\n");

  // Cyrillic is spelled out in Latin letters on the PC screen.
  MsgRecord ru;
  setField(ru.charset, "CP866 2");
  ru.bodyLines.append("\x8F\xE0\xA8\xA2\xA5\xE2 \x86\xE3\xAA\n");
  EXPECT_EQ(translateMsg(maps, ru, MapDirection::kRead), 1);
  EXPECT_EQ(ru.bodyLines.head()->text, "Privet Zhuk\n");
}

TEST(ShippedMapsTest, LettersSharedWithLatinOneRoundTrip) {
  CharMaps maps;
  ASSERT_EQ(maps.load(KORVANE_BIN_DIR), CharMaps::LoadStatus::kOk);
  const CharMap* toLatin = maps.findWriteMap("LATIN-1");
  const CharMap* fromLatin = maps.findReadMap("LATIN-1 2");
  ASSERT_TRUE(toLatin && fromLatin);
  // e acute, u umlaut, A umlaut, n tilde, sharp s, one half, guillemet,
  // pound, inverted question mark, micro.
  const std::string pc = "\x82\x81\x8E\xA4\xE1\xAB\xAE\x9C\xA8\xE6";
  const std::string latin = "\xE9\xFC\xC4\xF1\xDF\xBD\xAB\xA3\xBF\xB5";
  // Each listed letter goes to LATIN-1 and back to the same PC byte.
  EXPECT_EQ(translated(*toLatin, pc), latin);
  EXPECT_EQ(translated(*fromLatin, latin), pc);
}

}  // namespace
