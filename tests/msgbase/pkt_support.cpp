/*
 * Writes the raw FidoNet type-2+ packet bytes that tests feed to an external tosser, writes a
 * crashmail configuration for a scratch tree, and finds and runs that program without a shell.
 * buildPacket lays out the fixed header field by field with little-endian words, then appends each
 * packed message, using fidoDate for its date text. crashmailConfig must run before the tosser,
 * because it creates the in, out, tmp and pkt directories its text names. runProgram forks,
 * redirects the child's standard streams, execs the path given, and waits for the exit status.
 */
#include "tests/msgbase/pkt_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace pkttest {
namespace {

// Low byte first, as every packet word is little-endian: 0x0102 becomes the bytes 02 01.
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// A NUL-terminated text field of at most `max` characters before the NUL.
void putText(std::string& out, const std::string& text, std::size_t max) {
  // substr clamps to the string's length, so a shorter text is copied whole; the field always
  // takes at most max+1 bytes.
  out += text.substr(0, max);
  out.push_back('\0');
}

std::string addrText(const Addr4& a) {
  std::string s = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point) s += "." + std::to_string(a.point);
  return s;
}

}  // namespace

// Each field is reduced modulo 100 (month modulo 12, made non-negative) so every part stays at two
// digits and the text fits buf. tm_mday 5, tm_mon 4, tm_year 124 and 12:00:00 give "05 May 24
// 12:00:00", 19 characters.
std::string fidoDate(const std::tm& t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d %s %02d  %02d:%02d:%02d", t.tm_mday % 100,
                kMonths[(t.tm_mon % 12 + 12) % 12], (t.tm_year % 100 + 100) % 100, t.tm_hour % 100,
                t.tm_min % 100, t.tm_sec % 100);
  return buf;
}

std::string buildPacket(const Addr4& orig, const Addr4& dest, const std::tm& created,
                        const std::vector<PktMessage>& messages) {
  std::string p;
  put16(p, orig.node);
  put16(p, dest.node);
  // Two-digit years below 70 count as 20xx, the rest as 19xx: tm_year 124 gives 24 and then 2024,
  // and tm_year 95 gives 1995.
  put16(p, static_cast<std::uint16_t>(1900 + (created.tm_year % 100 < 70 ? 100 : 0) + created.tm_year % 100));
  // The month is stored as tm_mon, counting from 0, with no conversion.
  put16(p, static_cast<std::uint16_t>(created.tm_mon));
  put16(p, static_cast<std::uint16_t>(created.tm_mday));
  put16(p, static_cast<std::uint16_t>(created.tm_hour));
  put16(p, static_cast<std::uint16_t>(created.tm_min));
  put16(p, static_cast<std::uint16_t>(created.tm_sec));
  put16(p, 0);  // baud
  put16(p, 2);  // packet version
  put16(p, orig.net);
  put16(p, dest.net);
  p.push_back('\xFE');  // product code, low byte: "no product code"
  p.push_back('\x01');  // major revision
  p.append(8, '\0');    // no password
  put16(p, orig.zone);
  put16(p, dest.zone);
  put16(p, 0);       // aux net
  // 0x0100 goes out as 00 01, the mirror of the 01 00 that the capability word 0x0001 writes
  // below.
  put16(p, 0x0100);  // capability word, byte-swapped validation copy
  p.push_back('\0');  // product code, high byte
  p.push_back('\0');  // minor revision
  put16(p, 0x0001);  // capability word: type 2+
  put16(p, orig.zone);
  put16(p, dest.zone);
  put16(p, orig.point);
  put16(p, dest.point);
  p.append(4, '\0');  // product data
  for (const PktMessage& m : messages) {
    // Each packed message starts with the word 2.
    put16(p, 2);
    put16(p, m.orig.node);
    put16(p, m.dest.node);
    put16(p, m.orig.net);
    put16(p, m.dest.net);
    put16(p, m.attr);
    put16(p, m.cost);
    std::string date = fidoDate(m.written);
    // Pads, or cuts, the date to exactly 19 characters, so with the NUL the field is always 20
    // bytes.
    date.resize(19, ' ');
    p += date;
    p.push_back('\0');
    putText(p, m.to, 35);
    putText(p, m.from, 35);
    putText(p, m.subject, 71);
    std::string text;
    // Every line, the last one included, ends with a carriage return.
    for (const std::string& l : m.lines) text += l + "\r";
    // The limit is the text's own length, so the body is never cut; only its NUL ends it.
    putText(p, text, text.size());
  }
  // Two zero bytes after the last message end the packet.
  put16(p, 0);
  return p;
}

std::string crashmailConfig(const std::string& root, const Addr4& self, const Addr4& peer,
                            const std::vector<TosserArea>& areas) {
  // mkdir failures are not checked, so directories that already exist do not matter.
  for (const char* d : {"/in", "/out", "/tmp", "/pkt"}) ::mkdir((root + d).c_str(), 0755);
  std::ostringstream c;
  c << "SYSOP \"Test Sysop\"\n"
    << "LOGFILE \"" << root << "/crashmail.log\"\n"
    << "LOGLEVEL 6\n"
    << "IMPORTSEENBY\n"
    << "DEFAULTZONE " << self.zone << "\n"
    << "INBOUND \"" << root << "/in\"\n"
    << "OUTBOUND \"" << root << "/out\"\n"
    << "TEMPDIR \"" << root << "/tmp\"\n"
    << "CREATEPKTDIR \"" << root << "/tmp\"\n"
    << "PACKETDIR \"" << root << "/pkt\"\n"
    << "AKA " << addrText(self) << "\n"
    << "DOMAIN \"fidonet\"\n"
    << "NODE " << addrText(peer) << " \"\" \"\"\n"
    << "ROUTE \"*:*/*.*\" \"" << addrText(peer) << "\" " << addrText(self) << "\n";
  for (const TosserArea& a : areas) {
    // Only the tag "NETMAIL" makes a NETMAIL line; every other area gets an AREA line plus an
    // EXPORT line to the peer.
    if (a.tag == "NETMAIL")
      c << "NETMAIL \"NETMAIL\" " << addrText(self) << " " << a.format << " \"" << a.path << "\"\n";
    else
      c << "AREA \"" << a.tag << "\" " << addrText(self) << " " << a.format << " \"" << a.path
        << "\"\nEXPORT " << addrText(peer) << "\n";
  }
  return c.str();
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to "/usr/bin:/bin".
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The bound uses <= so that an empty component after a trailing colon is still tried; empty
  // components mean the current directory.
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string full = (dir.empty() ? "." : dir) + "/" + name;
    // The first executable match in PATH order wins.
    if (::access(full.c_str(), X_OK) == 0) return full;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

int runProgram(const std::vector<std::string>& argv, const std::string& logPath) {
  if (argv.empty()) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  // In the child, a log that cannot be opened leaves standard output and error where they were.
  if (pid == 0) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int null = ::open("/dev/null", O_RDONLY);
    if (log >= 0) {
      ::dup2(log, 1);
      ::dup2(log, 2);
    }
    // Standard input reads /dev/null, so the program gets end-of-file at once if it reads it.
    if (null >= 0) ::dup2(null, 0);
    std::vector<char*> args;
    // execv takes char* arrays; the strings in argv outlive the call, since exec replaces the
    // process or _exit follows.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // A wait interrupted by a signal is retried; any other wait error gives -1.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Ending by a signal gives -1; a failed execv shows up as exit status 127 from the child.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pkttest
