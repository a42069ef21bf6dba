#pragma once
// A list of particles: the list order is the order of moving and drawing. A
// particle may die (and leave the list) while the list walks its particles,
// and may take an attached particle of the same list with it.
#include <list>
#include <memory>
#include <vector>

#include "graphics/particle.h"

class TParticleList {
 public:
  std::list<std::shared_ptr<TParticle>> Items;

  TParticleList() = default;
  TParticleList(const TParticleList&) = delete;
  TParticleList& operator=(const TParticleList&) = delete;
  ~TParticleList();

  std::shared_ptr<TParticle> AddNew(int x, int y, std::shared_ptr<TGameImage> image, float dx, float dy,
                                    float ygravity, float fadeMs, int lightBlend, int rotateDir,
                                    float rotationSpeed, float scale, float scaleSpeed, int lifeMs, int atFront);
  int Draw();
  int Move();
  int Animate();
  int Manage();
  int FadeAll(int ms);
  int SetUseAlpha(int value);
  int SetBaseScale(float x, float y);
  int EnableUpdateOriginalCoords();
  int ScaleCoords();
  int AddOffsets(float x, float y);
  int ProcessScale(float scaleX, float scaleY, float addX, float addY);
  int Collide();

  // The list operations the game uses.
  int Count() const { return static_cast<int>(Items.size()); }
  bool IsEmpty() const { return Items.empty(); }
  // Takes every particle out of the list (they are not killed).
  void Clear();
  // Takes one particle out; false when it was not in this list.
  bool Remove(TParticle& particle);

 private:
  friend class TParticle;
  void Insert(const std::shared_ptr<TParticle>& particle, bool atFront);
  // The particles in list order, held for a walk that may change the list.
  std::vector<std::shared_ptr<TParticle>> Snapshot() const { return {Items.begin(), Items.end()}; }
};
