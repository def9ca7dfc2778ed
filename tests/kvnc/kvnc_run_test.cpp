// End-to-end runs of the built kvnc program: its console texts and exit
// codes, and the three output files read back through the index module.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/nlgen.h"
#include "bp/bplus.h"
#include "bp/nodeidx.h"
#include "kvnc/nlparse.h"
#include "tests/e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int code = -1;
  std::string out;
};

// Runs kvnc in dir with the given argument text (test-made, trusted). A
// run that hangs is killed after two minutes and gives no exit code.
RunResult run_kvnc(const fs::path& dir, const std::string& args = "") {
  const std::string cmd =
      "cd '" + dir.string() + "' && exec timeout -s KILL 120 '" KORVANE_BIN_DIR "/kvnc' " + args + " 2>&1";
  RunResult r;
  std::FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kBanner = "KVNC 1.51.1 - Korvane nodelist compiler\n\n";

// Starts kvnc on a configuration file with its output thrown away. The
// signals the tests send get their default action and are not blocked, as
// a test run in the background may have been started with SIGINT ignored.
pid_t spawn_kvnc(const fs::path& cfg) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t set;
  sigemptyset(&set);
  posix_spawnattr_setsigmask(&attr, &set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&set, sig);
  posix_spawnattr_setsigdefault(&attr, &set);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string program = KORVANE_BIN_DIR "/kvnc", arg = cfg.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &files, &attr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// Waits (up to two minutes) until the three temporary files of the kvnc
// run pid exist and its address index has reached at least `bytes`.
bool compile_reached(const fs::path& dir, pid_t pid, std::uintmax_t bytes) {
  const std::string tag = "." + std::to_string(pid) + ".tmp";
  for (int i = 0; i < 2400; ++i) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(dir / ("nodelist.kvi" + tag), ec);
    if (!ec && size >= bytes && fs::exists(dir / ("userlist.kvi" + tag)) &&
        fs::exists(dir / ("nodelist.kvn" + tag)))
      return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    ::usleep(50000);
  }
  return false;
}

std::vector<std::string> temp_files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KvncRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvrunXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  bool no_output_files() const {
    for (const char* f : {"nodelist.kvn", "nodelist.kvi", "userlist.kvi"})
      if (fs::exists(dir_ / f)) return false;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".tmp") return false;
    return true;
  }

  fs::path dir_;
};

// Every entry of both indexes, decoded.
struct Decoded {
  std::vector<nodeidxrec> nodes;
  std::multimap<std::string, nodeidxrec> users;  // turned name -> record
};

Decoded read_indexes(const fs::path& dir) {
  Decoded d;
  IX_DESC nodes, users;
  open_index((dir / "nodelist.kvi").string(), nodes, 1);
  nodes.compare = addr_comp;
  ENTRY e;
  for (int r = first_key(e, nodes); r == 1; r = next_key(e, nodes)) {
    EXPECT_EQ(e.key_length, kNodeIdxSize);
    EXPECT_EQ(e.dta_length, 0);
    d.nodes.push_back(decode_nodeidx({e.key.data(), kNodeIdxSize}));
  }
  close_index(nodes);
  open_index((dir / "userlist.kvi").string(), users, 1);
  users.compare = user_comp;
  for (int r = first_key(e, users); r == 1; r = next_key(e, users)) {
    EXPECT_EQ(e.dta_length, kNodeIdxSize);
    d.users.emplace(get_key(e), decode_nodeidx(get_data(e)));
  }
  close_index(users);
  return d;
}

// nodelist.kvn as its list of names.
std::vector<std::string> read_kvn(const fs::path& p) {
  const std::string s = slurp(p);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = static_cast<unsigned char>(s[i]);
    names.push_back(s.substr(i + 1, n));
    i += 1 + n;
  }
  return names;
}

// The fields of the nodelist line at a file offset (system name onwards).
std::vector<std::string> fields_at(const std::string& file, std::int32_t pos) {
  const std::string s = slurp(file);
  std::string line = s.substr(static_cast<std::size_t>(pos));
  line = line.substr(0, line.find_first_of("\r\n"));
  std::vector<std::string> f;
  std::size_t i = 0;
  for (;;) {
    const std::size_t c = line.find(',', i);
    f.push_back(line.substr(i, c == std::string::npos ? std::string::npos : c - i));
    if (c == std::string::npos) break;
    i = c + 1;
  }
  return f;
}

