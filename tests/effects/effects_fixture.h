#pragma once
// A game object for the effects: keys, clicks and settings the test sets, and
// a record of what the effects asked of it. Drawing goes to a recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/gamechannel.h"
#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"
#include "platform/sound/sound.h"
#include "tests/support/fake_hosts.h"

namespace fxtest {

// The game object of the effects: the shared graphics fake, full screen (the
// pointer keeps the position the test gives it).
using TTestHost = testsupport::TFakeGraphics;
using testsupport::TFakeChannel;

// A fresh host (installed while the fixture lives) and a draw recorder for each test, and whole ticks.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Delta = 1.0f;
    host.Fullscreen = 1;
    plat::ResetDrawState();
    plat::SetDrawRecorder(&rec);
  }
  void TearDown() override {
    plat::SetDrawRecorder(nullptr);
    plat::ResetDrawState();
    Delta = 1.0f;
  }
  template <class Fn>
  static void Ticks(int n, Fn fn) {
    for (int i = 0; i < n; ++i) fn();
  }
  TTestHost host;
  testsupport::TFakeAudio audio;  // the volumes and speech a fade carries
  plat::TDrawRecorder rec;
};

}  // namespace fxtest
