// kvmsg: look into a message base or post to it from the shell.
//
//   kvmsg list [--json] BASE
//   kvmsg show [--json] BASE POS
//   kvmsg post BASE                      (message on standard input)
//   kvmsg delete BASE POS
//   kvmsg lastread BASE [--user N] [--set POS]
//   kvmsg relink BASE [--keep-links] [--strip-re]
//   kvmsg search BASE TERMS              (the quick-search syntax)
//
// Exit codes: 0 success, 1 the base reported an error, 2 bad usage.
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/msgbase/ctrlline.h"
#include "editor/msgbase/fsys.h"
#include "editor/msgbase/hudson/hudson.h"
#include "editor/msgbase/relink.h"
#include "editor/msgbase/search/searchscan.h"
#include "tools/kvmsg/basespec.h"
#include "tools/kvmsg/json.h"
#include "tools/kvmsg/post.h"

namespace {

constexpr int kOk = 0, kBaseError = 1, kUsage = 2;

void usage() {
  std::fputs(
      "usage: kvmsg list [--json] BASE\n"
      "       kvmsg show [--json] BASE POS\n"
      "       kvmsg post BASE < message\n"
      "       kvmsg delete BASE POS\n"
      "       kvmsg lastread BASE [--user N] [--set POS]\n"
      "       kvmsg relink BASE [--keep-links] [--strip-re]\n"
      "       kvmsg search BASE TERMS\n"
      "BASE is one of:",
      stderr);
  std::size_t n;
  const BaseKind* k = baseKinds(n);
  for (std::size_t i = 0; i < n; ++i) std::fprintf(stderr, " %s", k[i].usage);
  std::fputs("\n", stderr);
}

int usageError(const std::string& why) {
  std::fprintf(stderr, "kvmsg: %s\n", why.c_str());
  usage();
  return kUsage;
}

// The texts of the base error codes.
const char* errorText(int code) {
  switch (code) {
    case 2: return "a file could not be opened or read";
    case 3: return "out of memory, or the path is missing";
    case 4: return "a file could not be written";
    case 5: return "the base directory or files are missing or inconsistent";
    case 6: return "no message at that position";
    case 8: return "the base is locked by another program";
    case 9: return "the base or the message is busy";
    case 11: return "a free frame where a message was expected";
    case 12: return "a message longer than its frame, or a corrupt length";
    default: return "unknown error";
  }
}

int baseError(const std::string& spec, int code) {
  std::fprintf(stderr, "kvmsg: %s: %s (code %d)\n", spec.c_str(), errorText(code), code);
  return kBaseError;
}

// Text output shows control bytes in caret form, so hostile texts cannot
// drive the terminal: 01h as ^A, 7Fh as ^?, and the 8-bit controls
// 80h-9Fh with a meta prefix (9Bh, which starts an escape sequence on a
// terminal that honours 8-bit controls, as M-^[).
std::string printable(std::string_view s) {
  std::string out;
  for (const char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c < 0xA0) {
      out += "M-";
      c = static_cast<unsigned char>(c - 0x80);
    }
    if (c < 0x20) {
      out += '^';
      out += static_cast<char>(c + '@');
    } else if (c == 0x7F) {
      out += "^?";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string attrNames(std::uint32_t bits) {
  std::string out;
  for (const AttrName& a : kAttrNames) {
    if (!(bits & a.mask)) continue;
    if (!out.empty()) out += ' ';
    out += a.name;
  }
  return out;
}

bool parsePos(const std::string& s, std::int32_t& pos) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  pos = std::atoi(s.c_str());
  return true;
}

// A user number or key: any 32-bit value. JAM keys are CRC-32 values of
// names, most of them ten digits long.
bool parseUser(const std::string& s, std::uint32_t& user) {
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (v > UINT32_MAX) return false;
  user = static_cast<std::uint32_t>(v);
  return true;
}

struct Args {
  std::string command;
  bool json = false;
  std::optional<std::uint32_t> user;
  std::optional<std::int32_t> set;
  bool keepLinks = false;
  bool stripRe = false;
  std::vector<std::string> words;  // BASE and POS
};

// Reads a full message and applies its control lines, so that zones, points
// and domains are known.
bool readFull(MsgBase& b, std::int32_t pos, int format) {
  if (!b.selectMsg(pos)) return false;
  const bool ok = b.readMsg(readflag::kText | readflag::kChain);
  b.releaseMsg();
  if (ok) parseControlLines(b.record, b.record.bodyLines.head(), format);
  return ok;
}

int cmdList(MsgBase& b, const Args& a, int format) {
  for (std::int32_t pos = 1; pos <= b.msgCount(); ++pos) {
    if (!readFull(b, pos, format)) return baseError(a.words[0], b.lastError);
    const MsgRecord& r = b.record;
    if (a.json) {
      std::printf("%s\n", messageJson(r, false).c_str());
    } else {
      std::printf("%d\t%u\t%s\t%s\t%s\t%s\t%s\n", r.position, r.number,
                  printable(fieldView(r.from)).c_str(), printable(fieldView(r.to)).c_str(),
                  printable(fieldView(r.subject)).c_str(), dateText(r.written).c_str(),
                  attrNames(r.attr).c_str());
    }
  }
  return kOk;
}

int cmdShow(MsgBase& b, const Args& a, int format, std::int32_t pos) {
  if (!readFull(b, pos, format)) return baseError(a.words[0], b.lastError);
  const MsgRecord& r = b.record;
  if (a.json) {
    std::printf("%s\n", messageJson(r, true).c_str());
    return kOk;
  }
  std::printf("Message: %d (#%u)\n", r.position, r.number);
  std::printf("From:    %s  %s\n", printable(fieldView(r.from)).c_str(),
              printable(getaddress(r.orig)).c_str());
  std::printf("To:      %s  %s\n", printable(fieldView(r.to)).c_str(),
              printable(getaddress(r.dest)).c_str());
  std::printf("Subject: %s\n", printable(fieldView(r.subject)).c_str());
  std::printf("Date:    %s\n", dateText(r.written).c_str());
  if (r.arrivedValid && r.arrived.tm_mday) std::printf("Arrived: %s\n", dateText(r.arrived).c_str());
  std::printf("Attr:    %s\n", attrNames(r.attr).c_str());
  if (r.replyTo) std::printf("Reply to: %u\n", r.replyTo);
  if (r.replies[0]) {
    std::printf("Replies:");
    for (int i = 0; i < MsgRecord::kMaxReplies && r.replies[i]; ++i) std::printf(" %u", r.replies[i]);
    std::printf("\n");
  }
  std::printf("\n");
  for (const LINE& l : r.bodyLines) {
    std::string_view t = l.text;
    if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    std::printf("%s\n", printable(t).c_str());
  }
  return kOk;
}

// Rebuilds the reply links and says how many headers changed; messages that
// could not be read or written make the exit code 1.
int cmdRelink(MsgBase& b, const Args& a, int format) {
  RelinkOptions opt;
  opt.clearLinks = !a.keepLinks;
  opt.stripPrefixes = a.stripRe;
  const RelinkResult r = relinkReplies(b, format, opt);
  std::printf("%d messages, %d headers rewritten\n", b.msgCount(), r.rewritten);
  if (r.unreadable != 0)
    std::fprintf(stderr, "kvmsg: %s: %d messages could not be read and keep their links\n",
                 a.words[0].c_str(), r.unreadable);
  if (r.writeFailures != 0)
    std::fprintf(stderr, "kvmsg: %s: %d headers could not be written\n", a.words[0].c_str(), r.writeFailures);
  return r.ok() ? kOk : baseError(a.words[0], r.lastError);
}

// Reads and checks the message to post before the base is touched, so a
// refused post leaves nothing behind, not even a new empty base.
std::optional<std::string> readPost(MsgRecord& rec) {
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return parsePost(input, now, rec);
}

int cmdPost(MsgBase& b, const Args& a, MsgRecord&& post) {
  b.record = std::move(post);
  if (!b.writeMsg(0)) return baseError(a.words[0], b.lastError);
  // Squish leaves record.number alone on a new write; the new message is
  // always the last one.
  const std::uint32_t number = b.record.number != 0 ? b.record.number : b.posToNumber(b.msgCount());
  std::printf("%u\n", number);
  return kOk;
}

// Prints the position of every message the quick search TERMS finds, in
// the order of the walk (backwards with a leading "-").
int cmdSearch(MsgBase& base, const std::string& terms) {
  const QuickSearch q = parseQuickSearch(terms);
  ScanHooks hooks;
  hooks.found = [](std::int32_t pos) {
    std::printf("%d\n", pos);
    return FoundStep::kNext;
  };
  ScanCounts counts;
  scanBase(base, q.groups, matchmode::kPlain, searchReadMode(q.groups),
           scanRangeFor(base.msgCount(), 0, q.backwards, true), counts, hooks);
  return kOk;
}

Args parseArgs(int argc, char** argv, std::optional<std::string>& err) {
  Args a;
  if (argc < 2) {
    err = "missing command";
    return a;
  }
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string w = argv[i];
    if (w == "--json") {
      a.json = true;
    } else if (w == "--keep-links") {
      a.keepLinks = true;
    } else if (w == "--strip-re") {
      a.stripRe = true;
    } else if (w == "--user") {
      std::uint32_t v;
      if (i + 1 >= argc || !parseUser(argv[i + 1], v)) {
        err = "--user needs a number from 0 to 4294967295";
        return a;
      }
      a.user = v;
      ++i;
    } else if (w == "--set") {
      std::int32_t v;
      if (i + 1 >= argc || !parsePos(argv[i + 1], v)) {
        err = "--set needs a number";
        return a;
      }
      a.set = v;
      ++i;
    } else if (w.size() > 1 && w[0] == '-' && !(a.command == "search" && a.words.size() == 1)) {
      // Not so for the terms of a search, which follow its base and may
      // begin with "-" (backwards).
      err = "unknown option " + w;
      return a;
    } else {
      a.words.push_back(w);
    }
  }
  return a;
}

int run(int argc, char** argv) {
  std::optional<std::string> err;
  const Args a = parseArgs(argc, argv, err);
  if (err) return usageError(*err);
  if (a.command == "-h" || a.command == "--help") {
    usage();
    return kOk;
  }
  struct Shape {
    const char* name;
    std::size_t words;
    bool json, user, set, relink;
  };
  static constexpr Shape kShapes[] = {
      {"list", 1, true, false, false, false},    {"show", 2, true, false, false, false},
      {"post", 1, false, false, false, false},   {"delete", 2, false, false, false, false},
      {"lastread", 1, false, true, true, false}, {"relink", 1, false, false, false, true},
      {"search", 2, false, false, false, false},
  };
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes)
    if (a.command == s.name) shape = &s;
  if (!shape) return usageError("unknown command '" + a.command + "'");
  if (a.words.size() != shape->words) return usageError("wrong number of arguments for " + a.command);
  if ((a.json && !shape->json) || (a.user && !shape->user) || (a.set && !shape->set) ||
      ((a.keepLinks || a.stripRe) && !shape->relink))
    return usageError("option not allowed for " + a.command);
  std::int32_t pos = 0;
  if (shape->words == 2 && a.command != "search" && !parsePos(a.words[1], pos))
    return usageError("POS must be a number");

