#include "editor/msgbase/jam/jam_date.h"

#include "editor/msgbase/msgdate.h"

namespace jam {

std::uint32_t timeFromTm(const std::tm& t) {
  // A cleared date would otherwise read as the last day of 1999.
  if (t.tm_mday == 0) return 0;
  return toUnixLocal(t);
}

std::tm timeToTm(std::uint32_t seconds) {
  std::tm t{};
  fromUnixLocal(seconds, t);
  return t;
}

std::uint32_t now() {
  const std::time_t s = std::time(nullptr);
  std::tm local{};
  localtime_r(&s, &local);
  return toUnixLocal(local);
}

}  // namespace jam
