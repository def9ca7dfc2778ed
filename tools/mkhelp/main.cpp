// mkhelp: compiles a help source (see helpsource.h and docs/help-format.md)
// into korved.hlp.
//
//   mkhelp <source.txt> <output.hlp>
//
// Exit code 0 on success, 1 with every error on standard error otherwise;
// an existing output is only ever replaced by a complete new file.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"
#include "common/fileops.h"
#include "tools/mkhelp/helpsource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: mkhelp <source.txt> <output.hlp>\n", stderr);
    return 1;
  }
  std::string source;
  if (!readWholeFile(argv[1], source)) {
    std::fprintf(stderr, "mkhelp: cannot read %s\n", argv[1]);
    return 1;
  }

  std::vector<tui::HelpTopicRecord> topics;
  std::vector<std::string> errors;
  if (!compileHelpSource(source, topics, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> file = tui::buildHelpFile(topics);
  if (!writeWholeFile(argv[2], std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))) {
    std::fprintf(stderr, "mkhelp: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
