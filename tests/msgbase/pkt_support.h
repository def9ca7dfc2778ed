// Test support for the interop tests with a real tosser: a builder of
// FidoNet type-2+ packets, a crashmail configuration for one scratch
// directory tree, and running a program without a shell.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace pkttest {

// A 4D address as packets carry it.
struct Addr4 {
  std::uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// One packed message. `lines` are the text lines without line ends; the
// builder ends each with a carriage return.
struct PktMessage {
  Addr4 orig, dest;  // net and node go into the message header
  std::uint16_t attr = 0;
  std::uint16_t cost = 0;
  std::tm written{};  // two-digit year in tm_year % 100
  std::string to, from, subject;
  std::vector<std::string> lines;
};

// "DD Mon YY  HH:MM:SS", the date text of packed messages.
std::string fidoDate(const std::tm& t);

// A type-2+ packet (capability word 1 and its validation copy, zones and
// points in the header) from orig to dest with the given messages,
// terminated by the two zero bytes.
std::string buildPacket(const Addr4& orig, const Addr4& dest, const std::tm& created,
                        const std::vector<PktMessage>& messages);

// One area of a crashmail configuration.
struct TosserArea {
  std::string tag;     // "NETMAIL" makes it the netmail area
  std::string format;  // "JAM" or "MSG"
  std::string path;    // base name (JAM) or directory (MSG)
};

// A crashmail configuration for a tree under root: root/in, root/out,
// root/tmp and root/pkt are created; `self` is the system's address and
// `peer` the node the packets come from.
std::string crashmailConfig(const std::string& root, const Addr4& self, const Addr4& peer,
                            const std::vector<TosserArea>& areas);

// The full path of a program found in $PATH, or "" when it is missing.
std::string findProgram(const std::string& name);

// Runs argv (no shell) with standard output and error appended to logPath;
// its exit status, or -1 when it could not be started or did not end.
int runProgram(const std::vector<std::string>& argv, const std::string& logPath);

}  // namespace pkttest
