// The help file korved.hlp: its layout, the reader the help window uses,
// and the writer the help compiler uses, so both always agree.
//
// All numbers little-endian:
//
//   offset 0   4   magic "KVHF"
//          4   4   file position of the index
//          8   2   number of topics
//         10   2   number of index entries
//         12   ... topic records, one after the other
//   index      6 x entries: topic position (32 bits, 0 = no topic),
//                           topic number (16 bits)
//
// Topic record (L + 6 x N + 6 bytes):
//   2  text length L
//   L  the text: lines, each ended by '\n'; a command name between two 80h
//      bytes stands for the keys bound to that command
//   2  topic number
//   2  number of cross-references N
//   6 x N  cross-reference: target topic (16 bits), position of its text in
//          the topic text (16 bits), length of that text (16 bits)
//
// Help files may come from anywhere (the viewer opens any file the user
// picks), so the reader trusts no count or position: whatever points past
// the end of the file makes the file unusable, a cross-reference outside its
// text is dropped, and nothing allocated is larger than the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"

namespace tui {

inline constexpr char kHelpFileName[] = "korved.hlp";
inline constexpr char kHelpMagic[] = "KVHF";
inline constexpr std::size_t kHelpHeaderSize = 12;
inline constexpr std::size_t kHelpIndexEntrySize = 6;
inline constexpr std::size_t kHelpReferenceSize = 6;
// The contents topic, which every help file has.
inline constexpr std::uint16_t kHelpContentsTopic = 1;
// The byte that opens and closes a command name in a topic's text.
inline constexpr char kHelpCommandMark = '\x80';

struct HelpIndexEntry {
  std::uint32_t position = 0;  // of the topic record; 0 = no topic
  std::uint16_t topic = 0;
};

struct HelpReference {
  std::uint16_t target = 0;    // topic number
  std::uint16_t position = 0;  // of the reference text in the topic text
  std::uint16_t length = 0;
  std::int32_t line = -1;      // the line holding it (set by the loader)
};

// One line of a topic: where it starts in the text and its length without
// the '\n'.
struct HelpLine {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The topic shown.
struct THelpTopic {
  std::uint16_t number = 0;
  std::string text;
  std::vector<HelpReference> references;  // only those on a line
  std::vector<HelpLine> lines;

  std::string_view line(std::size_t i) const { return std::string_view(text).substr(lines[i].start, lines[i].length); }
  void clear();
};

// Splits text at each '\n' (text after the last one is no line) and gives
// every reference the first line that holds its whole text; references on
// no line are dropped.
void layoutTopic(THelpTopic& topic);

// The open help file.
class THelpIndex {
 public:
  // Reads the header and the index of the file at path, which stays open.
  // Every failure counts an error; false when the file is unusable.
  bool open(std::string_view path);
  // Loads a topic: the first index entry with its number, its record, its
  // lines. A failure counts an error. True when the file is still usable.
  bool loadTopic(std::uint16_t number, THelpTopic& topic);
  bool usable() const { return errors == 0; }
  bool opened() const { return opened_; }

  std::uint16_t topicCount = 0;
  std::uint32_t indexPosition = 0;
  std::uint16_t entryCount = 0;
  std::vector<HelpIndexEntry> entries;
  std::int32_t errors = 0;

 private:
  bool readAt(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out);

  File file_;
  std::uint64_t size_ = 0;
  bool opened_ = false;
};

// A topic as the help compiler writes it.
struct HelpTopicRecord {
  std::uint16_t number = 0;
  std::string text;
  std::vector<HelpReference> references;
};

// The bytes of a help file holding these topics in this order, with one
// index entry for each.
std::vector<std::uint8_t> buildHelpFile(const std::vector<HelpTopicRecord>& topics);

}  // namespace tui
