// Events, the framework keys and pause.
#include <string>

#include "common/errors.h"
#include "common/testreport.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/screen.h"
#include "core/shutdown.h"
#include "graphics/gameimage.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/sound/timer.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/keycodes.h"

namespace {

// The sound device going away and one opening again: the test build reports
// each, and the log has what TSoundDeviceLog makes of them. The game itself
// plays on either way.
void LogSoundDeviceChanges(TSoundDeviceLog& log) {
  using plat::TAudioDeviceChange;
  const int now = plat::MilliSecs();
  for (TAudioDeviceChange change; (change = plat::TakeAudioDeviceChange()) != TAudioDeviceChange::None;) {
    TestReport({"sound-device", change == TAudioDeviceChange::Lost ? "lost" : "back"});
    if (const std::string line = log.Change(change, now); !line.empty()) qmLogToFile(line);
  }
  if (const std::string line = log.Pass(now, !plat::AudioResting()); !line.empty()) {
    qmLogToFile(line);
    TestReport({"sound-device", "held"});
  }
}

}  // namespace

int TGame::DoPeekEvent() {
  // The streamed-music refill timer ticks reach their hooks here, once per
  // drain, and streamed sounds get their next buffers (once a pass is
  // plenty: they hold more than a second).
  plat::RunTimers();
  if (!QueuedInputOnly) {
    plat::UpdateSoundStreams();
    LogSoundDeviceChanges(SoundDeviceLog);
    LogWindowSystemErrors();
  }
  plat::TEvent ev;
  while (QueuedInputOnly ? plat::TakeQueuedEvent(ev) : plat::PollEvent(ev)) {
    ++EventsThisPass;
    switch (ev.id) {
      case plat::EVENT_APPSUSPEND:
        SuspendedEvent = 1;
        break;
      case plat::EVENT_APPRESUME:
        SuspendedEvent = 0;
        break;
      case plat::EVENT_APPTERMINATE:
        TerminatedEvent = 1;
        break;
      case plat::EVENT_KEYDOWN:
        TestReport({"key", "down", std::to_string(ev.data)});
        TakeKeyDown(ev.data);
        break;
      case plat::EVENT_KEYUP:
        TestReport({"key", "up", std::to_string(ev.data)});
        TakeKeyUp(ev.data);
        break;
      case plat::EVENT_KEYREPEAT:
        TestReport({"key", "repeat", std::to_string(ev.data)});
        TakeKeyRepeat(ev.data);  // a held key's repeats press nothing
        break;
      case plat::EVENT_KEYCHAR:
        TakeTypedChar(ev.data);
        break;
      case plat::EVENT_MOUSEDOWN:
      case plat::EVENT_MOUSEUP:
        // A press or a release acts where it was made, whatever place the
        // moves before it left (a window opened under a resting pointer may
        // have seen none, or one to a place long gone).
        Mouse.x = ev.x;
        Mouse.y = ev.y;
        if (ev.id == plat::EVENT_MOUSEDOWN)
          Mouse.ButtonDown(ev.data);
        else
          Mouse.ButtonUp(ev.data);
        // One change of a button a tick: the rest of the queue waits for the
        // next one. A press released at once (a tap, a fast click) is still
        // seen held for a tick, a double click as two presses, and a press
        // where it happened, not where the pointer went after it.
        if (ev.data >= 1 && ev.data <= 3) return 0;
        break;
      case plat::EVENT_MOUSEMOVE:
        Mouse.x = ev.x;
        Mouse.y = ev.y;
        break;
      case plat::EVENT_MOUSEWHEEL:
        Mouse.x = ev.x;
        Mouse.y = ev.y;
        Mouse.z += ev.data;
        break;
      // Outside the window the system's pointer shows: the game's own arrow
      // would stand still where it was last seen (the window's edge).
      case plat::EVENT_MOUSELEAVE:
        Mouse.Leave();
        TestReportAfterFrame({"pointer", "left"});
        break;
      case plat::EVENT_MOUSEENTER:
        Mouse.Enter(ev.x, ev.y);
        TestReportAfterFrame({"pointer", "entered", std::to_string(ev.x), std::to_string(ev.y)});
        break;
      default:
        break;
    }
  }
  // The queue is drained and no button changed this tick: a button still
  // held here that the window system has let go of lost its release on the
  // way (a flush, a release the queue never got). It is let go of now, as
  // this tick's change, so that the next press is one.
  const int held = plat::HeldButtons();
  for (int button = 1; button <= 3; ++button) {
    const int down = button == 1 ? Mouse.b1 : button == 2 ? Mouse.b2 : Mouse.b3;
    if (down != 0 && (held & (1 << button)) == 0) {
      Mouse.ButtonUp(button);
      break;
    }
  }
  return 0;
}

