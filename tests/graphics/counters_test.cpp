// Counters and the flasher, one logic tick at a time.
#include <gtest/gtest.h>

#include "audio/audiohost.h"
#include "audio/gamesound.h"
#include "common/gamelink.h"
#include "graphics/counters.h"
#include "tests/support/fake_hosts.h"

namespace {

// A tick is 5 ms at Delta 1, so 500 ms become 100 ticks. Manage returns 1 on the tick that reaches
// 0 and 0 on the calls after it.
TEST(TickCounter, CountsDownToItsEnd) {
  Delta = 1.0f;
  auto c = TCounter::Create(500, 1);
  EXPECT_EQ(c->CounterLength, 100);
  EXPECT_EQ(c->Counter, 100.0f);
  EXPECT_EQ(c->Active, 1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(c->Manage(), 0);
  EXPECT_FLOAT_EQ(c->GetRatio(), 0.5f);
  for (int i = 0; i < 49; ++i) c->Manage();
  EXPECT_EQ(c->Manage(), 1);
  EXPECT_EQ(c->Counter, 0.0f);
  EXPECT_EQ(c->Active, 0);
  EXPECT_EQ(c->Manage(), 0);

  auto idle = TCounter::Create(500, 0);
  EXPECT_EQ(idle->Manage(), 0);
  EXPECT_EQ(idle->Counter, 0.0f);
  idle->Activate();
  EXPECT_EQ(idle->Counter, 100.0f);
}

// The 5 ms counter lasts one tick and leaves in the middle of the walk, which must still reach its
// successor.
TEST(TickCounterList, DropsTheOnesThatRunOut) {
  Delta = 1.0f;
  TCounterList list;
  auto a = list.AddNew(500);
  auto b = list.AddNew(5);
  auto c = list.AddNew(500);
  list.Manage(1);
  ASSERT_EQ(list.Items.size(), 2u);
  EXPECT_EQ(list.Items.front(), a);
  EXPECT_EQ(list.Items.back(), c);
  EXPECT_FLOAT_EQ(c->Counter, 99.0f) << "the walk went on past the removed one";
  list.AddNew(5);
  // With 0 the pass keeps counters that run out, so the new one-tick counter stays beside a and c.
  list.Manage(0);
  EXPECT_EQ(list.Items.size(), 3u);
}

// 3000 ms give 600 ticks and the 1000 ms delay takes 200 of them, so flashing starts when
// AnimCounter is down to 400.
TEST(Flasher, DelayThenOnOffSpellsWithASoundOnEachSwitchOn) {
  Delta = 1.0f;
  testsupport::TFakeAudio audio;  // counts the blinks that reach the effect pool
  // Bound by reference, so later reads see the blinks counted after this line.
  const int& sounds = audio.PoolSounds;
  auto f = TFlasher::Create(3000, 250, 250, 1000);
  f->FlashSound = std::make_shared<TGameSound>();
  EXPECT_FLOAT_EQ(f->AnimCounter, 600.0f);
  EXPECT_EQ(f->DelayEnd, 400);
  EXPECT_EQ(f->OnLength, 50);
  int firstOff = 0, firstOn = 0, done = 0;
  for (int tick = 1; tick <= 700; ++tick) {
    int state = f->FlashState;
    int r = f->Manage();
    if (state == 1 && f->FlashState == 0 && !firstOff) firstOff = tick;
    if (state == 0 && f->FlashState == 1 && !firstOn) {
      firstOn = tick;
      EXPECT_EQ(sounds, 1);
    }
    if (r && !done) done = tick;
    if (tick < 200) {
      EXPECT_EQ(f->FlashCounter, 50.0f) << "no flashing during the delay";
    }
  }
  // The spell counter first moves on tick 200 and switches when it drops below 0.
  EXPECT_EQ(firstOff, 250);
  // The off spell starts again from 50 on tick 250 and falls below 0 after 51 more ticks, hence
  // 301 and not 300.
  EXPECT_EQ(firstOn, 301);
  EXPECT_EQ(done, 600);
  // Unlike TCounter, a flasher that has run out goes on returning 1.
  EXPECT_EQ(f->Manage(), 1);
  f->SetToOff();
  EXPECT_EQ(f->FlashState, 0);
  EXPECT_EQ(f->FlashCounter, 50.0f);
}

TEST(Flasher, SoundWithoutAnEffectPoolIsSilent) {
  TFlasher f;
  f.FlashSound = std::make_shared<TGameSound>();
  f.PlayFlashSound();  // the default host has no pool: nothing happens
}

}  // namespace