  MsgBaseParams p;
  if (auto e = parseBaseSpec(a.words[0], p)) return usageError(*e);
  MsgRecord post;
  if (a.command == "post") {
    if (auto e = readPost(post)) return usageError(*e);
  }
  if (a.user) {
    p.user = *a.user;
    p.jamUserKey = *a.user;
  }
  // Only posting may create a base; looking into a missing one is an error.
  if (a.command != "post" && (p.format == baseformat::kFido || p.format == baseformat::kHudson) &&
      !msgfs::isDirectory(p.path))
    return baseError(a.words[0], msgerr::kBase);
  if (a.command != "post" && p.format == baseformat::kJam && !msgfs::exists(p.path + ".jhr"))
    return baseError(a.words[0], msgerr::kBase);
  if (a.command != "post" && p.format == baseformat::kSquish && !msgfs::exists(p.path + ".sqd"))
    return baseError(a.words[0], msgerr::kBase);
  // A Hudson board lives in a shared set of files that open never creates.
  if (a.command == "post" && p.format == baseformat::kHudson && !createHudsonBase(p.path))
    return baseError(a.words[0], msgerr::kWrite);
  std::unique_ptr<MsgBase> base = createMsgBase(p);
  if (!base) {
    std::fprintf(stderr, "kvmsg: %s: this kind of base is not available in this build\n",
                 a.words[0].c_str());
    return kBaseError;
  }
  if (!base->open()) return baseError(a.words[0], base->lastError);
  int rc = kOk;
  if (a.command == "list") {
    rc = cmdList(*base, a, p.format);
  } else if (a.command == "show") {
    rc = cmdShow(*base, a, p.format, pos);
  } else if (a.command == "post") {
    rc = cmdPost(*base, a, std::move(post));
  } else if (a.command == "delete") {
    if (!base->selectMsg(pos) || !base->removeMsg()) rc = baseError(a.words[0], base->lastError);
  } else if (a.command == "search") {
    rc = cmdSearch(*base, a.words[1]);
  } else if (a.command == "relink") {
    rc = cmdRelink(*base, a, p.format);
  } else if (a.command == "lastread") {
    if (a.set && !base->setLastRead(*a.set)) {
      rc = baseError(a.words[0], base->lastError);
    } else {
      std::printf("%d\n", base->getLastRead());
    }
  }
  base->releaseMsg();
  base->close();
  return rc;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
