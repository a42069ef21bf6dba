// What the lower folders need from the game object, answered by the one game
// object while it exists: the tick length and error box for the common code,
// the sound switch, volume, screen fade and channel pool for the audio code,
// the scroll, fade, pointer and screen callbacks for the graphics code, and
// the keyboard, mouse, folders, Esc switch and loading-screen music for the
// widgets.
#include <algorithm>

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamechannel.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/screen.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/sound/sound.h"
#include "platform/window/display.h"
#include "ui/mousepointer.h"
#include "ui/uihost.h"

namespace {

// Whether the game object exists is checked again on every call, so this link can be installed
// before there is a game and stay in place after it. Without one, the base class answers.
class TGameCommonLink : public TGameLink {
 public:
  // The length goes to the float version of the game's conversion, so a fraction of a millisecond
  // is not cut off on the way.
  float CalcAnimLength(float ms) override {
    return Game ? Game->CalcAnimLengthFromFloat(ms) : TGameLink::CalcAnimLength(ms);
  }
  int CalcMilliSecsFromFrames(int frames) override {
    return Game ? Game->CalcMilliSecsFromFrames(frames) : TGameLink::CalcMilliSecsFromFrames(frames);
  }
};

// Volume settings are stored as read (a hand-edited file may hold 150 or -5);
// what reaches the output is held to 0..100.
int Held(int volume) { return std::clamp(volume, 0, 100); }

class TGameAudioHost : public TAudioHost {
 public:
  int Sound() override { return Game ? Game->Sound : TAudioHost::Sound(); }
  int SoundVolume() override { return Game ? Held(Game->SoundVolume) : TAudioHost::SoundVolume(); }
  // The clamp has to come after GetMusicVolume, which scales the setting by a song's custom
  // volume: a setting of 80 with a custom volume of 150 gives 120, held here to 100.
  int MusicVolume() override { return Game ? Held(Game->GetMusicVolume()) : 100; }
  int SpeechVolume() override { return Game ? Held(Game->SpeechVolume) : 100; }
  std::shared_ptr<TChannel> SpeechChannel() override { return Game ? Game->SpeechChannel : nullptr; }
  void SpeechStop() override {
    if (Game) Game->SpeechStop();
  }
  // The pool is checked as well as the game, because ChannelsKill drops it while the game object
  // lives on.
  void StopGameChannel(const std::shared_ptr<TGameChannel>& channel) override {
    if (Game && Game->Channels) Game->Channels->StopGameChannel(channel);
  }
  // The ratio is a factor for volumes, so outside a fade it is 1 and changes nothing.
  float FadeRatio() override { return Game && Game->Fading() ? Game->GameFade.Ratio : 1.0f; }
  // The game keeps ownership of the pool. The pointer is null before ChannelsCreate and dangles
  // after ChannelsKill, so fetch it anew rather than store it.
  TChannelArray* Channels() override { return Game ? Game->Channels.get() : TAudioHost::Channels(); }
  int GameSoundPlay(const std::shared_ptr<TChannel>& channel, TGameSound& sound, float pan) override {
    if (!Game) return TAudioHost::GameSoundPlay(channel, sound, pan);
    // TGame::GameSoundPlay takes its channel by non-const reference, hence the local copy. The
    // copy shares the caller's channel object, so the sound is cued on that one; a null channel
    // plays nothing.
    std::shared_ptr<TChannel> target = channel;
    return Game->GameSoundPlay(target, &sound, pan);
  }
  void Notice(const std::string& text) override {
    if (GameAlert) GameAlert(APP_NAME, text);
  }
};

class TGameUiHost : public TUiHost {
 public:
  // The leading :: is needed here and below: the member hides the free function of the same name,
  // and without it the call would recurse without end.
  int KeyDown(int key) override { return ::KeyDown(key); }
  int KeyHit(int key) override { return ::KeyHit(key); }
  int GetChar() override { return ::GetChar(); }
  void FlushKeys() override { ::FlushKeys(); }
  void FlushAll() override { ccFlushAll(); }
  // While this is set, ReadKeys handles Alt+Enter and then returns before the pause, Esc and
  // framework keys, which leaves typed keys to the widget.
  void SetBlockKeys(int on) override {
    if (Game) Game->BlockKeys = on;
  }
  int IgnoreEscapeKey() override { return Game ? Game->IgnoreEscapeKey : TUiHost::IgnoreEscapeKey(); }
  // With the switch on, and no fade or pause running, ReadKeys puts an Esc press back into Keys,
  // where a widget can still find it.
  void SetIgnoreEscapeKey(int value) override {
    if (Game) Game->IgnoreEscapeKey = value;
  }
  TMousePointer& GamePointer() override { return Game ? Game->Mouse : TUiHost::GamePointer(); }
  std::string MenuPath() override { return Game ? Game->MenuPath : std::string(); }
  std::string SoundPath() override { return Game ? Game->SoundPath : std::string(); }
  int ScreenFading() override { return Game ? Game->GameFade.Active : 0; }
  int Music() override { return Game ? Game->Music : 0; }
  void MusicNone() override {
    if (Game) Game->MusicNone();
  }
  // Only a fadeMusic of exactly 1 hands the music channel to the fade; otherwise the song plays on
  // at its level. The destination is kept as a plain pointer, so the screen must outlive the fade
  // that leads to it.
  void FadeOutTo(TScreen* destination, int fadeMusic) override {
    if (!Game) return;
    Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, fadeMusic == 1 ? Game->MusicChannel : nullptr, 0, 0,
                        nullptr);
    Game->DestinationTScreen = destination;
  }
};