int TGame::ReadKeys() {
  if (CheckWindow() == -1) {
    if (FadeOnExit == 0) return -1;
    InstantExit = 0;
    // A screen still fading in gives way to the exit fade: the fade would
    // refuse to start over it, and the request would be lost. A fade-out
    // already running leads to the exit screen instead of its destination.
    if (GameFade.Active == 1 && GameFade.Out == 0) GameFade.Finish();
    GameFade.Init(static_cast<float>(FADE_SPEED), 1, MusicChannel, 1, 0, nullptr);
    DestinationTScreen = ExitScreen.get();
  }

  if (Paused && Mouse.GetMh(1) != 0) TogglePause();

  // Alt+Enter: an Enter pressed while an Alt was held, however short the
  // press and however soon the Alt came up after it, or both held now. It
  // comes before a text field's hold on the keys: it is never the field's
  // OK, and the field stays open with what was typed, across the switch.
  if (TakeAltEnter() || ((KeyDown(plat::kKeyLeftAlt) || KeyDown(plat::kKeyRightAlt)) && KeyDown(plat::kKeyEnter))) {
    ToggleFullScreen();
    if (BlockKeys)
      FlushKeyPresses();
    else
      FlushKeys();
  }

  if (BlockKeys) return 0;

  if (IgnorePauseKey == 0 && KeyHit(FRAMEWORK_PAUSE_KEY)) TogglePause();

  if (KeyHit(plat::kKeyEsc)) {
    if (Fading()) {
      if (GameFade.Out == 0) GameFade.FadeInAborted = 1;
      GameFade.Finish();
    } else if (Paused) {
      Paused = 0;
      UnPause();
      ccFlushAll();
    } else if (IgnoreEscapeKey) {
      Keys[plat::kKeyEsc] = 1;
    } else {
      EscapeSoundPlay();
      int length = CurrentTScreen ? CurrentTScreen->SetEscDestination() : 0;
      if (!CurrentTScreen) DestinationTScreen = ExitScreen.get();
      if (length == 0) length = FADE_SPEED;
      GameFade.Init(static_cast<float>(length), 1, FadeMusic ? MusicChannel : nullptr, 1, 0, nullptr);
      if (!FadeMusic) FadeMusic = 1;
    }
  }

  if (IgnoreFrameworkKeys == 0) {
    if (KeyHit(FRAMEWORK_VOLUME_DOWN_KEY)) {
      SoundChangeVolume(-10);
      MusicChangeVolume(-10);
      SpeechChangeVolume(-10);
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_VOLUME_UP_KEY)) {
      SoundChangeVolume(10);
      MusicChangeVolume(10);
      SpeechChangeVolume(10);
      FlushKeys();
    }
    if (KeyDown(FRAMEWORK_EXIT_KEY) && ccControlDown()) {
      InstantExit = 1;
      if (SaveCurrentProfile && CurrentTScreen && CurrentTScreen->name == "game") SaveCurrentProfile();
    }
    if (KeyHit(FRAMEWORK_FULLSCREEN_KEY)) {
      ToggleFullScreen();
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_BOSS_KEY)) {
      if (plat::GraphicsOpen()) plat::Flip(false);
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_MUSIC_KEY)) {
      ToggleMusic();
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_SOUND_KEY)) {
      ToggleSound();
      FlushKeys();
    }
    if (Debug && KeyHit(FRAMEWORK_FAST_KEY)) {
      if (Fast) {
        FastOff();
      } else {
        FastOn();
        SlowMotionOff();
      }
      FlushKeys();
    }
    if (Debug && KeyHit(FRAMEWORK_SLOW_KEY)) {
      if (SlowMotion) {
        SlowMotionOff();
      } else {
        SlowMotionOn();
        FastOff();
      }
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_SCREENSHOT_KEY)) TakeScreenshot();
    if (Debug && KeyHit(FRAMEWORK_FLIPSYNC_KEY)) {
      ccFlipSync += 1;
      if (ccFlipSync == 2) ccFlipSync = -1;
      FlushKeys();
    }
    if (Debug && KeyHit(FRAMEWORK_NOTIMING_KEY)) {
      NoTiming = NoTiming ? 0 : 1;
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_VSYNC_KEY)) {
      ToggleVSync();
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_GRAPHICS_KEY)) {
      SetDriver(Driver ? 0 : 1);
      FlushKeys();
    }
    if (KeyHit(FRAMEWORK_SOUNDDRIVER_KEY)) {
      if (SoundDriver == "FreeAudio") ChangeSoundDriver("DirectSound", 1);
      else if (SoundDriver == "DirectSound") ChangeSoundDriver("OpenAL Generic Software", 1);
      else if (SoundDriver == "OpenAL Generic Software" || SoundDriver == "None") ChangeSoundDriver("FreeAudio", 1);
      FlushKeys();
    }
  }

  if (IgnoreDebugKey == 0 && KeyHit(FRAMEWORK_DEBUG_KEY)) {
    Debug = Debug ? 0 : 1;
    if (Debug) {
      DebugReset();
      LogicTime.Start();
      DebugShowFPSOnly = ccShiftDown() ? 1 : 0;
    }
    FlushKeys();
  }

  if (GraphicPlacement) {
    if (KeyHit(plat::kKeyLeft)) gpX -= 1;
    if (KeyHit(plat::kKeyRight)) gpX += 1;
    if (KeyHit(plat::kKeyUp)) gpY -= 1;
    if (KeyHit(plat::kKeyDown)) gpY += 1;
  }

  if (!Paused && !Suspended && CurrentTScreen) CurrentTScreen->SpecificKeys();
  return 1;
}

