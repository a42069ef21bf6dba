// Focus loss and return, the quit request and the debug overlay, without a
// display: the overlay's drawing is recorded.
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/screen.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"
#include "platform/io/clock.h"
#include "tests/core_display/channel_fixture.h"

namespace {

class WindowStateTest : public ChannelFixture {
 protected:
  void SetUp() override {
    ChannelFixture::SetUp();
    Game->PauseOnLossOfFullScreenFocus = 1;  // as start-up sets it
    // A song is already playing in every test, so losing focus has something to silence.
    StartSong();
  }
  // Tests move this clock by hand, which lets them compare the logic clock's LastTime exactly.
  plat::TManualClock clock_;
};

TEST_F(WindowStateTest, LosingFocusWindowedSilencesAndReturnBringsSoundBack) {
  Game->FullScreen = 0;
  speech_->Cue(MakeTestSound());
  // Cueing leaves the fake channel paused; this starts it, so the pause seen after the focus loss
  // is a real change.
  speech_->SetPaused(0);
  // The event is only a request. CheckWindow compares it with the current state and does the
  // switching, both on loss and on return.
  Game->SuspendedEvent = 1;
  EXPECT_EQ(Game->CheckWindow(), 1);
  EXPECT_EQ(Game->Suspended, 1);
  // In a window the game is suspended but not paused, which is why the return below can bring the
  // sound back by itself.
  EXPECT_EQ(Game->Paused, 0);
  EXPECT_EQ(Game->Music, 0);
  EXPECT_EQ(Game->Speech, 0);
  EXPECT_TRUE(music_->Paused);
  EXPECT_TRUE(speech_->Paused);

  clock_.Advance(4000);
  Game->SuspendedEvent = 0;
  EXPECT_EQ(Game->CheckWindow(), 1);
  EXPECT_EQ(Game->Suspended, 0);
  EXPECT_EQ(Game->Music, 1);
  EXPECT_EQ(Game->Speech, 1);
  EXPECT_FALSE(music_->Paused);
  EXPECT_FALSE(speech_->Paused);
  EXPECT_EQ(Game->FixedRateLogic.LastTime, clock_.Now());  // the time away is not caught up
}

TEST_F(WindowStateTest, LosingFocusInFullScreenPausesAndReturnKeepsThePause) {
  Game->FullScreen = 1;
  Game->SuspendedEvent = 1;
  Game->CheckWindow();
  // In full screen, with the setting made in SetUp, the loss also pauses the game. That pause
  // outlives the suspension and keeps the music off.
  EXPECT_EQ(Game->Paused, 1);
  EXPECT_EQ(Game->Suspended, 1);
  EXPECT_EQ(Game->Music, 0);
  Game->SuspendedEvent = 0;
  Game->CheckWindow();
  EXPECT_EQ(Game->Suspended, 0);
  EXPECT_EQ(Game->Paused, 1);
  EXPECT_EQ(Game->Music, 0);  // until the player resumes
  EXPECT_TRUE(music_->Paused);
}

TEST_F(WindowStateTest, QuitRequestRefusedByTheHookIsForgotten) {
  int asked = 0;
  // A nonzero answer refuses the quit. The hook returns the raised count, so its first answer is
  // 1, and CheckWindow drops the request and returns 1 to carry on.
  Game->TerminatedUserFunction = [&] { return ++asked; };
  Game->TerminatedEvent = 1;
  EXPECT_EQ(Game->CheckWindow(), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Game->TerminatedEvent, 0);
  EXPECT_EQ(Game->InstantExit, 0);
  Game->TerminatedUserFunction = nullptr;
  Game->TerminatedEvent = 1;
  // With no hook to refuse, the request is granted: -1 and InstantExit tell the caller to leave.
  EXPECT_EQ(Game->CheckWindow(), -1);
  EXPECT_EQ(Game->InstantExit, 1);
}

TEST_F(WindowStateTest, VSyncToggleSavesAndRestartsTheClock) {
  ASSERT_EQ(Game->VSync, 1);
  clock_.Set(1234);
  Game->ToggleVSync();
  EXPECT_EQ(Game->VSync, 0);
  // The global flag that frame flips use has to follow the game's setting in both directions.
  EXPECT_EQ(ccFlipSync, 0);
  EXPECT_EQ(Game->FixedRateLogic.LastTime, 1234);
  EXPECT_NE(ReadText(Game->SettingsFilePath()).find("VSYNC=0\r\n"), std::string::npos);
  Game->ToggleVSync();
  EXPECT_EQ(ccFlipSync, 1);
}

TEST_F(WindowStateTest, DebugOverlayDrawsItsPanelAndLines) {
  plat::TDrawRecorder recorder;
  plat::SetDrawRecorder(&recorder);
  Game->Debug = 0;
  EXPECT_EQ(Game->DebugPrint(), 0);
  EXPECT_TRUE(recorder.Records.empty());

  Game->Debug = 1;
  Game->Debug1 = 7;
  Game->Driver = 1;  // as every display creation sets it
  Game->DebugDisplayX = 20;
  Game->DebugDisplayY = 30;
  EXPECT_EQ(Game->DebugPrint(), 0);
  ASSERT_FALSE(recorder.Records.empty());
  const plat::TDrawRecord& panel = recorder.Records.front();
  EXPECT_EQ(panel.Op, plat::TDrawOp::Rect);
  // The panel starts 5 pixels left of and above the text origin: 20 - 5 = 15 and 30 - 5 = 25. Its
  // height is 12 for each of the 27 lines plus 5 at top and bottom, 334 in all.
  EXPECT_FLOAT_EQ(panel.X, 15);
  EXPECT_FLOAT_EQ(panel.Y, 25);
  EXPECT_FLOAT_EQ(panel.W, 350);
  EXPECT_FLOAT_EQ(panel.H, 27 * 12 + 10);
  EXPECT_FLOAT_EQ(panel.Alpha, 0.4f);
  // Each line drawn with its shadow, one gap apart.
  ASSERT_EQ(recorder.Count(plat::TDrawOp::Text), 2u * 27u);
  const auto lines = Game->DebugLines();
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[9], "VSync   1");
  EXPECT_EQ(lines[11], "Gfx Drv OpenGL");
  EXPECT_EQ(lines[15], "Win Mem 0MB Used/0MB Total = 0% Load");
  EXPECT_EQ(lines[16], "M. Vol. " + std::to_string(Game->MusicVolume) + " (on)");
  EXPECT_EQ(lines[23], "Debug1  7");
  const plat::TDrawRecord& last = recorder.Records.back();
  // The final record is the last line's own text at its exact position, so the shadow is drawn
  // before the text.
  EXPECT_EQ(last.Text, lines[26]);
  EXPECT_FLOAT_EQ(last.X, 20);
  EXPECT_FLOAT_EQ(last.Y, 30 + 26 * 12);

  recorder.Clear();
  Game->GraphicPlacement = 1;
  // This setting wins over the placement lines: one line remains, 22 pixels high with its margins,
  // and gives two text records. Once it is cleared, placement adds two lines to the 27.
  Game->DebugShowFPSOnly = 1;
  EXPECT_EQ(Game->DebugPrint(), 1);
  EXPECT_FLOAT_EQ(recorder.Records.front().H, 1 * 12 + 10);
  EXPECT_EQ(recorder.Count(plat::TDrawOp::Text), 2u);
  Game->DebugShowFPSOnly = 0;
  EXPECT_EQ(Game->DebugLines().size(), 29u);
  EXPECT_EQ(Game->DebugLines().back(), "GP Y    0");
  // The recorder is a local object, so it must be detached before it goes out of scope.
  plat::SetDrawRecorder(nullptr);
}

}  // namespace