std::string underscores_to_blanks(std::string s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

TEST_F(KvncRun, CompilesRealNodelistsAndFindsEveryEntry) {
  fs::copy_file(KORVANE_TEST_DATA "/kvnc/fidonet.122", dir_ / "fidonet.122");
  fs::copy_file(KORVANE_TEST_DATA "/kvnc/tqwnet.233", dir_ / "tqwnet.233");
  write("boss.pnt", ";comment\r\nBoss,2:221/6\r\n,66,FPoint,Ylojarvi,Tommi_Koivula,-Unpublished-,300,PING\r\n");
  fs::create_directory(dir_ / "out");
  const std::string d = dir_.string();
  // Names spelled the DOS way find the files in any case; nodelist.kvn
  // holds them as spelled on disk, so the editor finds them too.
  write("kvnc.cfg", "NODELIST " + d + "/FIDONET.*\nNODELIST " + d + "/TqwNet.233\nNODELIST " + d +
                        "/boss.pnt boss\nNODEPATH " + d + "/out\n");
  const RunResult r = run_kvnc(dir_);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, kBanner + "Compiling " + d + "/fidonet.122... done.\n" + "Compiling " + d +
                       "/tqwnet.233... done.\n" + "Compiling " + d + "/boss.pnt... done.\n")
      << "no progress figures when the output is no terminal";

  const fs::path out = dir_ / "out";
  const std::vector<std::string> lists = read_kvn(out / "nodelist.kvn");
  ASSERT_EQ(lists, (std::vector<std::string>{d + "/fidonet.122", d + "/tqwnet.233", d + "/boss.pnt"}));
  const Decoded idx = read_indexes(out);
  ASSERT_EQ(idx.nodes.size(), 30u + 18u + 1u);
  ASSERT_EQ(idx.users.size(), idx.nodes.size());

  // Every address entry points at the system-name field of its line, and
  // the user index holds the same record under the line's turned-around
  // sysop name.
  std::map<int, int> per_list;
  for (const nodeidxrec& n : idx.nodes) {
    ++per_list[n.status];
    ASSERT_LT(n.status, lists.size());
    const std::vector<std::string> f = fields_at(lists[n.status], n.pos);
    ASSERT_GE(f.size(), 3u);
    const std::string name = turn_name(underscores_to_blanks(f[2]));
    auto [lo, hi] = idx.users.equal_range(name);
    bool found = false;
    for (auto it = lo; it != hi; ++it)
      found = found || (it->second.zone == n.zone && it->second.net == n.net &&
                        it->second.node == n.node && it->second.point == n.point &&
                        it->second.pos == n.pos && it->second.status == n.status);
    EXPECT_TRUE(found) << name;
  }
  EXPECT_EQ(per_list, (std::map<int, int>{{0, 30}, {1, 18}, {2, 1}}));

  // Look-ups the way the editor makes them.
  IX_DESC nodes, users;
  open_index((out / "nodelist.kvi").string(), nodes, 1);
  nodes.compare = addr_comp;
  open_index((out / "userlist.kvi").string(), users, 1);
  users.compare = user_comp;
  auto by_address = [&](nodeidxrec want, nodeidxrec& got) {
    ENTRY e;
    set_key(e, std::span<const std::uint8_t>(encode_nodeidx(want).data(), kNodeIdxAddrSize));
    const int r = locate_key(e, nodes);
    if (r != EOIX) got = decode_nodeidx({e.key.data(), kNodeIdxSize});
    return r;
  };
  nodeidxrec got;
  ASSERT_EQ(by_address({2, 201, 111, 0, 0, 0}, got), 1);
  EXPECT_EQ(fields_at(lists[got.status], got.pos)[0], "Capital_City");
  ASSERT_EQ(by_address({2, 201, 112, 0, 0, 0}, got), 0) << "not listed: the next one in order";
  EXPECT_EQ(got.node, 133);
  ASSERT_EQ(by_address({1337, 1, 106, 0, 0, 0}, got), 1);
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(fields_at(lists[1], got.pos)[0], "-.sOUNDGARDEn.-");
  ASSERT_EQ(by_address({2, 221, 6, 66, 0, 0}, got), 1);
  EXPECT_EQ(fields_at(lists[2], got.pos)[2], "Tommi_Koivula");
  ASSERT_EQ(by_address({2, 2, 0, 0, 0, 0}, got), 1) << "the Zone line itself";
  EXPECT_EQ(fields_at(lists[0], got.pos)[0], "Eur_(122)");

  ENTRY u;
  set_key(u, std::string("dossche"));
  ASSERT_EQ(locate_key(u, users), 1) << "a last name alone finds the sysop";
  EXPECT_STREQ(get_key(u), "Dossche, Ward");
  set_key(u, std::string("Felten"));
  ASSERT_EQ(locate_key(u, users), 1);
  int feltens = 0;
  do {
    ++feltens;
  } while (next_key(u, users) == 1 && std::string(get_key(u)).rfind("Felten", 0) == 0);
  EXPECT_EQ(feltens, 5) << "Bjorn Felten is sysop of five lines of the excerpt";
  close_index(nodes);
  close_index(users);
  for (const auto& e : fs::directory_iterator(out)) EXPECT_NE(e.path().extension(), ".tmp");
}

