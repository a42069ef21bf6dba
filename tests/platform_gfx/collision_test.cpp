// Collision layers, headless: pixel-exact shapes under rotation and scale,
// transparent corners, rectangles, layer masks and ids.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/collision.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/platform_gfx/fixtures.h"

namespace {

class GfxCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetDrawState();
    plat::ResetCollisions(0);
    plat::AutoMidHandle(true);
    card_ = plat::LoadImageFromPixmap(gfxtest::Card(40, 60, 6, 0xFFFFFFFF), FILTEREDIMAGE);
    plat::AutoMidHandle(false);
  }
  void TearDown() override {
    plat::ResetCollisions(0);
    plat::ResetDrawState();
  }
  // Writes a card into layer 1 at an angle; the rotation is put back to 0.
  void Put(int x, int y, float angle, const void* id) {
    plat::SetRotation(angle);
    plat::CollideImage(*card_, x, y, 0, 0, 1, id);
    plat::SetRotation(0);
  }
  bool Hits(int x, int y, float angle) {
    plat::SetRotation(angle);
    bool hit = !plat::CollideImage(*card_, x, y, 0, 1).empty();
    plat::SetRotation(0);
    return hit;
  }
  std::unique_ptr<TImage> card_;
  int a_ = 1, b_ = 2, c_ = 3;
};

TEST_F(GfxCollisionTest, RotatedCardsMeetOnlyWhereTheirPixelsDo) {
  // Two cards turned 45 degrees side by side: their bounding boxes overlap
  // long before their shapes do, so only the pixel test tells them apart.
  Put(100, 100, 45, &a_);
  EXPECT_TRUE(Hits(150, 100, 45));    // corners reach into each other
  EXPECT_FALSE(Hits(160, 100, 45));   // boxes overlap, shapes do not
  EXPECT_FALSE(Hits(100, 160, 45));
  EXPECT_TRUE(Hits(100, 150, -45));   // the other way round, crossing the lower corner
}

// The one-pixel question asked without the layers gets the layers' answer:
// every pixel around a card turned, scaled or not, corners cut.
TEST_F(GfxCollisionTest, APointOnAnImageIsAnsweredAsTheLayersAnswerIt) {
  struct Case {
    float angle, scale;
  } cases[] = {{0, 1}, {30, 1}, {-90, 1}, {45, 1.5f}, {0, 0.5f}};
  for (const auto& c : cases) {
    int differ = 0, inside = 0;
    for (int py = 50; py < 150; ++py)
      for (int px = 50; px < 150; ++px) {
        plat::ResetCollisions(1);
        plat::SetScale(c.scale, c.scale);
        plat::SetRotation(c.angle);
        plat::CollideImage(*card_, 100, 100, 0, 0, 1, &a_);
        const bool direct = plat::ImageCoversPoint(*card_, 100, 100, 0, px, py);
        plat::SetScale(1, 1);
        plat::SetRotation(0);
        const bool layered = !plat::CollideRect(px, py, 1, 1, 1).empty();
        differ += direct != layered;
        inside += layered;
      }
    EXPECT_EQ(differ, 0) << "angle " << c.angle << " scale " << c.scale;
    EXPECT_GT(inside, 0) << "angle " << c.angle << " scale " << c.scale;
  }
}

TEST_F(GfxCollisionTest, TransparentCornersNeverCollide) {
  Put(100, 100, 0, &a_);  // covers x 80..119, y 70..129, corners cut by 6
  // A card placed diagonally so that only the two cut corners overlap.
  EXPECT_FALSE(Hits(100 + 40 - 3, 100 + 60 - 3, 0));
  EXPECT_TRUE(Hits(100 + 40 - 8, 100 + 60 - 8, 0));
  // Single points: a cut corner is not on the card, its middle is.
  EXPECT_TRUE(plat::CollideRect(80, 70, 1, 1, 1).empty());
  EXPECT_TRUE(plat::CollideRect(84, 71, 1, 1, 1).empty());
  EXPECT_FALSE(plat::CollideRect(86, 70, 1, 1, 1).empty());
  EXPECT_FALSE(plat::CollideRect(100, 100, 1, 1, 1).empty());
  EXPECT_TRUE(plat::CollideRect(120, 100, 1, 1, 1).empty());  // just right of the card
}