int TGame::TogglePause() {
  Paused = Paused ? 0 : 1;
  TestReport({"paused", Paused ? "1" : "0"});
  if (Paused)
    Pause();
  else
    UnPause();
  ccFlushAll();
  return 0;
}

int TGame::FastOn() {
  Fast = 1;
  LastFlipSync = ccFlipSync;
  ccFlipSync = 0;
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 0;
}

int TGame::FastOff() {
  if (Fast != 1) return 0;
  Fast = 0;
  ccFlipSync = LastFlipSync;
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 0;
}

int TGame::SlowMotionOn() {
  SlowMotion = 1;
  CurrentSpeed = SlowMotionSpeed;
  FixedRateLogic.Framerate = static_cast<float>(FixedRateLogic.FramerateDefault) * SlowMotionSpeed;
  FixedRateLogic.CalcMS();
  FixedRateLogic.Init();
  return 0;
}

int TGame::SlowMotionOff() {
  SlowMotion = 0;
  CurrentSpeed = 1.0f;
  FixedRateLogic.Framerate = static_cast<float>(FixedRateLogic.FramerateDefault);
  FixedRateLogic.CalcMS();
  FixedRateLogic.Init();
  return 0;
}

void TGame::SilenceForPause() {
  PausedMusicState = Music;
  PausedSpeechState = Speech;
  if (Music) MusicOff();
  if (Speech) SpeechOff();
  if (PausedUserFunction) PausedUserFunction();
  ccSetPriority(0, 0);
}

void TGame::RestoreAfterPause() {
  if (PausedMusicState == 1) MusicOn();
  if (PausedSpeechState == 1) SpeechOn();
  SetPriority();
}

int TGame::Pause() {
  SilenceForPause();
  return 0;
}

int TGame::UnPause() {
  RestoreAfterPause();
  FixedRateLogic.Init();
  return 0;
}

int TGame::SpritePausedCreate(const std::shared_ptr<TGameImage>& image) {
  SpritePaused = TSprite::Create(image, 0, 0);
  SpritePaused->Centre();
  return 0;
}

int TGame::ShowPaused() {
  if (!(Paused || Suspended) || !SpritePaused) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  if (DimWhenPaused) {
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(0.5f);
    plat::DrawRect(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  }
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  SpritePaused->Draw();
  return 0;
}
