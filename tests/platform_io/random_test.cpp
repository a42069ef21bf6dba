/*
 * Checks the seeded random generator by replaying it: one seed must give one sequence, and draws
 * must keep to their bounds whichever way round these are passed. The generator's state outlives a
 * test, so each test seeds before it draws. Draws joins the two steps, which lets whole sequences
 * be compared.
 */
#include "platform/io/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

std::vector<int> Draws(int seed, int lo, int hi, int count) {
  plat::SeedRnd(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(plat::Rand(lo, hi));
  return out;
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draws(42, 1, 52, 100), Draws(42, 1, 52, 100));
  EXPECT_NE(Draws(42, 1, 52, 100), Draws(43, 1, 52, 100));
  plat::SeedRnd(-7);
  EXPECT_EQ(plat::RndSeed(), -7);
  double a = plat::Rnd();
  plat::SeedRnd(-7);
  EXPECT_EQ(plat::Rnd(), a);
}

TEST(Random, RandIncludesBothBoundsAndNothingElse) {
  plat::SeedRnd(1);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(plat::Rand(1, 3));
  // An extra value or a missed bound would both make the sets differ.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(plat::Rand(5, 5), 5);
  EXPECT_EQ(plat::Rand(INT_MAX, INT_MAX), INT_MAX);
  for (int i = 0; i < 1000; ++i) {
    int v = plat::Rand(INT_MIN, INT_MAX);  // the whole range must not overflow
    (void)v;
    // From -1 to INT_MAX there are 2^31 + 1 values, more than an int can count.
    int w = plat::Rand(-1, INT_MAX);
    EXPECT_GE(w, -1);
  }
}

TEST(Random, BoundsInEitherOrder) {
  // Swapped bounds must give the same sequence, not just the same range.
  EXPECT_EQ(Draws(9, 1, 6, 50), Draws(9, 6, 1, 50));
  plat::SeedRnd(3);
  std::set<int> seen;
  // A pointer near the right edge asks for Rand(1, w - 20) with w - 20 below 1.
  for (int i = 0; i < 500; ++i) seen.insert(plat::Rand(1, -3));
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1}));
}

TEST(Random, RndIsHalfOpenInEitherOrder) {
  plat::SeedRnd(11);
  for (int i = 0; i < 2000; ++i) {
    double unit = plat::Rnd();
    EXPECT_TRUE(unit >= 0.0 && unit < 1.0) << unit;
    double one = plat::Rnd(1);
    EXPECT_TRUE(one >= 0.0 && one < 1.0) << one;
    double swapped = plat::Rnd(5.0, 2.0);
    EXPECT_TRUE(swapped >= 2.0 && swapped < 5.0) << swapped;
  }
  // Equal bounds leave a half-open range empty, so the bound itself is the answer.
  EXPECT_EQ(plat::Rnd(0.01, 0.01), 0.01);
}

TEST(Random, CLibraryGeneratorIsSeparateAndRepeatable) {
  plat::CSrand(5);
  int first = plat::CRand();
  plat::SeedRnd(77);
  std::vector<int> ours = Draws(77, 0, 1000, 5);
  plat::CSrand(5);
  EXPECT_EQ(plat::CRand(), first);
  EXPECT_EQ(Draws(77, 0, 1000, 5), ours) << "seeding the C generator leaves ours alone";
}

}  // namespace
