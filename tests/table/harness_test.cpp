// The harness itself: scripted pointer and keys reach the real click tracker
// and key tables, time moves only with the ticks, sounds are recorded.
#include <gtest/gtest.h>

#include "audio/channelarray.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "platform/io/clock.h"
#include "tests/table/table_harness.h"

namespace {

TEST(TableHarness, ScriptedInputGoesThroughTheClickTracker) {
  testsupport::TTableHarness h;
  int drags = 0;
  h.OnTick = [&] { drags += qmouse.Drag(); };
  h.MoveMouse(100, 100);
  h.PressLeft();
  h.Tick();
  EXPECT_EQ(qmouse.LeftClick(), 1);
  h.MoveMouse(104, 100);
  h.Tick();
  EXPECT_EQ(drags, 1);
  h.ReleaseLeft();
  h.Tick();
  EXPECT_EQ(qmouse.LeftClick(), 0);

  // A second press 100 ms later on the same spot is a double click.
  h.Tick(18);
  h.PressLeft();
  h.Tick();
  EXPECT_EQ(qmouse.DoubleClick(), 1);
  EXPECT_EQ(plat::MilliSecs(), 5 * 22);

  h.PressKey(72);
  EXPECT_EQ(KeyDown(72), 1);
  EXPECT_EQ(KeyHit(72), 1);
  EXPECT_EQ(KeyHit(72), 0);
  h.ReleaseKey(72);
  EXPECT_EQ(KeyDown(72), 0);
}

TEST(TableHarness, SoundsPlayedThroughTheChannelsAreRecorded) {
  testsupport::TTableHarness h;
  Game->Channels->PlayGameSound(sounds.Find("swish"), nullptr, 1.0f, 0);
  Game->Channels->PlayGameSound(sounds.Find("invalid"), nullptr, 1.0f, 0);
  EXPECT_EQ(h.Sounds.Played(), (std::vector<std::string>{"SWISH", "INVALID"}));
}

}  // namespace
