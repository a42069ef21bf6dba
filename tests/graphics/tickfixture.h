#pragma once
// Tests drive timers tick by tick: Delta is set by the test and put back.
#include <gtest/gtest.h>

#include "common/gamelink.h"

class TickTest : public ::testing::Test {
 protected:
  void SetUp() override { Delta = 1.0f; }
  void TearDown() override { Delta = 1.0f; }
  // n whole ticks of fn.
  template <class Fn>
  static void Ticks(int n, Fn fn) {
    for (int i = 0; i < n; ++i) fn();
  }
};
