/*
 * AddNew builds a sprite, stores it and points it back at its list; Kill clears that pointer and
 * then has the list drop the sprite. The pointer doubles as the mark of membership, so the
 * stepping loops walk a copy of the list and skip sprites whose pointer no longer matches. A list
 * must stay at its address while sprites point to it.
 */
#include "graphics/gameobject.h"

#include <vector>

#include "common/gamelink.h"
#include "graphics/gfxmath.h"
#include "platform/gfx/collision.h"

namespace {
template <class List, class T>
bool RemoveFrom(List& items, const T* element) {
  // Compares addresses, because Kill has only its plain this pointer; it returns right after
  // erasing, as the iterator is then invalid.
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->get() == element) {
      items.erase(it);
      return true;
    }
  }
  return false;
}
}  // namespace

// ---- Game objects ----

std::shared_ptr<TGameObject> TGameObject::Create(std::shared_ptr<TGameImage> img, float px, float py) {
  auto object = std::make_shared<TGameObject>();
  object->SetImage(std::move(img));
  object->x = px;
  object->y = py;
  return object;
}

int TGameObject::Move() {
  TSprite::Move();
  if (OutOfBounds()) Kill();
  return 0;
}

int TGameObject::Kill() {
  if (GameObjects) {
    TGameObjectList* list = GameObjects;
    // Cleared first, so a second Kill does nothing.
    GameObjects = nullptr;
    list->Remove(this);  // may release the last reference: nothing after this
  }
  return 0;
}

std::shared_ptr<TGameObject> TGameObjectList::AddNew(int px, int py, std::shared_ptr<TGameImage> img) {
  auto object = TGameObject::Create(std::move(img), static_cast<float>(px), static_cast<float>(py));
  object->GameObjects = this;
  Items.push_back(object);
  return object;
}

bool TGameObjectList::Remove(const TGameObject* object) { return RemoveFrom(Items, object); }

int TGameObjectList::Draw() {
  for (auto& object : Items) object->Draw();
  return 0;
}

int TGameObjectList::Move() {
  // The copy holds references, so a sprite that leaves during the pass neither breaks the loop nor
  // is freed in the middle of its step. Sprites added meanwhile wait for the next pass.
  const std::vector<std::shared_ptr<TGameObject>> snapshot(Items.begin(), Items.end());
  for (const auto& object : snapshot) {
    if (object->GameObjects == this) object->Move();
  }
  return 0;
}

int TGameObjectList::Collide() {
  for (auto& object : Items) {
    if (!object->image || !object->image->image) continue;
    // The id is a raw address and means something only while the object lives. Positions are cut
    // toward zero, so 12.9 becomes 12.
    plat::CollideImage(*object->image->image, gfx::TruncInt(object->x), gfx::TruncInt(object->y), 0, 0, 1,
                       object.get());
  }
  return 0;
}

int TGameObjectList::Kill() {
  const std::vector<std::shared_ptr<TGameObject>> snapshot(Items.begin(), Items.end());
  for (const auto& object : snapshot) {
    if (object->GameObjects == this) object->Kill();
  }
  // Drops whatever the loop did not reach, such as objects added while others were being killed.
  Items.clear();
  return 0;
}

// ---- Explosions ----

std::shared_ptr<TExplosion> TExplosion::Create(std::shared_ptr<TGameImage> img, float px, float py) {
  auto explosion = std::make_shared<TExplosion>();
  explosion->SetImage(std::move(img));
  explosion->x = px;
  explosion->y = py;
  return explosion;
}

// No bounds test here: an animation off the screen still lives until its counter runs out.
int TExplosion::Move() { return TSprite::Move(); }

int TExplosion::Kill() {
  if (Explosions) {
    TExplosionList* list = Explosions;
    Explosions = nullptr;
    list->Remove(this);
  }
  return 0;
}

int TExplosion::StartAnim(int ms, int frames) {
  // A time too short for one tick gives 0, and the first Manage then ends the animation.
  AnimLength = gfx::MsToTicks(ms);
  AnimCounter = static_cast<float>(AnimLength);
  FramesTotal = frames;
  return 0;
}

int TExplosion::Manage() {
  Move();
  ManageScale();
  ManageRotation();
  AnimCounter -= 1.0f * Delta;
  // Comes last because it may release the explosion. A counter of 3 with Delta 1 lasts three
  // calls.
  if (AnimCounter <= 0) Kill();
  return 0;
}

std::shared_ptr<TExplosion> TExplosionList::AddNew(int px, int py, std::shared_ptr<TGameImage> img) {
  auto explosion = TExplosion::Create(std::move(img), static_cast<float>(px), static_cast<float>(py));
  explosion->Explosions = this;
  Items.push_back(explosion);
  return explosion;
}

bool TExplosionList::Remove(const TExplosion* explosion) { return RemoveFrom(Items, explosion); }

int TExplosionList::Draw() {
  for (auto& explosion : Items) explosion->Draw();
  return 0;
}

int TExplosionList::Manage() {
  const std::vector<std::shared_ptr<TExplosion>> snapshot(Items.begin(), Items.end());
  for (const auto& explosion : snapshot) {
    if (explosion->Explosions == this) explosion->Manage();
  }
  return 0;
}
