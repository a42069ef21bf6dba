// The game's generator: a fixed algorithm (not a library distribution whose
// output may change between library versions), so a seed always gives the
// same sequence. Used from the main thread only.
#include "platform/io/random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

constexpr int kDefaultSeed = 0x1234;

struct TGenerator {
  uint64_t state = static_cast<uint32_t>(kDefaultSeed);
  int seed = kDefaultSeed;

  // SplitMix64: every seed, 0 included, starts a full-quality sequence.
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

TGenerator& Gen() {
  static TGenerator g;
  return g;
}

}  // namespace

void SeedRnd(int seed) {
  Gen().seed = seed;
  Gen().state = static_cast<uint32_t>(seed);
}

int RndSeed() { return Gen().seed; }

int Rand(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  // Up to 2^32 values; rejection keeps every value equally likely.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  uint64_t threshold = (0 - span) % span;  // 2^64 mod span
  uint64_t x;
  do x = Gen().Next();
  while (x < threshold);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % span));
}

double Rnd(double lo, double hi) {
  if (lo > hi) std::swap(lo, hi);
  double u = static_cast<double>(Gen().Next() >> 11) * 0x1.0p-53;  // [0, 1)
  double v = lo + (hi - lo) * u;
  // Rounding can land on hi itself for wide ranges; the range stays half-open.
  if (v >= hi && hi > lo) v = std::nextafter(hi, lo);
  return v;
}

int CRand() { return std::rand(); }

void CSrand(unsigned seed) { std::srand(seed); }

}  // namespace plat