class TGameGraphicsHost : public TGraphicsHost {
 public:
  float ScrollX() override { return Game ? Game->ScrollX : 0.0f; }
  float ScrollY() override { return Game ? Game->ScrollY : 0.0f; }
  std::string ImagePath() override { return Game ? Game->ImagePath : std::string(); }
  TMouseState Mouse() override {
    TMouseState m;
    if (Game) {
      m.x = Game->Mouse.x;
      m.y = Game->Mouse.y;
      m.b1 = Game->Mouse.b1;
      m.b2 = Game->Mouse.b2;
    }
    return m;
  }
  int KeyPressed() override { return ::KeyPressed(); }
  int MouseHits(int clear) override { return Game ? Game->Mouse.GetMh(clear) : 0; }
  void FlushAll() override { ccFlushAll(); }
  int PolledMouseButtons() override { return ccMouseButtons(); }
  int PolledAnyKey() override { return ccAnyKeyPressed(); }

  int Fade() override { return Game ? Game->Fade : 1; }
  int NoFade() override { return Game ? Game->NoFade : 0; }
  void SetNoFade(int value) override {
    if (Game) Game->NoFade = value;
  }
  int FadeMouse() override { return Game ? Game->FadeMouse : 1; }
  // A 0 lasts for one Esc exit: ReadKeys then starts the fade without the music channel and sets
  // the switch back to 1.
  void SetFadeMusic(int value) override {
    if (Game) Game->FadeMusic = value;
  }
  int Particles() override { return Game ? Game->Particles : 80; }


  void PostFadeIn() override {
    if (Game && Game->CurrentTScreen) Game->CurrentTScreen->PostFadeIn();
  }
  void PostFadeOut() override {
    if (Game && Game->CurrentTScreen) Game->CurrentTScreen->PostFadeOut();
  }
  void DrawMouse() override {
    if (Game) Game->Mouse.Draw();
  }
  void Flip(bool sync) override {
    // Present: what is still batched is drawn before the frame is shown.
    if (plat::GraphicsOpen()) plat::Present(sync);
    // This stands outside the condition, so a frame is reported even when no graphics are open.
    TestReportFramePresented();
  }
  // The flip-sync key steps through -1, 0 and 1; both -1 and 0 count as no sync here.
  bool FlipSync() override { return ccFlipSync == 1; }

  int FullScreen() override { return Game ? Game->FullScreen : 0; }
  int DesktopHeight() override { return Game ? Game->DesktopHeight : 0; }
  void ClientCoords(int& x, int& y) override {
    x = y = 0;
    if (!Game) return;
    // ClientX and ClientY are refreshed first, since the window may have moved since they were
    // last set.
    Game->SetClientCoords();
    x = Game->ClientX;
    y = Game->ClientY;
  }
};

// These four hold no data of their own and last as long as the program, so the plain pointers
// registered below stay valid while a TGameLinks exists.
TGameCommonLink gameCommonLink;
TGameAudioHost gameAudioHost;
TGameGraphicsHost gameGraphicsHost;
TGameUiHost gameUiHost;

}  // namespace

TGameLinks::TGameLinks() {
  SetGameLink(&gameCommonLink);
  SetAudioHost(&gameAudioHost);
  SetGraphicsHost(&gameGraphicsHost);
  SetUiHost(&gameUiHost);
}

// The hosts are withdrawn in the reverse order of the constructor.
TGameLinks::~TGameLinks() {
  SetUiHost(nullptr);
  SetGraphicsHost(nullptr);
  SetAudioHost(nullptr);
  SetGameLink(nullptr);
}
