/*
 * Moves, collides and animates objects held in lists that drop them during a pass. An object
 * carries a link back to its list, and leaving clears that link, so a second Kill finds nothing to
 * do. The tests keep their own shared pointers to look at objects after the list has let go of
 * them.
 */
#include <gtest/gtest.h>

#include "graphics/gameobject.h"
#include "platform/gfx/collision.h"
#include "spritefixture.h"

namespace {

using GameObjects = RecordingTest;

TEST_F(GameObjects, ObjectsLeaveTheListOffScreen) {
  TGameObjectList list;
  auto obj = list.AddNew(0, 300, SolidImage(40, 40));
  obj->dx = -2;
  auto stays = list.AddNew(400, 300, SolidImage(40, 40));
  int moves = 0;
  while (list.Items.size() == 2 && moves < 100) {
    list.Move();
    ++moves;
  }
  EXPECT_EQ(moves, 11);  // x = -22 is the first position beyond -20
  EXPECT_FLOAT_EQ(obj->x, -22.0f);
  EXPECT_EQ(obj->GameObjects, nullptr);
  EXPECT_EQ(list.Items.front(), stays);
  obj->Kill();  // in no list: nothing happens
  list.Draw();
  EXPECT_EQ(rec.Records.size(), 1u);
}

// Elements remove themselves while the list is being walked, so the pass must survive losing the
// current one, down to an empty list.
TEST_F(GameObjects, APassWhereEveryElementLeavesVisitsEachOnce) {
  TGameObjectList list;
  for (int i = 0; i < 3; ++i) list.AddNew(-100, -100, SolidImage(10, 10));
  list.Move();
  EXPECT_TRUE(list.Items.empty());

  TGameObjectList many;
  for (int i = 0; i < 4; ++i) many.AddNew(i * 10, 0, SolidImage(10, 10));
  auto kept = many.Items.front();
  many.Kill();
  EXPECT_TRUE(many.Items.empty());
  EXPECT_EQ(kept->GameObjects, nullptr);
}

// Collision layers are global, so they are reset before and after to keep other tests apart.
TEST_F(GameObjects, CollideWritesEachObjectIntoLayerOne) {
  plat::ResetCollisions();
  TGameObjectList list;
  auto a = list.AddNew(100, 100, SolidImage(10, 10));
  auto b = list.AddNew(300, 100, SolidImage(10, 10));
  list.Collide();
  EXPECT_EQ(plat::CollisionShapeCount(1), 2);
  // The probe spans 298 to 302 and touches only the second object, whose 10 pixel picture is
  // centred on 300.
  auto hits = plat::CollideRect(298, 98, 4, 4, 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], b.get());
  plat::ResetCollisions();
}

// 500 ms make 100 ticks over 5 frames, so a frame lasts 20 ticks. Each frame is read before
// Manage, which puts the first change at index 20 and frame 4 at index 99.
TEST_F(GameObjects, ExplosionsRunTheirFramesAndLeave) {
  TExplosionList list;
  auto ex = list.AddNew(50, 50, SolidImage(8, 8, 5));
  ex->StartAnim(500, 5);
  EXPECT_EQ(ex->AnimLength, 100);
  std::vector<int> frames;
  int tick = 0;
  while (!list.Items.empty() && tick < 200) {
    frames.push_back(ex->GetAnimFrame());
    list.Manage();
    ++tick;
  }
  EXPECT_EQ(tick, 100);
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[19], 0);
  EXPECT_EQ(frames[20], 1);
  EXPECT_EQ(frames[99], 4);
  ex->Kill();  // already out of the list
  EXPECT_EQ(ex->Explosions, nullptr);
}

}  // namespace