TEST_F(KvncRun, ConfigurationFaultsWriteNothing) {
  struct Case {
    std::string cfg, args, out;
  };
  const std::vector<Case> cases = {
      {"", "", kBanner + "Error opening configuration kvnc.cfg.\n"},
      {"", "other.cfg", kBanner + "Using configuration file other.cfg.\n\nError opening configuration other.cfg.\n"},
      {"NODELIST a.txt\nNODES b.txt\n", "", kBanner + "Unknown keyword 'NODES', line 2.\n"},
      {"NODELIST a.txt Points25\n", "", kBanner + "Syntax error 'Points25', line 1.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cfg);
    fs::remove(dir_ / "kvnc.cfg");
    if (!c.cfg.empty()) write("kvnc.cfg", c.cfg);
    const RunResult r = run_kvnc(dir_, c.args);
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(no_output_files());
  }
  std::string many;
  for (int i = 0; i < 32; ++i) many += "NODELIST n" + std::to_string(i) + ".txt\n";
  write("my.cfg", many);
  const RunResult r = run_kvnc(dir_, "my.cfg");
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, kBanner + "Using configuration file my.cfg.\n\nToo many nodelists.\nToo many nodelists.\n");
  EXPECT_TRUE(no_output_files());
}

// A fatal index error names the file and why; the temporary files go.
TEST_F(KvncRun, OutputFileThatCannotBeWrittenIsFatalAndNamed) {
  const std::string d = dir_.string();
  write("kvnc.cfg", "NODELIST x.txt 2\nNODEPATH " + d + "/no/such/dir\n");
  RunResult r = run_kvnc(dir_);
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, kBanner + "\nFATAL ERROR!\nCannot open/close index " + d +
                       "/no/such/dir/nodelist.kvn: No such file or directory.\n\n");
  EXPECT_TRUE(no_output_files());

  // Everything compiled, but the address index cannot take its place.
  write("x.txt", "Zone,2,Z2,Town,Zone_Sysop\n");
  write("kvnc.cfg", "NODELIST x.txt\n");
  fs::create_directory(dir_ / "nodelist.kvi");
  r = run_kvnc(dir_);
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out, kBanner + "Compiling x.txt... done.\n\nFATAL ERROR!\nCannot open/close index nodelist.kvi: Is a directory.\n\n");
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  EXPECT_FALSE(fs::exists(dir_ / "userlist.kvi"));
}

