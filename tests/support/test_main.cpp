// Shared test entry: tests never depend on the machine's locale or sound
// card, nor on the session of the user who runs them (test_environment.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  // A death test's child started again from the top keeps its parent's
  // sealed environment.
  bool deathTestChild = false;
  for (int i = 1; i < argc; ++i)
    deathTestChild = deathTestChild || std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0;
  if (!deathTestChild && !testsupport::SealEnvironment()) return 1;
  setenv("ALSOFT_DRIVERS", "null", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
