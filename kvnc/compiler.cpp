#include "kvnc/compiler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bp/bp_err.h"
#include "bp/bplus.h"
#include "bp/nodeidx.h"
#include "common/dirutil.h"
#include "common/fileio.h"
#include "common/strutil.h"
#include "common/textfile.h"
#include "kvnc/nlparse.h"

namespace {

// Longest nodelist line read; the rest of a longer line is skipped, so it
// cannot turn into lines of its own.
constexpr std::size_t kNodelistLineMax = 254;

// The temporary files of this run. A signal handler must be able to remove
// them, so their names live in fixed arrays, changed only while the ending
// signals are blocked; g_temp_count tells how many are in use.
constexpr int kTempFiles = 3;
char g_temp_names[kTempFiles][PATH_MAX];
volatile std::sig_atomic_t g_temp_count = 0;
// The output file being worked on, so that a fatal error can name it.
const std::string* g_current = nullptr;
std::FILE* g_out = stdout;

// Signals whose default action ends the program and that can arrive from
// outside while a compile runs (an interrupt, a hang-up, a closed pipe, a
// file size limit): each would leave the temporary files behind.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

// Holds the ending signals back while it lives; one that arrives meanwhile
// is acted on when it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = ending_signals();
    ::sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// Registers a temporary file before it is created. A name too long for the
// array cannot be created either (the open fails), so it is not kept: a cut
// name could name another file.
void add_temp_file(const std::string& path) {
  if (path.size() >= PATH_MAX || g_temp_count >= kTempFiles) return;
  SignalsHeld held;
  std::memcpy(g_temp_names[g_temp_count], path.c_str(), path.size() + 1);
  g_temp_count = g_temp_count + 1;
}

void remove_temp_files() {
  SignalsHeld held;
  for (int i = 0; i < g_temp_count; ++i) ::unlink(g_temp_names[i]);
  g_temp_count = 0;
}

// Only async-signal-safe calls: unlink the prepared names, then let the
// signal take its default action, so the parent sees how the program ended.
extern "C" void on_ending_signal(int sig) {
  const int saved = errno;
  for (int i = 0; i < g_temp_count; ++i) ::unlink(g_temp_names[i]);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered as soon as the handler returns
  errno = saved;
}

// Catches the ending signals for the time of a compile, those only that
// would end the program: a signal the program was started with ignored
// (nohup, a background job) stays ignored, and one that the host program
// handles itself (a benchmark's or fuzzer's timer) stays its own.
class EndingSignalHandlers {
 public:
  EndingSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction sa {};
      sa.sa_handler = on_ending_signal;
      sigfillset(&sa.sa_mask);
      installed_[i] = ::sigaction(kEndingSignals[i], nullptr, &old_[i]) == 0 &&
                      (old_[i].sa_flags & SA_SIGINFO) == 0 && old_[i].sa_handler == SIG_DFL &&
                      ::sigaction(kEndingSignals[i], &sa, nullptr) == 0;
    }
  }
  ~EndingSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      if (installed_[i]) ::sigaction(kEndingSignals[i], &old_[i], nullptr);
  }
  EndingSignalHandlers(const EndingSignalHandlers&) = delete;
  EndingSignalHandlers& operator=(const EndingSignalHandlers&) = delete;

 private:
  struct sigaction old_[std::size(kEndingSignals)] {};
  bool installed_[std::size(kEndingSignals)] = {};
};

// The fatal error text with the file it happened to; for an open, close or
// rename the system's reason as well, as that is what the user can mend.
void fatal_handler(int code, std::int32_t offset) {
  const int err = errno;
  remove_temp_files();
  if (g_current == nullptr) bp_err::default_handler(code, offset);
  std::string text = bp_err::message(code);
  if (!text.empty() && text.back() == '.') text.pop_back();
  text += ' ';
  text += *g_current;
  if (offset != 0) text += " - Record Number " + std::to_string(offset);
  if (code == bp_err::kOpenClose && err != 0) {
    text += ": ";
    text += std::strerror(err);
  }
  std::fprintf(g_out, "\nFATAL ERROR!\n%s.\n\n", text.c_str());
  std::fflush(g_out);
  std::exit(255);
}

std::string out_path(const std::string& base, const char* name) {
  return base.empty() ? std::string(name) : base + "/" + name;
}

// A temporary name holds the writer's process id: "nodelist.kvi.1234.tmp".
std::string temp_path(const std::string& final_path) {
  return final_path + "." + std::to_string(::getpid()) + ".tmp";
}

