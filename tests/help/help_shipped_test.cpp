// The shipped help: it compiles, the built korved.hlp is its current form,
// it has every topic a window asks for, it names only commands the key
// layer knows, and each window topic lists its window's commands in the
// order of docs/keys.md, so the help cannot drift from the program.
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fileio.h"
#include "editor/tui/commands.h"
#include "editor/tui/help.h"
#include "tools/mkhelp/helpsource.h"

namespace tui {
namespace {

// Reads the source from the source tree and compiles it. EXPECT is used rather than ASSERT because
// gtest's ASSERT macros only work in functions returning void, so on a failed read or compile the
// test goes on with whatever topics came out.
std::vector<HelpTopicRecord> shippedTopics() {
  std::string source;
  EXPECT_TRUE(readWholeFile(KORVANE_SOURCE_DIR "/data/korved.hlp.txt", source));
  std::vector<HelpTopicRecord> topics;
  std::vector<std::string> errors;
  EXPECT_TRUE(compileHelpSource(source, topics, errors)) << ::testing::PrintToString(errors);
  return topics;
}

// The command names between the 80h marks of a text, in order.
std::vector<std::string> commandNames(const std::string& text) {
  std::vector<std::string> names;
  // Marks pair up in order: each opening mark takes the next mark as its close, and an odd last
  // mark with no partner ends the scan, so no name is taken from it.
  for (std::size_t open = text.find('\x80'); open != std::string::npos;) {
    const std::size_t close = text.find('\x80', open + 1);
    if (close == std::string::npos) break;
    // The compiler pads a name with blanks up to its width before the closing mark, so trailing
    // blanks are cut: a mark, "ListRead", two blanks and a mark give "ListRead".
    std::string name = text.substr(open + 1, close - open - 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names.push_back(name);
    open = text.find('\x80', close + 1);
  }
  return names;
}

TEST(ShippedHelpTest, BuiltFileIsTheCompiledSourceAndHasEveryWindowsTopic) {
  const std::vector<HelpTopicRecord> topics = shippedTopics();
  std::string built;
  ASSERT_TRUE(readWholeFile(KORVANE_BIN_DIR "/korved.hlp", built));
  const std::vector<std::uint8_t> want = buildHelpFile(topics);
  EXPECT_EQ(std::vector<std::uint8_t>(built.begin(), built.end()), want) << "make rebuilds korved.hlp";

  THelpIndex index;
  ASSERT_TRUE(index.open(KORVANE_BIN_DIR "/korved.hlp"));
  // Each window topic must load from the built file and carry the number asked for, so an index
  // entry that points at another topic fails too.
  for (const HelpTopic topic : kWindowHelpTopics) {
    THelpTopic t;
    EXPECT_TRUE(index.loadTopic(static_cast<std::uint16_t>(topic), t)) << topic;
    EXPECT_EQ(t.number, topic);
  }
}

TEST(ShippedHelpTest, LinesFitTheWindowAndTheContentsReachEveryTopic) {
  const std::vector<HelpTopicRecord> topics = shippedTopics();
  std::set<std::uint16_t> fromContents;
  for (const HelpTopicRecord& t : topics) {
    THelpTopic shown;
    shown.text = t.text;
    shown.references = t.references;
    // Lays the topic out as the viewer does. Layout drops references it cannot place on a shown
    // line, so an unchanged count means every reference is shown; 78 is the inside width of the
    // 80-column window.
    layoutTopic(shown);
    EXPECT_EQ(shown.references.size(), t.references.size()) << "topic " << t.number;
    for (std::size_t i = 0; i < shown.lines.size(); ++i)
      EXPECT_LE(shown.lines[i].length, 78u) << "topic " << t.number << " line " << i << ": " << shown.line(i);
    // Only the contents topic's own references count, so every other topic must be one step from
    // the contents, not merely reachable through other topics.
    if (t.number == kHelpContentsTopic)
      for (const HelpReference& r : t.references) fromContents.insert(r.target);
  }
  for (const HelpTopicRecord& t : topics)
    if (t.number != kHelpContentsTopic) {
      EXPECT_TRUE(fromContents.count(t.number)) << "contents lack " << t.number;
    }
}

TEST(ShippedHelpTest, WindowTopicsNameEveryCommandInTheOrderOfTheKeyDocument) {
  std::string keysDoc;
  ASSERT_TRUE(readWholeFile(KORVANE_SOURCE_DIR "/docs/keys.md", keysDoc));
  struct Window {
    const char* heading;
    HelpTopic topic;
  };
  const Window windows[] = {{"### Area list", kHelpAreaList},
                            {"### Message list", kHelpMessageList},
                            {"### Message reader", kHelpReader},
                            {"### Internal editor", kHelpEditor}};
  std::map<int, std::vector<std::string>> named;
  for (const HelpTopicRecord& t : shippedTopics()) {
    named[t.number] = commandNames(t.text);
    for (const std::string& name : named[t.number])
      EXPECT_NE(findCommand(name), nullptr) << "topic " << t.number << " names " << name;
  }
  // Matches a table row whose first cell is one backquoted word and captures the word: "|
  // `AreaFirst` | ..." gives AreaFirst.
  const std::regex row(R"(^\| `(\w+)` \|)");
  for (const Window& w : windows) {
    const std::size_t from = keysDoc.find(w.heading);
    ASSERT_NE(from, std::string::npos) << w.heading;
    // The section ends at the next line starting with '#', a heading of any level; with none, to
    // is npos and the scan runs to the end of the document.
    const std::size_t to = keysDoc.find("\n#", from + 1);
    std::vector<std::string> documented;
    std::size_t at = from;
    while (at < to && at != std::string::npos) {
      const std::size_t end = keysDoc.find('\n', at);
      const std::string line = keysDoc.substr(at, end == std::string::npos ? std::string::npos : end - at);
      std::smatch m;
      if (std::regex_search(line, m, row)) documented.push_back(m[1]);
      at = end == std::string::npos ? end : end + 1;
    }
    // A section with no matching rows would give an empty list that an empty topic could equal, so
    // it fails here first; the comparison below checks both the names and their order.
    ASSERT_FALSE(documented.empty()) << w.heading;
    EXPECT_EQ(named[w.topic], documented) << w.heading;
  }
}

}  // namespace
}  // namespace tui
