// A stand-in for libFuzzer where there is no clang: runs a fuzz target once
// on each input file named, or on every file of each directory named, in
// name order. A fault ends the process as it would under the fuzzer (the
// sanitizers report it); the input is named before it runs, so the report
// says which one it was. -timeout=N limits each input to N seconds, as the
// fuzzer's option of that name does.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// The input being run, for the report of one that takes too long.
std::string current;

void onTimeout(int) {
  static const char text[] = "ERROR: an input ran longer than the timeout: ";
  ssize_t ignored = ::write(2, text, sizeof text - 1);
  ignored = ::write(2, current.data(), current.size());
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  ::_exit(70);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  unsigned timeout = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("-timeout=", 0) == 0) {
      timeout = static_cast<unsigned>(std::stoul(std::string(arg.substr(9))));
      continue;
    }
    const fs::path p = argv[i];
    if (fs::is_directory(p)) {
      for (const auto& e : fs::directory_iterator(p))
        if (e.is_regular_file()) inputs.push_back(e.path());
    } else {
      inputs.push_back(p);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  struct sigaction sa {};
  sa.sa_handler = onTimeout;
  ::sigaction(SIGALRM, &sa, nullptr);
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", p.c_str());
      return 1;
    }
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "Running: %s\n", p.c_str());
    current = p.string();
    ::alarm(timeout);
    LLVMFuzzerTestOneInput(data.data(), data.size());
    ::alarm(0);
  }
  std::fprintf(stderr, "Executed %zu inputs.\n", inputs.size());
  return 0;
}