// The process id in a temporary name of ours for one of the output files,
// or 0 when the name is not one.
pid_t temp_owner(std::string_view name) {
  for (const char* final : {kNodelistKvn, kNodelistKvi, kUserlistKvi}) {
    const std::string_view f = final;
    if (name.size() <= f.size() + 5 || name.substr(0, f.size()) != f || name[f.size()] != '.' ||
        name.substr(name.size() - 4) != ".tmp")
      continue;
    const std::string_view digits = name.substr(f.size() + 1, name.size() - f.size() - 5);
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return 0;
    return static_cast<pid_t>(std::atol(std::string(digits).c_str()));
  }
  return 0;
}

// Removes the temporary files that an earlier run left in the output
// directory when it was killed (SIGKILL, a power cut) before it could. A
// file whose writer still runs is left alone; a process id that another
// program has taken since keeps its file until a later run.
void remove_stale_temp_files(const std::string& base, std::FILE* out) {
  int removed = 0;
  for (const DirEntry& e : scanDir(base.empty() ? "." : base, "*.tmp")) {
    const pid_t owner = temp_owner(e.name);
    if (owner <= 0 || !e.isFile) continue;
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
    if (::unlink(out_path(base, e.name.c_str()).c_str()) == 0) ++removed;
  }
  if (removed > 0) {
    std::fprintf(out, "Removed %d temporary file%s left by an interrupted run.\n", removed,
                 removed == 1 ? "" : "s");
    std::fflush(out);
  }
}

// The list file of compiled nodelist names.
class KvnWriter {
 public:
  explicit KvnWriter(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) bp_err::error(bp_err::kOpenClose, 0);
  }
  ~KvnWriter() {
    if (fd_ >= 0) ::close(fd_);
  }
  KvnWriter(const KvnWriter&) = delete;
  KvnWriter& operator=(const KvnWriter&) = delete;

  void add(const std::string& name) {
    const std::size_t n = std::min<std::size_t>(name.size(), 255);
    buf_.push_back(static_cast<char>(n));
    buf_.append(name, 0, n);
  }
  // Writes, syncs and closes the file; fatal on failure.
  void finish() {
    std::size_t done = 0;
    while (done < buf_.size()) {
      ssize_t r = ::write(fd_, buf_.data() + done, buf_.size() - done);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) bp_err::error(bp_err::kWrite, 0);
      done += static_cast<std::size_t>(r);
    }
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) bp_err::error(bp_err::kWrite, 0);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::string buf_;
};

// Adds the entries of one line to both indexes.
void index_line(const NodeLine& nl, std::uint16_t list, std::int64_t line_offset, IX_DESC& nodes,
                IX_DESC& users, const std::string& nodes_path, const std::string& users_path) {
  nodeidxrec r;
  r.zone = nl.addr.zone;
  r.net = nl.addr.net;
  r.node = nl.addr.node;
  r.point = nl.addr.point;
  r.status = list;
  r.pos = static_cast<std::int32_t>(line_offset + static_cast<std::int64_t>(nl.system_at));
  const auto rec = encode_nodeidx(r);

  std::string name = turn_name(nl.sysop);
  if (name.size() > static_cast<std::size_t>(kUserKeyMax)) name.resize(kUserKeyMax);
  ENTRY u;
  set_key(u, name);
  set_data(u, rec);
  g_current = &users_path;
  add_key(u, users);

  ENTRY n;
  set_key(n, rec);
  g_current = &nodes_path;
  add_key(n, nodes);
}

// The two indexes being built, with their final names.
struct Indexes {
  IX_DESC nodes, users;
  std::string nodes_path, users_path;
};

// Compiles one list into the indexes; false (with the reason printed) when
// it could not be read whole.
bool compile_one(const _config& cfg, int list, Indexes& ix, KvnWriter& kvn, std::FILE* out,
                 bool progress) {
  const NodelistDef& def = cfg.nodelist[static_cast<std::size_t>(list)];
  aka cur{def.zone, 0, 0, 0};
  mainaka.zone = def.zone;
  std::fprintf(out, "Compiling %s... ", (def.file.empty() ? def.name : def.file).c_str());
  std::fflush(out);
  kvn.add(def.file);
  if (def.file.empty()) {
    std::fprintf(out, "Error opening nodelist %s: no file matches.\n", def.name.c_str());
    return false;
  }
  // Only a regular file is read at all: a device such as /dev/zero never
  // ends, and a FIFO would wait for a writer.
  const char* notRegular = nullptr;
  File file = openRegularFile(def.file, notRegular);
  if (!file) {
    std::fprintf(out, "Error opening nodelist %s: %s.\n", def.file.c_str(),
                 notRegular ? (std::string(notRegular) + ", not a regular file").c_str() : std::strerror(errno));
    return false;
  }
  const std::int64_t size = file.size();
  TextReader in(std::move(file), kNodelistLineMax);
  int shown = -1;
  std::string line;
  for (;;) {
    // The figure shown is how much of the file was read before this line.
    const std::int64_t at = in.offset();
    if (!in.readLine(line)) break;
    const int percent = size > 0 ? static_cast<int>(std::min<std::int64_t>(at * 100 / size, 100)) : 0;
    if (progress && percent != shown) {
      std::fprintf(out, "%3.3u%%\b\b\b\b", static_cast<unsigned>(percent));
      std::fflush(out);
      shown = percent;
    }
    const std::size_t lead = line.find_first_not_of(" \t");
    if (lead == std::string::npos || line[lead] == ';') continue;
    NodeLine nl;
    if (!parse_line(std::string_view(line).substr(lead), def.type, def.zone, cur, nl)) continue;
    if (!address_wanted(cfg, nl.addr)) continue;
    index_line(nl, static_cast<std::uint16_t>(list), in.lineOffset() + static_cast<std::int64_t>(lead),
               ix.nodes, ix.users, ix.nodes_path, ix.users_path);
  }
  if (in.failed()) {
    std::fprintf(out, "Error reading nodelist %s: %s.\n", def.file.c_str(), std::strerror(errno));
    return false;
  }
  std::fprintf(out, "done.\n");
  std::fflush(out);
  return true;
}