// A list that cannot be opened or read fails the run, named with the
// reason; the other lists are still tried, and the indexes of the previous
// run stay exactly as they were.
TEST_F(KvncRun, ListThatCannotBeCompiledFailsAndKeepsThePreviousIndexes) {
  write("good.txt", "Zone,2,Z2,Town,Zone_Sysop\n,5,BBS,Town,Joe_Sysop\n");
  write("kvnc.cfg", "NODELIST good.txt\n");
  ASSERT_EQ(run_kvnc(dir_).code, 0);
  std::map<std::string, std::string> before;
  for (const char* f : {"nodelist.kvn", "nodelist.kvi", "userlist.kvi"}) before[f] = slurp(dir_ / f);

  write("more.txt", "Zone,3,Z3,Town,Other_Sysop\n");
  fs::create_directory(dir_ / "sub.txt");
  write("kvnc.cfg", "NODELIST good.txt\nNODELIST missing.txt\nNODELIST none.*\nNODELIST sub.txt\nNODELIST more.txt\n");
  const RunResult r = run_kvnc(dir_);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + "Compiling good.txt... done.\n" +
                       "Compiling missing.txt... Error opening nodelist missing.txt: No such file or directory.\n" +
                       "Compiling none.*... Error opening nodelist none.*: no file matches.\n" +
                       "Compiling sub.txt... Error opening nodelist sub.txt: a directory, not a regular file.\n" +
                       "Compiling more.txt... done.\n" +
                       "\n3 of 5 nodelists could not be compiled; the index files were left as they were.\n");
  for (const auto& [f, bytes] : before) EXPECT_EQ(slurp(dir_ / f), bytes) << f;
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// Only regular files are read: a device or a pipe named as a nodelist would
// never end (or never begin), and a directory holds no lines. Each is named
// and fails the run like a missing list.
TEST_F(KvncRun, NamesThatAreNoRegularFileAreRefused) {
  write("good.txt", "Zone,2,Z2,Town,Zone_Sysop\n,5,BBS,Town,Joe_Sysop\n");
  write("kvnc.cfg", "NODELIST good.txt\n");
  ASSERT_EQ(run_kvnc(dir_).code, 0);
  std::map<std::string, std::string> before;
  for (const char* f : {"nodelist.kvn", "nodelist.kvi", "userlist.kvi"}) before[f] = slurp(dir_ / f);

  ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0600), 0);
  fs::create_directory(dir_ / "lists.d");
  fs::create_symlink("/dev/zero", dir_ / "zero.lnk");
  write("kvnc.cfg", "NODELIST /dev/zero\nNODELIST /dev/null\nNODELIST pipe.txt\nNODELIST lists.d\n"
                    "NODELIST zero.lnk\nNODELIST good.txt\n");
  const RunResult r = run_kvnc(dir_);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + "Compiling /dev/zero... Error opening nodelist /dev/zero: a device, not a regular file.\n" +
                       "Compiling /dev/null... Error opening nodelist /dev/null: a device, not a regular file.\n" +
                       "Compiling pipe.txt... Error opening nodelist pipe.txt: a pipe, not a regular file.\n" +
                       "Compiling lists.d... Error opening nodelist lists.d: a directory, not a regular file.\n" +
                       "Compiling zero.lnk... Error opening nodelist zero.lnk: a device, not a regular file.\n" +
                       "Compiling good.txt... done.\n" +
                       "\n5 of 6 nodelists could not be compiled; the index files were left as they were.\n");
  for (const auto& [f, bytes] : before) EXPECT_EQ(slurp(dir_ / f), bytes) << f;
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// An interrupt, a termination request or a hang-up at any point of a
// compile removes the run's temporary files; the indexes of the previous
// run stay exactly as they were, and the program ends by that signal.
TEST_F(KvncRun, InterruptedCompileLeavesNoTemporaryFiles) {
  const std::string d = dir_.string();
  write("small.txt", "Zone,2,Z2,Town,Zone_Sysop\n,5,BBS,Town,Joe_Sysop\n");
  write("kvnc.cfg", "NODELIST " + d + "/small.txt\nNODEPATH " + d + "\n");
  ASSERT_EQ(run_kvnc(dir_).code, 0);
  std::map<std::string, std::string> before;
  for (const char* f : {"nodelist.kvn", "nodelist.kvi", "userlist.kvi"}) before[f] = slurp(dir_ / f);

  write("nodelist.122", nlgen::generate(60000, 11, nullptr));
  write("kvnc.cfg", "NODELIST " + d + "/small.txt\nNODELIST " + d + "/nodelist.122\nNODEPATH " + d + "\n");
  struct Point {
    int sig;
    std::uintmax_t index_bytes;  // size of the address index being written
  };
  for (const Point& p : {Point{SIGINT, 0}, Point{SIGTERM, 60000}, Point{SIGHUP, 250000},
                         Point{SIGINT, 700000}}) {
    SCOPED_TRACE(std::string(strsignal(p.sig)) + " at " + std::to_string(p.index_bytes));
    const pid_t pid = spawn_kvnc(dir_ / "kvnc.cfg");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(compile_reached(dir_, pid, p.index_bytes));
    ASSERT_EQ(::kill(pid, p.sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == p.sig) << status;
    EXPECT_EQ(temp_files_in(dir_), std::vector<std::string>{});
    for (const auto& [f, bytes] : before) EXPECT_EQ(slurp(dir_ / f), bytes) << f;
  }
}

// A run killed so that it could not clean up (SIGKILL, a power cut) leaves
// its temporary files; the next run removes them. Temporary files of a
// process that still runs, and files that are not ours, stay.
TEST_F(KvncRun, TemporaryFilesOfAKilledRunAreRemovedByTheNext) {
  const std::string d = dir_.string();
  write("nodelist.122", nlgen::generate(60000, 12, nullptr));
  write("kvnc.cfg", "NODELIST " + d + "/nodelist.122\nNODEPATH " + d + "\n");
  const pid_t pid = spawn_kvnc(dir_ / "kvnc.cfg");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(compile_reached(dir_, pid, 60000));
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
  const std::string killed = "." + std::to_string(pid) + ".tmp";
  ASSERT_EQ(temp_files_in(dir_), (std::vector<std::string>{"nodelist.kvi" + killed, "nodelist.kvn" + killed,
                                                            "userlist.kvi" + killed}));

  const std::string running = "nodelist.kvi." + std::to_string(::getpid()) + ".tmp";
  std::vector<std::string> kept = {"nodelist.kvi.12x.tmp", "notes.123.tmp", running, "userlist.kvi.tmp"};
  std::sort(kept.begin(), kept.end());
  for (const std::string& f : kept) write(f, "x");
  write("small.txt", "Zone,2,Z2,Town,Zone_Sysop\n");
  write("kvnc.cfg", "NODELIST small.txt\n");
  const RunResult r = run_kvnc(dir_);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + "Removed 3 temporary files left by an interrupted run.\nCompiling small.txt... done.\n");
  EXPECT_EQ(temp_files_in(dir_), kept);
  EXPECT_EQ(read_indexes(dir_).nodes.size(), 1u);
}

