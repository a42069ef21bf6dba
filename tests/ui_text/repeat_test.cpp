// Key and mouse repeat: the press, the first repeat after the initial delay,
// then one every repeat delay, counted in polls.
#include <gtest/gtest.h>

#include <vector>

#include "common/gamelink.h"
#include "tests/ui_text/fixtures.h"
#include "ui/keyrepeat.h"
#include "ui/mouserepeat.h"

namespace {

// Polls with the key held for `held` polls (then released for the rest);
// returns the polls that gave a non-zero result and the results.
std::vector<std::pair<int, int>> Poll(TKeyRepeat& r, uitest::TFakeInput& in, int polls, int held) {
  std::vector<std::pair<int, int>> hits;
  for (int i = 0; i < polls; ++i) {
    if (i < held)
      in.Held.insert(38);
    else
      in.Held.erase(38);
    if (int v = r.GetKey(38)) hits.push_back({i, v});
  }
  return hits;
}

using Hits = std::vector<std::pair<int, int>>;

TEST(KeyRepeat, PressThenFirstRepeatAtEightyThenEveryTwenty) {
  uitest::TFakeInput in;
  Delta = 1.0f;
  auto r = TKeyRepeat::Create(400, 100);
  EXPECT_EQ(Poll(*r, in, 141, 141), (Hits{{0, 1}, {80, 1}, {100, 1}, {120, 1}, {140, 1}}));
  // Released: the counters clear and the next press is fresh.
  EXPECT_EQ(r->GetKey(40), 0);
  EXPECT_EQ(r->InitialDelayCounter, 0.0f);
  EXPECT_EQ(r->DelayCounter, 0);
  EXPECT_EQ(r->LastState, 0);
  EXPECT_EQ(Poll(*r, in, 3, 1), (Hits{{0, 1}}));
  EXPECT_EQ(Poll(*r, in, 1, 1), (Hits{{0, 1}}));
}

TEST(KeyRepeat, EdgeDelays) {
  uitest::TFakeInput in;
  Delta = 1.0f;
  auto none = TKeyRepeat::Create(0, 100);
  EXPECT_EQ(Poll(*none, in, 300, 300), (Hits{{0, 1}}));
  auto tiny = TKeyRepeat::Create(400, 3);  // under one tick: the reloaded counter is 0
  EXPECT_EQ(Poll(*tiny, in, 300, 300), (Hits{{0, 1}, {80, 1}}));

  // A fractional tick takes one from the repeat counter but only Delta from the initial one.
  auto r = TKeyRepeat::Create(400, 100);
  in.Held.insert(38);
  r->GetKey(38);
  Delta = 0.0f;
  r->GetKey(38);
  EXPECT_EQ(r->InitialDelayCounter, 80.0f);
  Delta = 0.5f;
  r->GetKey(38);
  EXPECT_EQ(r->InitialDelayCounter, 79.5f);
  r->InitialDelayCounter = 0.25f;
  EXPECT_EQ(r->GetKey(38), 1);
  EXPECT_EQ(r->DelayCounter, 20);
  EXPECT_EQ(r->GetKey(38), 0);
  EXPECT_EQ(r->DelayCounter, 19);
  Delta = 1.0f;
}

TEST(MouseRepeat, AnyButtonCountsAndRepeatsAreTwo) {
  uitest::TFakeInput in;
  Delta = 1.0f;
  auto r = TMouseRepeat::Create(400, 100);
  std::vector<int> results;
  for (int i = 0; i < 101; ++i) {
    in.Mouse.mb = i < 50 ? 1 : 3;  // left, then left and right
    results.push_back(r->GetButton());
  }
  EXPECT_EQ(results[0], 1);
  EXPECT_EQ(results[80], 2);
  EXPECT_EQ(results[100], 2);
  int nonZero = 0;
  for (int v : results) nonZero += v != 0;
  EXPECT_EQ(nonZero, 3);
  in.Mouse.mb = 0;
  EXPECT_EQ(r->GetButton(), 0);
  in.Mouse.mb = 4;  // middle alone
  EXPECT_EQ(r->GetButton(), 1);
}

}  // namespace