void rename_into_place(const std::string& from, const std::string& to) {
  g_current = &to;
  if (::rename(from.c_str(), to.c_str()) != 0) bp_err::error(bp_err::kOpenClose, 0);
}

}  // namespace

bool address_wanted(const _config& cfg, const aka& a) {
  char text[64];
  std::snprintf(text, sizeof text, "%u:%u/%u.%u", static_cast<unsigned>(a.zone),
                static_cast<unsigned>(a.net), static_cast<unsigned>(a.node),
                static_cast<unsigned>(a.point));
  // A pattern written without a point (2:240/12) names the node itself, so
  // for point 0 the text without ".0" is tried as well.
  std::string_view full(text), node = full;
  if (a.point == 0) node = full.substr(0, full.rfind('.'));
  auto matches = [&](const TSTRLIST& patterns) {
    for (int i = 0; i < patterns.count(); ++i)
      if (strmatch(full, patterns.text(i)) || strmatch(node, patterns.text(i)))
        return true;
    return false;
  };
  if (matches(cfg.include)) return true;
  return !matches(cfg.exclude);
}

int compile_all(const _config& cfg, std::FILE* out, bool progress) {
  bp_err::set_handler(fatal_handler);
  g_out = out;
  const std::string& base = cfg.base;
  const std::string kvn_path = out_path(base, kNodelistKvn);
  Indexes ix;
  ix.nodes_path = out_path(base, kNodelistKvi);
  ix.users_path = out_path(base, kUserlistKvi);
  const std::string kvn_tmp = temp_path(kvn_path), nodes_tmp = temp_path(ix.nodes_path),
                    users_tmp = temp_path(ix.users_path);
  EndingSignalHandlers handlers;
  remove_stale_temp_files(base, out);
  for (const std::string* t : {&kvn_tmp, &nodes_tmp, &users_tmp}) add_temp_file(*t);

  g_current = &kvn_path;
  KvnWriter kvn(kvn_tmp);
  g_current = &ix.nodes_path;
  const bool made_nodes = make_index(nodes_tmp, ix.nodes, 1);
  g_current = &ix.users_path;
  if (!made_nodes || !make_index(users_tmp, ix.users, 1)) {
    std::fprintf(out, "\nMemory allocation failed.\n");
    remove_temp_files();
    return 255;
  }
  ix.nodes.compare = addr_comp;
  ix.users.compare = user_comp;

  int failed = 0;
  for (int i = 0; i < cfg.count; ++i)
    if (!compile_one(cfg, i, ix, kvn, out, progress)) ++failed;

  g_current = &ix.nodes_path;
  close_index(ix.nodes);
  g_current = &ix.users_path;
  close_index(ix.users);
  free_index_cache();
  int rc = 0;
  if (failed > 0) {
    // Indexes without the entries of a list would make its systems vanish
    // from the lookup; the previous ones are better than that.
    remove_temp_files();
    std::fprintf(out, "\n%d of %d nodelists could not be compiled; the index files were left as they were.\n",
                 failed, static_cast<int>(cfg.count));
    rc = kListFailed;
  } else {
    g_current = &kvn_path;
    kvn.finish();
    // The three files replace the old ones together: an interrupt during
    // the renames waits until the last one is done.
    SignalsHeld held;
    rename_into_place(nodes_tmp, ix.nodes_path);
    rename_into_place(users_tmp, ix.users_path);
    rename_into_place(kvn_tmp, kvn_path);
    g_temp_count = 0;
  }
  std::fflush(out);
  g_current = nullptr;
  bp_err::set_handler(nullptr);
  return rc;
}
