#pragma once
// Sprites that live in a list and leave it by themselves: moving objects that
// drop out once they are wholly off the screen, and one-shot animations that
// drop out when their animation has run out. The lists own their elements; an
// element keeps a plain pointer back to the list that holds it.
#include <list>
#include <memory>

#include "graphics/sprite.h"

class TGameObjectList;
class TExplosionList;

class TGameObject : public TSprite {
 public:
  TGameObjectList* GameObjects = nullptr;

  static std::shared_ptr<TGameObject> Create(std::shared_ptr<TGameImage> img, float x, float y);
  // The sprite's step, then out of the list when wholly off the screen.
  int Move() override;
  // Out of its list; the attached sprite is kept.
  int Kill() override;
};

class TGameObjectList {
 public:
  std::list<std::shared_ptr<TGameObject>> Items;

  std::shared_ptr<TGameObject> AddNew(int x, int y, std::shared_ptr<TGameImage> img);
  int Draw();
  int Move();
  // Writes every object's shape into collision layer 1 with the object as its id.
  int Collide();
  int Kill();
  // Drops the element from the list; false when it is not in it.
  bool Remove(const TGameObject* object);
};

class TExplosion : public TSprite {
 public:
  TExplosionList* Explosions = nullptr;

  static std::shared_ptr<TExplosion> Create(std::shared_ptr<TGameImage> img, float x, float y);
  int Move() override;
  int Kill() override;
  int StartAnim(int ms, int frames);
  // One tick: motion, scale, rotation and the counter; out of the list when run out.
  int Manage();
};

class TExplosionList {
 public:
  std::list<std::shared_ptr<TExplosion>> Items;

  std::shared_ptr<TExplosion> AddNew(int x, int y, std::shared_ptr<TGameImage> img);
  int Draw();
  int Manage();
  bool Remove(const TExplosion* explosion);
};
