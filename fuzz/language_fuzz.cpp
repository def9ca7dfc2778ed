// libFuzzer target: language files and the formatting of their texts.
// Any input must load or be refused cleanly, and any loaded text must be
// usable as a format with arguments of every kind.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/tui/language.h"
#include "editor/tui/textformat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::memfd_create("korved.lng", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd, data + done, size - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  Language lng;
  if (lng.loadFile("/proc/self/fd/" + std::to_string(fd), 1) == LanguageStatus::Ok) {
    for (std::size_t n = 0; n < lng.count() && n < 64; ++n)
      (void)formatText(lng.text(static_cast<int>(n)), {"tag", 42, 7u, -1});
  }
  (void)formatText(std::string(reinterpret_cast<const char*>(data), size), {"x", 1, 2u});
  ::close(fd);
  return 0;
}
