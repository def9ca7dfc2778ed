// mklang: compiles a language source (see lngsource.h) into korved.lng.
//
//   mklang <source.txt> <output.lng>
//
// The output is a fresh file: stamp 0 and the checksum over that stamp and
// the texts, so the editor stamps it on its first start. Exit code 0 on
// success, 1 with every error on standard error otherwise; an existing output
// is only ever replaced by a complete new file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/tui/language_format.h"
#include "tools/mklang/lngsource.h"

namespace {

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: mklang <source.txt> <output.lng>\n", stderr);
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mklang: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string source = buf.str();

  LanguageSource parsed;
  std::vector<std::string> errors;
  if (!parseLanguageSource(source, parsed, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
    return 1;
  }
  if (!writeFile(argv[2], buildLanguageFile(parsed.palette, parsed.texts))) {
    std::fprintf(stderr, "mklang: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
