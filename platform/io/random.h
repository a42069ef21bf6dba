#pragma once
// The game's one seedable random generator, and the C library's rand/srand.
namespace plat {

void SeedRnd(int seed);
int RndSeed();
// An integer from lo to hi inclusive; the bounds may come in either order.
int Rand(int lo, int hi);
// A float in [lo, hi) (either order); Rnd(1) gives [0, 1).
double Rnd(double lo = 1.0, double hi = 0.0);
// The C library's generator (used by the fast random helper).
int CRand();
void CSrand(unsigned seed);

}  // namespace plat