// -h and --help explain the program instead of reading a file named "-h";
// other options and extra words are refused.
TEST_F(KvncRun, HelpAndBadArguments) {
  write("kvnc.cfg", "NODELIST x.txt\n");
  for (const char* help : {"-h", "--help"}) {
    const RunResult r = run_kvnc(dir_, help);
    EXPECT_EQ(r.code, 0) << help;
    EXPECT_EQ(r.out.rfind(kBanner + "Usage: kvnc [configuration file]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("-h, --help"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Compiling"), std::string::npos) << r.out;
    EXPECT_TRUE(no_output_files());
  }
  RunResult r = run_kvnc(dir_, "-x");
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out.rfind(kBanner + "Unknown option -x.\n\nUsage: kvnc", 0), 0u) << r.out;
  r = run_kvnc(dir_, "kvnc.cfg more.cfg");
  EXPECT_EQ(r.code, 255);
  EXPECT_EQ(r.out.rfind(kBanner + "Too many arguments.\n\nUsage: kvnc", 0), 0u) << r.out;
  EXPECT_TRUE(no_output_files());
}

// In a terminal the share read so far is shown while a list compiles.
TEST_F(KvncRun, ProgressIsShownInATerminal) {
  if (!e2e::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  write("nodelist.122", nlgen::generate(2000, 7, nullptr));
  write("kvnc.cfg", "NODELIST nodelist.*\n");
  const fs::path raw = dir_ / "raw.out";
  e2e::TmuxSession tmux(80, 10);
  // The program waits for a key until the pane's output is being recorded.
  ASSERT_TRUE(tmux.start({"sh", "-c", "cd '" + dir_.string() + "' && read go && exec '" KORVANE_BIN_DIR "/kvnc'"}));
  tmux.tmux({"pipe-pane", "-t", "kv:0.0", "-o", "cat > '" + raw.string() + "'"});
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("nodelist.122... done.")) << tmux.capture();
  std::string bytes;
  for (int i = 0; i < 100 && bytes.find("done.") == std::string::npos; ++i) {
    ::usleep(50000);
    bytes = slurp(raw);
  }
  EXPECT_NE(bytes.find("000%\b\b\b\b"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\b\b\b\bdone."), std::string::npos) << bytes;
}

// A line longer than 254 characters counts with its first 254; its tail
// never becomes a line of its own. An empty list and a list without zone
// compile to nothing; a rerun replaces the files.
TEST_F(KvncRun, LongLinesEmptyListsAndReruns) {
  std::string longline = ",13,Long_BBS,Town,Long_Sysop,-Unpublished-,300," + std::string(230, 'X');
  longline += ",99,Fake,Town,Fake_Sysop";
  write("long.txt", "Zone,1,Z1,Town,Zone_Sysop\r\nHost,5,H5,Town,Host_Sysop\r\n" + longline +
                        "\r\n,14,Next_BBS,Town,Next_Sysop\r\n");
  write("empty.txt", "");
  write("nozone.txt", ",1,BBS,Town,Sysop\n");
  write("kvnc.cfg", "NODELIST long.txt\nNODELIST empty.txt\nNODELIST nozone.txt\n");
  for (int pass = 0; pass < 2; ++pass) {
    const RunResult r = run_kvnc(dir_);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, kBanner + "Compiling long.txt... done.\nCompiling empty.txt... done.\n" +
                                           "Compiling nozone.txt... done.\n");
    const Decoded idx = read_indexes(dir_);
    std::vector<int> nodes;
    for (const nodeidxrec& n : idx.nodes) nodes.push_back(n.node);
    EXPECT_EQ(nodes, (std::vector<int>{0, 0, 13, 14}));
    EXPECT_EQ(idx.users.count("Sysop, Long"), 1u);
    EXPECT_EQ(idx.users.count("Sysop, Fake"), 0u);
  }
}

// A generated world-shaped nodelist: every line can be found by its address
// and by its sysop name, and the entry found points at its own line.
TEST_F(KvncRun, EveryGeneratedEntryIsFoundByAddressAndName) {
  std::vector<nlgen::GenNode> gen;
  write("nodelist.122", nlgen::generate(3000, 5, &gen));
  write("kvnc.cfg", "NODELIST nodelist.*\n");
  const RunResult r = run_kvnc(dir_);
  ASSERT_EQ(r.code, 0) << r.out;
  IX_DESC nodes, users;
  open_index((dir_ / "nodelist.kvi").string(), nodes, 1);
  nodes.compare = addr_comp;
  open_index((dir_ / "userlist.kvi").string(), users, 1);
  users.compare = user_comp;
  std::int32_t last_pos = -1;
  for (const nlgen::GenNode& g : gen) {
    SCOPED_TRACE(getaka(g.addr) + " " + g.sysop);
    const auto key = encode_nodeidx({g.addr.zone, g.addr.net, g.addr.node, g.addr.point, 0, 0});
    ENTRY e;
    set_key(e, std::span<const std::uint8_t>(key.data(), kNodeIdxAddrSize));
    ASSERT_EQ(locate_key(e, nodes), 1);
    const nodeidxrec rec = decode_nodeidx({e.key.data(), kNodeIdxSize});
    EXPECT_GT(rec.pos, last_pos) << "entries follow the file";
    last_pos = rec.pos;
    EXPECT_EQ(underscores_to_blanks(fields_at((dir_ / "nodelist.122").string(), rec.pos)[2]), g.sysop);

    ENTRY u;
    set_key(u, turn_name(g.sysop));
    set_data(u, encode_nodeidx(rec));
    EXPECT_EQ(find_exact(u, users), 1);
  }
  ENTRY e;
  int count = 0;
  for (int r2 = first_key(e, users); r2 == 1; r2 = next_key(e, users)) ++count;
  EXPECT_EQ(count, static_cast<int>(gen.size()));
  close_index(nodes);
  close_index(users);
}

}  // namespace
