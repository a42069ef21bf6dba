// Sprite particles, generators, and the fireworks bursts.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/particlegenerator.h"
#include "graphics/particlelist.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/image.h"
#include "platform/io/random.h"
#include "tests/effects/effects_fixture.h"

namespace {

using fxtest::EffectsTest;

// Drives particle lists, generators and firework bursts one tick at a time, then checks particle
// fields, list counts and the draw calls that the fixture keeps in rec. Durations go in as
// milliseconds and are counted in ticks of 5 ms, so 1000 ms is 200 ticks. A list's Move ages,
// moves and removes particles, while Draw shows what is left. Most tests hold their own pointer to
// a particle, so its fields can still be read after the list has dropped it. The fireworks use a
// global list, which those tests create and reset themselves.
std::shared_ptr<TGameImage> Dot() {
  return TGameImage::CreateFromImage(std::shared_ptr<TImage>(plat::CreateImage(8, 8)), "DOT", 1);
}

// A still particle in the middle of the screen.
std::shared_ptr<TParticle> Still(TParticleList& list, float fadeMs, int atFront = 0) {
  // Judging by the tests below, the arguments are x, y, image, dx, dy, then fade time in seventh
  // place, spin direction and spin speed in ninth and tenth, followed by scale, growth per tick,
  // life time and the at-front flag. Both times are in milliseconds, and 0 means no such limit.
  return list.AddNew(400, 300, Dot(), 0, 0, 0, fadeMs, 0, 0, 0, 1, 0, 0, atFront);
}

using ParticleTest = EffectsTest;

TEST_F(ParticleTest, AFadeOfOneSecondRunsTwoHundredTicksThenTheParticleIsRemoved) {
  TParticleList list;
  auto p = Still(list, 1000);
  EXPECT_EQ(p->FadeLength, 200.0f);
  EXPECT_EQ(p->UseAlpha, 1);
  // Alpha falls by 1/200 a tick, so it is 0.75 at t = 50. The loop stops at 199 because the 200th
  // Move removes the particle.
  for (int t = 1; t <= 199; ++t) {
    list.Move();
    list.Draw();
    ASSERT_NEAR(p->Alpha, 1.0f - t / 200.0f, 1e-4) << t;
  }
  EXPECT_EQ(list.Count(), 1);
  list.Move();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(p->active, 0);
  // Removal also clears the particle's link back to its list; the object itself lives on through
  // p.
  EXPECT_EQ(p->Particles, nullptr);
}

TEST_F(ParticleTest, FadeInHoldAndFadeOut) {
  TParticleList list;
  auto p = Still(list, 0);
  // Fade-in, hold and fade-out times: 200 ms is 40 ticks, 300 ms is 60 and 1000 ms is 200, so the
  // particle goes at tick 300.
  p->SetFade(200, 300, 1000);
  std::vector<float> alpha;
  int removedAt = 0;
  // The limit of 400 ends the loop even if the particle is never removed, leaving removedAt at 0.
  for (int t = 1; t <= 400 && !removedAt; ++t) {
    list.Move();
    list.Draw();
    alpha.push_back(p->Alpha);
    if (list.Count() == 0) removedAt = t;
  }
  // Index 19 holds tick 20, and 20 of 40 ticks gives 0.5.
  EXPECT_NEAR(alpha[19], 0.5f, 1e-4);   // half way into the fade-in
  EXPECT_EQ(alpha[39], 1.0f);           // full from tick 40
  EXPECT_EQ(alpha[99], 1.0f);           // held to tick 100
  // Tick 200 is 100 ticks into the 200-tick fade-out.
  EXPECT_NEAR(alpha[199], 0.5f, 1e-4);  // half way out
  EXPECT_EQ(removedAt, 300);
}

TEST_F(ParticleTest, KillOnFadeOffLeavesItInvisibleInItsList) {
  TParticleList list;
  auto p = Still(list, 100);
  p->KillOnFade = 0;
  // The fade takes 20 ticks; running 40 shows that alpha stops at 0 and does not go negative.
  Ticks(40, [&] { list.Move(); });
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(p->Alpha, 0.0f);
}

TEST_F(ParticleTest, AStartDelayHoldsEverythingThenTheParticleMovesOnTheSameTick) {
  TParticleList list;
  auto p = list.AddNew(400, 300, Dot(), 2, 0, 0, 1000, 0, 0, 0, 1, 0, 0, 0);
  p->SetDelay(50);  // 10 ticks
  int finished = 0;
  // The callback belongs to the tenth Move, which ends the delay, shows the particle and carries
  // on with the normal step: x goes from 400 to 402 and the fade counter from 200 to 199.
  p->DelayFinished = [&](TParticle&) { ++finished; };
  Ticks(9, [&] { list.Move(); });
  EXPECT_EQ(p->x, 400.0f);
  EXPECT_EQ(p->FadeCounter, 200.0f);
  EXPECT_EQ(p->Hidden, 1);
  rec.Clear();
  list.Draw();
  EXPECT_TRUE(rec.Records.empty());
  list.Move();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(p->Hidden, 0);
  EXPECT_EQ(p->x, 402.0f);
  EXPECT_EQ(p->FadeCounter, 199.0f);
}

TEST_F(ParticleTest, LeavingTheScreenRemovesItTheSameTickUnlessAllowed) {
  for (int allowed : {0, 1}) {
    TParticleList list;
    auto p = list.AddNew(-50, 300, Dot(), 0, 0, 0, 1000, 0, 0, 0, 1, 0, 0, 0);
    p->NoOutOfBounds = allowed;
    list.Move();
    // The flag doubles as the expected count: 0 means removed, 1 means kept.
    EXPECT_EQ(list.Count(), allowed);
  }
}

TEST_F(ParticleTest, StepsAfterADeathStillRunOnTheDeadParticle) {
  TParticleList list;
  auto p = list.AddNew(400, 300, Dot(), 0, 0, 0, 5, 0, 1, 10, 1, 0, 0, 0);  // one tick of fade
  list.Move();
  EXPECT_EQ(p->active, 0);
  // Death does not cut the tick short, so a callback or step late in the tick can meet a particle
  // that is already inactive.
  EXPECT_EQ(p->Rotation, 10.0f);  // the spin still ran after the fade killed it
}

TEST_F(ParticleTest, DestinationFiresOnEveryTickBeyondIt) {
  TParticleList list;
  auto p = list.AddNew(400, 300, Dot(), 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  // Both axes must arrive. The y coordinate reaches 302 on tick 2 but x reaches 403 on tick 3, so
  // the first call sees 403. Nothing switches the callback off afterwards, so it runs again on
  // ticks 4, 5 and 6.
  p->DestX = 403;
  p->DestY = 302;
  std::vector<float> at;
  p->DestinationReached = [&](TParticle& q) { at.push_back(q.x); };
  Ticks(6, [&] { list.Move(); });
  EXPECT_EQ(at, (std::vector<float>{403, 404, 405, 406}));
}

TEST_F(ParticleTest, SpinWrapsAndGrowthToNothingKills) {
  TParticleList list;
  auto p = list.AddNew(400, 300, Dot(), 0, 0, 0, 0, 0, -1, 30, 1, -0.25f, 0, 0);
  Ticks(1, [&] { list.Move(); });
  // One step of 30 in direction -1 gives -30, which is kept as 330.
  EXPECT_FLOAT_EQ(p->Rotation, 330.0f);
  Ticks(3, [&] { list.Move(); });
  EXPECT_EQ(list.Count(), 0);  // scale 1 - 4 x 0.25 = 0
}

TEST_F(ParticleTest, LifeTimeKills) {
  TParticleList list;
  list.AddNew(400, 300, Dot(), 0, 0, 0, 0, 0, 0, 0, 1, 0, 100, 0);  // 20 ticks
  Ticks(19, [&] { list.Move(); });
  EXPECT_EQ(list.Count(), 1);
  list.Move();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ParticleTest, AtFrontComesFirstInMovingAndDrawing) {
  TParticleList list;
  auto a = Still(list, 1000);
  auto b = Still(list, 1000, 1);
  // b was added second, yet its at-front flag puts it ahead of a.
  EXPECT_EQ(list.Items.front(), b);
  EXPECT_EQ(list.Items.back(), a);
}

// The walk keeps going when the particle being moved dies and takes its
// attached particle (the next one in the list) and, through a callback,
// another one with it.
TEST_F(ParticleTest, ListsSurviveRemovalDuringAPass) {
  TParticleList list;
  auto a = list.AddNew(400, 300, Dot(), 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0);  // dies on its first tick
  auto b = Still(list, 1000);
  auto c = Still(list, 1000);
  auto d = list.AddNew(400, 300, Dot(), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
  a->AttachedParticle = b;
  // A raw pointer, because capturing the shared one would make a's callback a second owner of c.
  TParticle* third = c.get();
  a->UserKill = [third](TParticle&) { third->Kill(); };
  std::weak_ptr<TParticle> wa = a, wb = b, wc = c;
  a.reset(), b.reset(), c.reset();  // the list holds the only references
  list.Move();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items.front(), d);
  // d is the last item, so its step from 400 to 401 proves the walk got past three removed
  // neighbours.
  EXPECT_EQ(d->x, 401.0f);  // moved in the same pass
  EXPECT_TRUE(wa.expired());
  EXPECT_TRUE(wb.expired());
  EXPECT_TRUE(wc.expired());
  // One more pass over the list, to show that no removed particle is still reachable from it.
  list.Manage();
  list.Draw();
}

TEST_F(ParticleTest, PhasesRunInOrderThenTheParticleDies) {
  TParticleList list;
  // Without a fade or life time, the end of the last phase is what removes the particle.
  auto p = Still(list, 0);
  auto first = p->AddPhase(50);  // 10 ticks
  first->dx = 1;
  int ended = 0;
  first->UserFunction = [&](TParticle&) { ++ended; };
  auto second = p->AddPhase(25);  // 5 ticks
  second->dy = 2;
  second->Scale = 3;
  second->SetAngle = 1;
  second->Angle = 45;
  // The first phase supplies dx = 1 to a particle created at rest, hence 409 after nine ticks.
  p->StartPhases();
  Ticks(9, [&] { list.Move(); });
  EXPECT_EQ(p->x, 409.0f);
  list.Move();
  // The tenth tick ends the first phase, calls its function and applies the second phase's speed,
  // scale and angle at once.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(p->dy, 2.0f);
  EXPECT_EQ(p->ScaleX, 3.0f);
  EXPECT_EQ(p->Rotation, 45.0f);
  Ticks(4, [&] { list.Move(); });
  EXPECT_EQ(list.Count(), 1);
  list.Move();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ParticleTest, ManageKillsAfterTheAnimationWhenAsked) {
  TParticleList list;
  auto p = Still(list, 0);
  p->SetupAnim(2, 10, 0, 0, 0, 0, 0);
  p->KillAfterAnim = 1;
  // The cap of 100 stops a particle that never dies from hanging the test.
  int ticks = 0;
  while (list.Count() && ticks < 100) list.Manage(), ++ticks;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_LT(ticks, 100);
}

// ---- Generators ----

TEST_F(ParticleTest, AGeneratorOfThreeAtOneHundredMillisecondsLaunchesAtZeroTwentyAndForty) {
  TParticleGeneratorList gens;
  std::vector<int> madeAt;
  int tick = 0;
  // The first launch happens inside Add, while tick is still 0. The next two follow 20 ticks
  // apart, and the generator leaves the list after the third.
  gens.Add(10, 20, 3, 100, [&](TParticleGenerator& g) {
    madeAt.push_back(tick);
    EXPECT_EQ(g.x, 10.0f);
  });
  EXPECT_EQ(gens.Count(), 1);
  for (tick = 1; tick <= 60; ++tick) gens.Manage();
  EXPECT_EQ(madeAt, (std::vector<int>{0, 20, 40}));
  EXPECT_EQ(gens.Count(), 0);
}

TEST_F(ParticleTest, AGeneratorOfOneKeepsNothingAndOneWithoutQuantityStops) {
  TParticleGeneratorList gens;
  int made = 0;
  gens.Add(0, 0, 1, 100, [&](TParticleGenerator&) { ++made; });
  EXPECT_EQ(made, 1);
  EXPECT_EQ(gens.Count(), 0);
  // Quantity 0 still gives one launch, taking made from 1 to 2. After that the generator is
  // inactive and Manage answers -1.
  auto g = TParticleGenerator::Create(0, 0, 0, 5, [&](TParticleGenerator&) { ++made; }, 0, 0, 0);
  EXPECT_EQ(g->Manage(), 1);
  EXPECT_EQ(g->Active, 0);
  EXPECT_EQ(g->Manage(), -1);
  EXPECT_EQ(made, 2);
}

TEST_F(ParticleTest, ALongTickMakesSeveral) {
  int made = 0;
  auto g = TParticleGenerator::Create(0, 0, 10, 5, [&](TParticleGenerator&) { ++made; }, 0, 0, 0);
  // The interval of 5 ms is one tick, so a step of 3.5 ticks holds three whole intervals.
  Delta = 3.5f;
  g->Manage();
  EXPECT_EQ(made, 3);
}

// ---- Fireworks ----

TEST_F(ParticleTest, ABurstIsTheCountScaledByTheParticleSetting) {
  // The setting is a percentage and fractions are cut off: 33 percent of 50 is 16.5, which makes
  // 16, and 1 percent is 0.5, which makes none.
  struct Case {
    int setting, count, made;
  } cases[] = {{100, 50, 50}, {80, 50, 40}, {1, 50, 0}, {0, 50, 0}, {33, 50, 16}};
  for (const auto& c : cases) {
    host.ParticlesValue = c.setting;
    // A fresh list for each case, so that counts do not add up across cases.
    VictoryParticles = std::make_unique<TParticleList>();
    VictoryParticlesMake(123.7f, 456.2f, Dot(), c.count);
    EXPECT_EQ(VictoryParticles->Count(), c.made) << c.setting;
    for (auto& p : VictoryParticles->Items) {
      // Start positions are cut to whole pixels, 123.7 to 123.
      EXPECT_EQ(p->x, 123.0f);
      EXPECT_EQ(p->y, 456.0f);
      EXPECT_LE(p->dy, 0.0f);
      EXPECT_EQ(p->DoLightBlend, 1);
      EXPECT_EQ(p->FadeLength, 200.0f);
      ASSERT_TRUE(p->Color);
      EXPECT_GE(p->Color->R, 100);
    }
  }
  VictoryParticles.reset();
  EXPECT_EQ(VictoryParticleMake(0, 0, Dot()), nullptr);  // no list: nothing
}

TEST_F(ParticleTest, FireworksAreDrawnAdditivelyAndTheBlendComesBackToAlpha) {
  plat::SeedRnd(7);
  VictoryParticles = std::make_unique<TParticleList>();
  VictoryParticlesMake(400, 300, Dot(), 10);
  VictoryParticles->Move();
  VictoryParticles->Draw();
  ASSERT_EQ(rec.Count(plat::TDrawOp::Image), 8u);
  for (const auto& r : rec.Records) EXPECT_EQ(r.Blend, plat::LIGHTBLEND);
  // The blend mode is shared drawing state, so leaving it additive would affect whatever is drawn
  // next.
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
  VictoryParticles.reset();
}

}  // namespace
