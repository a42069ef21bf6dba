#include "graphics/particlegenerator.h"

#include "common/gamelink.h"

std::shared_ptr<TParticleGenerator> TParticleGenerator::Create(float x, float y, int qty, float intervalMs,
                                                               TMakeParticleFunction make, int data1, int data2,
                                                               int makeNow) {
  auto g = std::make_shared<TParticleGenerator>();
  g->x = x;
  g->y = y;
  g->Qty = qty - 1;
  g->Interval = g->IntervalCounter = GameLink().CalcAnimLength(intervalMs);
  g->MakeParticleFunction = std::move(make);
  g->Data1 = data1;
  g->Data2 = data2;
  if (makeNow != 0 && g->MakeParticleFunction) g->MakeParticleFunction(*g);
  return g;
}

int TParticleGenerator::Manage() {
  if (Active == 0) return -1;
  x += dx * Delta;
  y += dy * Delta;
  if (IntervalCounter <= 0) return 0;
  IntervalCounter -= Delta;
  while (IntervalCounter <= 0) {
    IntervalCounter += Interval;
    Qty -= 1;
    if (MakeParticleFunction) MakeParticleFunction(*this);
    // A generator with nothing left to make (also one made with no quantity)
    // stops here instead of counting below zero for ever.
    if (Qty <= 0) {
      Active = 0;
      return 1;
    }
    // An interval of no length would never climb back above 0.
    if (!(Interval > 0)) break;
  }
  return 0;
}

std::shared_ptr<TParticleGenerator> TParticleGeneratorList::Add(float x, float y, int qty, float intervalMs,
                                                                 TMakeParticleFunction make) {
  auto g = TParticleGenerator::Create(x, y, qty, intervalMs, std::move(make), 0, 0, 1);
  if (g->Qty > 0) Items.push_back(g);
  return g;
}

int TParticleGeneratorList::Manage() {
  // A callback may add generators to this list: walk a copy.
  auto walk = Items;
  for (auto& g : walk)
    if (g->Manage() == 1) Items.remove(g);
  return 0;
}
