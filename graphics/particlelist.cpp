/*
 * Keeps particles in one ordered list and runs them tick by tick. Insert and Remove keep three
 * things in step: the list, the particle's back pointer Particles and its iterator Node, which
 * lets it leave without a search. Draw, Move, Animate and Manage walk a snapshot and test
 * Particles before touching a particle, since a call may have removed it. The setters below them
 * walk Items directly, as they call nothing that changes the list.
 */
#include "graphics/particlelist.h"

#include "common/gamelink.h"
#include "graphics/gfxmath.h"
#include "platform/gfx/collision.h"

TParticleList::~TParticleList() { Clear(); }

// A particle belongs to one list at a time, so it leaves its old list first. Inserting it into the
// list it is already in moves it to the front or the end.
void TParticleList::Insert(const std::shared_ptr<TParticle>& particle, bool atFront) {
  if (particle->Particles) particle->Particles->Remove(*particle);
  particle->Particles = this;
  particle->Node = atFront ? Items.insert(Items.begin(), particle) : Items.insert(Items.end(), particle);
}

bool TParticleList::Remove(TParticle& particle) {
  if (particle.Particles != this) return false;
  particle.Particles = nullptr;
  // Erasing may drop the last reference: nothing of the particle is used after.
  auto node = particle.Node;
  // Node is cleared before the erase because the particle may no longer exist after it.
  particle.Node = {};
  Items.erase(node);
  return true;
}

void TParticleList::Clear() {
  // Particles held elsewhere outlive the clear, so their back pointers go first. A later Remove on
  // them then returns false and does not touch the stale Node.
  for (auto& p : Items) p->Particles = nullptr;
  Items.clear();
}

std::shared_ptr<TParticle> TParticleList::AddNew(int x, int y, std::shared_ptr<TGameImage> image, float dx, float dy,
                                                 float ygravity, float fadeMs, int lightBlend, int rotateDir,
                                                 float rotationSpeed, float scale, float scaleSpeed, int lifeMs,
                                                 int atFront) {
  auto p = TParticle::CreateSpecial(std::move(image), static_cast<float>(x), static_cast<float>(y), dx, dy,
                                    ygravity, fadeMs, lightBlend, rotateDir, rotationSpeed, scale, scaleSpeed,
                                    lifeMs);
  Insert(p, atFront != 0);
  return p;
}

// Each walk holds the particles it started with, so a particle that dies on
// the way (or takes an attached one with it) never breaks the walk; one that
// has left this list is skipped.
int TParticleList::Draw() {
  for (auto& p : Snapshot())
    if (p->Particles == this) p->Draw();
  return 0;
}

int TParticleList::Move() {
  for (auto& p : Snapshot())
    if (p->Particles == this) p->Move();
  return 0;
}

int TParticleList::Animate() {
  for (auto& p : Snapshot())
    if (p->Particles == this && p->DelayCounter == 0) p->ManageAnim();
  return 0;
}

int TParticleList::Manage() {
  for (auto& p : Snapshot()) {
    if (p->Particles != this) continue;
    p->Move();
    // ManageAnim stands before the KillAfterAnim test so that the animation also advances for
    // particles that are not to die at its end.
    if (p->DelayCounter == 0 && p->ManageAnim() != 0 && p->KillAfterAnim) p->Kill();
  }
  return 0;
}

int TParticleList::FadeAll(int ms) {
  for (auto& p : Items) {
    // Counter and length start equal, so the fade begins at its full length.
    p->FadeLength = p->FadeCounter = CalcAnimLength(static_cast<float>(ms));
    p->UseAlpha = 1;
  }
  return 0;
}

int TParticleList::SetUseAlpha(int value) {
  for (auto& p : Items) p->UseAlpha = value;
  return 0;
}

int TParticleList::SetBaseScale(float x, float y) {
  for (auto& p : Items) {
    p->BaseScaleX = x;
    p->BaseScaleY = y;
  }
  return 0;
}

int TParticleList::EnableUpdateOriginalCoords() {
  for (auto& p : Items) {
    // Particles already switched on keep their stored coordinates, so a second call does not
    // overwrite them with moved ones.
    if (p->UpdateOriginalCoords == 0) {
      p->StoreOriginalCoords();
      p->UpdateOriginalCoords = 1;
    }
  }
  return 0;
}

int TParticleList::ScaleCoords() {
  for (auto& p : Items) p->ScaleOriginalCoords();
  return 0;
}

int TParticleList::AddOffsets(float x, float y) {
  for (auto& p : Items) {
    p->x += x;
    p->y += y;
  }
  return 0;
}

int TParticleList::ProcessScale(float scaleX, float scaleY, float addX, float addY) {
  for (auto& p : Items) {
    p->BaseScaleX = scaleX;
    p->BaseScaleY = scaleY;
    // Working from ox and oy keeps repeated calls from adding up, unlike AddOffsets: ox 100,
    // scaleX 0.5 and addX 20 give 70 each time.
    p->x = p->ox * scaleX + addX;
    p->y = p->oy * scaleY + addY;
  }
  return 0;
}

int TParticleList::Collide() {
  for (auto& p : Items) {
    if (!p->image || !p->image->image) continue;
    // Layer 1 is bit 0 of the write mask; no layer is tested.
    plat::CollideImage(*p->image->image, gfx::TruncInt(p->x), gfx::TruncInt(p->y), 0, 0, 1u, p.get());
  }
  return 0;
}
