#pragma once
// A generator makes particles at a fixed interval through a callback; a
// generator list runs several and drops each once it has made its last one.
#include <functional>
#include <list>
#include <memory>

class TParticleGenerator;
using TMakeParticleFunction = std::function<void(TParticleGenerator&)>;

class TParticleGenerator {
 public:
  int Active = 1;
  float x = 0, y = 0;
  float dx = 0, dy = 0;
  int Qty = 0;                // still to be made by the timer
  float Interval = 0;         // ticks
  float IntervalCounter = 0;  // ticks to the next particle
  TMakeParticleFunction MakeParticleFunction;
  int Data1 = 0, Data2 = 0;

  static std::shared_ptr<TParticleGenerator> Create(float x, float y, int qty, float intervalMs,
                                                    TMakeParticleFunction make, int data1, int data2, int makeNow);
  // -1 when inactive, 1 on the tick the last particle was made, else 0.
  int Manage();
};

class TParticleGeneratorList {
 public:
  std::list<std::shared_ptr<TParticleGenerator>> Items;

  std::shared_ptr<TParticleGenerator> Add(float x, float y, int qty, float intervalMs, TMakeParticleFunction make);
  int Manage();
  int Count() const { return static_cast<int>(Items.size()); }
};