TEST_F(GfxCollisionTest, ScaleAppliesAboutTheHandle) {
  plat::SetScale(2, 2);
  Put(100, 100, 0, &a_);  // now 80 x 120 about (100, 100)
  plat::SetScale(1, 1);
  EXPECT_FALSE(plat::CollideRect(135, 100, 1, 1, 1).empty());
  EXPECT_TRUE(plat::CollideRect(141, 100, 1, 1, 1).empty());
}

TEST_F(GfxCollisionTest, RectangleQueryReportsEachIdOnceInOrder) {
  Put(100, 100, 0, &a_);
  Put(200, 100, 10, &b_);
  Put(400, 100, 0, &c_);
  plat::CollideImage(*card_, 100, 100, 0, 0, 2, &a_);  // the same id in a second layer
  auto hits = plat::CollideRect(90, 90, 130, 20, 1 | 2);
  EXPECT_EQ(hits, (std::vector<const void*>{&a_, &b_}));
  EXPECT_TRUE(plat::CollideRect(0, 0, 10, 10, 0xFFFFFFFF).empty());
  // A rectangle turns with the current rotation about its corner.
  EXPECT_EQ(plat::CollideRect(421, 60, 30, 2, 1), (std::vector<const void*>{}));  // reaches right, past c
  plat::SetRotation(90);
  EXPECT_EQ(plat::CollideRect(421, 60, 30, 2, 1), (std::vector<const void*>{&c_}));  // now down, into c
}

TEST_F(GfxCollisionTest, LayersAreChosenByMaskAndResetByMask) {
  plat::CollideRect(0, 0, 10, 10, 0, 1 | 4, &a_);   // layers 1 and 3
  plat::CollideRect(0, 0, 10, 10, 0, 1u << 31, &b_);  // layer 32
  EXPECT_EQ(plat::CollisionShapeCount(1), 1);
  EXPECT_EQ(plat::CollisionShapeCount(3), 1);
  EXPECT_EQ(plat::CollisionShapeCount(32), 1);
  EXPECT_EQ(plat::CollideRect(5, 5, 1, 1, 2), (std::vector<const void*>{}));
  EXPECT_EQ(plat::CollideRect(5, 5, 1, 1, 4), (std::vector<const void*>{&a_}));
  EXPECT_EQ(plat::CollideRect(5, 5, 1, 1, 1u << 31), (std::vector<const void*>{&b_}));
  // Testing and writing in one call: the new shape is not hit by itself.
  EXPECT_EQ(plat::CollideRect(5, 5, 1, 1, 1, 1, &c_), (std::vector<const void*>{&a_}));
  EXPECT_EQ(plat::CollisionShapeCount(1), 2);
  plat::ResetCollisions(1);
  EXPECT_EQ(plat::CollisionShapeCount(1), 0);
  EXPECT_EQ(plat::CollisionShapeCount(3), 1);
  plat::ResetCollisions(0);
  EXPECT_EQ(plat::CollisionShapeCount(3), 0);
  EXPECT_EQ(plat::CollisionShapeCount(32), 0);
}

TEST_F(GfxCollisionTest, ShapesOutliveTheirImageAndFollowPixelChanges) {
  {
    auto temp = plat::LoadImageFromPixmap(gfxtest::Solid(10, 10, 0xFFFFFFFF));
    plat::CollideImage(*temp, 0, 0, 0, 0, 1, &a_);
  }
  EXPECT_EQ(plat::CollideRect(5, 5, 1, 1, 1), (std::vector<const void*>{&a_}));
  plat::ResetCollisions(0);
  // Solid means alpha 128 or more; an unlocked change rebuilds the shape.
  auto img = plat::LoadImageFromPixmap(gfxtest::Solid(2, 1, 0x80FFFFFF), 0);
  plat::CollideImage(*img, 0, 0, 0, 0, 1, &a_);
  EXPECT_EQ(plat::CollideRect(1, 0, 1, 1, 1).size(), 1u);
  img->WritePixel(1, 0, 0x7FFFFFFF);
  plat::ResetCollisions(0);
  plat::CollideImage(*img, 0, 0, 0, 0, 1, &a_);
  EXPECT_TRUE(plat::CollideRect(1, 0, 1, 1, 1).empty());
  EXPECT_EQ(plat::CollideRect(0, 0, 1, 1, 1).size(), 1u);
  // A scale of 0 makes a shape that touches nothing.
  plat::SetScale(0, 0);
  EXPECT_TRUE(plat::CollideImage(*img, 0, 0, 0, 1).empty());
}

}  // namespace
