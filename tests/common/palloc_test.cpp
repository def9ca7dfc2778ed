#include "common/palloc.h"

#include <gtest/gtest.h>

namespace {

TEST(AllocationStop, PassesPointersThrough) {
  int x = 0;
  EXPECT_EQ(check_memptr(&x), &x);
}

TEST(AllocationStopDeathTest, NullEndsTheProgramWithTheDefaultRoutine) {
  // This test program defines no outofmemory of its own, so the library's
  // default (the nodelist compiler's text and exit code 255) runs.
  EXPECT_EXIT(check_memptr(static_cast<int*>(nullptr)), testing::ExitedWithCode(255), "");
}

}  // namespace
