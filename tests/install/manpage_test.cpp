// The man pages: groff renders each without a warning, and each names every
// option and command its program's own usage text lists.
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/process_run.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPages = fs::path(KORVANE_SOURCE_DIR) / "docs/man";
const fs::path kBin = KORVANE_BIN_DIR;

std::string findGroff() {
  for (const char* p : {"/usr/bin/groff", "/usr/local/bin/groff", "/bin/groff"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}

// True when word stands in text on its own: no letter, digit or '-' on
// either side.
bool namesWord(const std::string& text, const std::string& word) {
  auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && part(text[at - 1]);
    const bool after = at + word.size() < text.size() && part(text[at + word.size()]);
    if (!before && !after) return true;
  }
  return false;
}

// Every match of group 1 of pattern in text.
std::set<std::string> matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1]);
  return found;
}

struct Page {
  const char* page;
  const char* program;
  std::vector<std::string> args;  // what makes the program print its usage text
  const char* wordPattern;        // group 1: an option or command in that text
  std::vector<std::string> alsoNamed;  // words the usage text leaves out
};

void PrintTo(const Page& p, std::ostream* os) { *os << p.page; }

class ManPage : public ::testing::TestWithParam<Page> {
 protected:
  void SetUp() override {
    groff_ = findGroff();
    if (groff_.empty()) GTEST_SKIP() << "groff is not installed (tools/deps installs it)";
    std::string tmpl = (fs::temp_directory_path() / "manpage.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }
  e2e::ProcessResult run(const std::string& program, std::vector<std::string> args) {
    e2e::ProcessSetup setup;
    setup.scratch = root_;
    setup.workDir = root_;
    setup.env = {{"KORVANE_HOME", (root_ / "home").string()}};
    return e2e::runProcess(program, std::move(args), setup);
  }
  std::string groff_;
  fs::path root_;
};

TEST_P(ManPage, RendersWithoutWarningsAndNamesEveryOptionOfTheUsageText) {
  const Page& p = GetParam();
  const std::string page = (kPages / p.page).string();
  const auto check = run(groff_, {"-man", "-Tutf8", "-ww", "-z", page});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.err, "") << "groff warns about " << p.page;

  // Plain text: no overstriking, underlining or colours.
  const std::string text = run(groff_, {"-man", "-Tutf8", "-P-cbou", page}).out;
  ASSERT_NE(text.find("SYNOPSIS"), std::string::npos) << text;

  const auto usage = run((kBin / p.program).string(), p.args);
  std::set<std::string> words = matches(usage.out + usage.err, p.wordPattern);
  ASSERT_GE(words.size(), 2u) << "no usage text to compare with:\n" << usage.out << usage.err;
  words.insert(p.alsoNamed.begin(), p.alsoNamed.end());
  for (const std::string& w : words) EXPECT_TRUE(namesWord(text, w)) << p.page << " does not name " << w;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManPage,
    ::testing::Values(
        // korved -h: "       -c <file>, --config    read config file [...]"
        Page{"korved.1", "korved", {"-h"}, R"((?:^|[\s,])(--?[a-z]+))", {"--keytest"}},
        Page{"kvnc.1", "kvnc", {"-h"}, R"((?:^|[\s,])(--?[a-z]+))", {}},
        // kvmsg without arguments: "usage: kvmsg list [--json] BASE" and one
        // such line per command, and the options in brackets.
        // Options may have hyphens inside ("--keep-links").
        Page{"kvmsg.1", "kvmsg", {}, R"((?:kvmsg |\[)(--?[a-z]+(?:-[a-z]+)*|[a-z]+))", {}}),
    [](const auto& info) { return std::string(fs::path(info.param.page).stem()); });

}  // namespace
