// Arbitrary bytes as a user list: opening, searching by name and by
// address and walking the records must end without a crash or a hang.
//
// Input: 8 bytes of search text, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/nodelist/userlist/userlist.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::string text(reinterpret_cast<const char*>(data), 8);
  const std::string path = fuzz::scratchDir("kvulfuzz") + "/users.lst";
  fuzz::writeFile(path, data + 8, size - 8);
  auto ul = nodelist::UserList::open(path);
  if (!ul) return 0;
  std::int64_t steps = 0;
  for (auto p = ul->first(false); p; p = ul->next(*p)) {
    if (ul->entry(*p).name.size() > nodelist::kSysopMax) std::abort();
    if (++steps > ul->records()) std::abort();
  }
  for (const std::string& t : {text, std::string("2:240/5"), std::string("public")}) {
    auto at = ul->locate(t, validaddr(t));
    for (int i = 0; at && i < 4; ++i) {
      ul->entry(*at);
      at = ul->prev(*at);
    }
  }
  return 0;
}
