#pragma once
// The game object as the lower folders see it, played by the test: one fake
// per layer's host (common link, audio, graphics, widgets), each installed
// while it lives and putting back the host it replaced when it goes, so a
// fake made inside a test over a fixture's own nests cleanly. Every answer is
// a public field the test sets; every request is recorded.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/audiohost.h"
#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "platform/sound/sound.h"
#include "ui/mousepointer.h"
#include "ui/uihost.h"

class TGameChannel;
class TScreen;

namespace testsupport {

// Installs the fake for its lifetime, then puts back the host it found.
template <class Host, Host& (*Current)(), void (*Install)(Host*)>
class TInstalled {
 public:
  explicit TInstalled(Host* fake) : previous_(&Current()) { Install(fake); }
  ~TInstalled() { Install(previous_); }
  TInstalled(const TInstalled&) = delete;
  TInstalled& operator=(const TInstalled&) = delete;

 private:
  Host* previous_;
};

// The tick length at a chosen speed and the error box recorded.
class TFakeGameLink : public TGameLink {
 public:
  TFakeGameLink() : installed_(this) {}
  float MsPerTick = 5.0f;
  std::vector<std::string> Dialogs;
  float CalcAnimLength(float ms) override { return ms / MsPerTick; }
  int CalcMilliSecsFromFrames(int frames) override { return static_cast<int>(static_cast<float>(frames) * MsPerTick); }
  void ErrorDialog(const std::string& message) override { Dialogs.push_back(message); }

 private:
  TInstalled<TGameLink, GameLink, SetGameLink> installed_;
};

// A channel that records its volume and its stops.
class TFakeChannel : public TChannel {
 public:
  float Volume = -1;
  int Stops = 0;
  void SetVolume(float v) override { Volume = v; }
  void Stop() override { ++Stops; }
};

// The sound switch and pool of the default host, the volumes and the speech
// channel a fade carries, with notices, stops and the effect-pool sounds
// recorded.
class TFakeAudio : public TAudioHost {
 public:
  TFakeAudio() : installed_(this) {}
  std::vector<std::string> Notices;
  int PoolSounds = 0;
  int Music = 100, Speech = 100;  // the sound volume is the default host's Volume
  std::shared_ptr<TFakeChannel> Speaker;
  int SpeechStops = 0;
  std::vector<std::shared_ptr<TGameChannel>> StoppedInPool;
  int MusicVolume() override { return Music; }
  int SpeechVolume() override { return Speech; }
  std::shared_ptr<TChannel> SpeechChannel() override { return Speaker; }
  void SpeechStop() override { ++SpeechStops; }
  void StopGameChannel(const std::shared_ptr<TGameChannel>& c) override { StoppedInPool.push_back(c); }
  void Notice(const std::string& text) override { Notices.push_back(text); }
  void PlayPoolSound(const std::shared_ptr<TGameSound>& sound) override {
    ++PoolSounds;
    TAudioHost::PlayPoolSound(sound);
  }

 private:
  TInstalled<TAudioHost, AudioHost, SetAudioHost> installed_;
};

// Keys, clicks, settings and folders for the drawing layer, and a record of
// what the fades, particles and pointer asked of the game.
class TFakeGraphics : public TGraphicsHost {
 public:
  TFakeGraphics() : installed_(this) {}
  std::string Folder;  // Game.ImagePath
  float ScrollXValue = 0.0f, ScrollYValue = 0.0f;
  TMouseState MouseValue;
  int Key = -1;  // the lowest key pressed and not taken
  int Hits = 0;  // mouse presses of the tick
  int FadeOn = 1, NoFadeValue = 0, FadeMouseValue = 1, FadeMusic = 0;
  int ParticlesValue = 80;
  int PostIn = 0, PostOut = 0, MouseDraws = 0, Flushes = 0;
  std::vector<bool> Flips;
  std::function<void()> OnFlip;  // e.g. moves a manual clock on
  int PolledKey = 0;             // a polled key hit waiting (dropped by FlushAll)
  int PolledHitAfterFlips = -1;  // a polled key hit once this many frames were shown
  int Fullscreen = 0;
  bool HasCursor = false;
  int CursorX = 0, CursorY = 0, Desktop = 0, ClientX = 0, ClientY = 0;

  float ScrollX() override { return ScrollXValue; }
  float ScrollY() override { return ScrollYValue; }
  std::string ImagePath() override { return Folder; }
  TMouseState Mouse() override { return MouseValue; }
  int KeyPressed() override { return Key; }
  int MouseHits(int clear) override {
    const int h = Hits;
    if (clear) Hits = 0;
    return h;
  }
  void FlushAll() override {
    ++Flushes;
    Key = -1;
    Hits = 0;
    PolledKey = 0;
  }
  int PolledMouseButtons() override { return 0; }
  int PolledAnyKey() override {
    if (PolledKey) return std::exchange(PolledKey, 0);
    return PolledHitAfterFlips >= 0 && static_cast<int>(Flips.size()) >= PolledHitAfterFlips ? 1 : 0;
  }
  int Fade() override { return FadeOn; }
  int NoFade() override { return NoFadeValue; }
  void SetNoFade(int v) override { NoFadeValue = v; }
  int FadeMouse() override { return FadeMouseValue; }
  void SetFadeMusic(int v) override { FadeMusic = v; }
  int Particles() override { return ParticlesValue; }
  void PostFadeIn() override { ++PostIn; }
  void PostFadeOut() override { ++PostOut; }
  void DrawMouse() override { ++MouseDraws; }
  void Flip(bool sync) override {
    Flips.push_back(sync);
    if (OnFlip) OnFlip();
  }
  int FullScreen() override { return Fullscreen; }
  bool CursorDesktopPos(int& x, int& y) override {
    x = CursorX, y = CursorY;
    return HasCursor;
  }
  int DesktopHeight() override { return Desktop; }
  void ClientCoords(int& x, int& y) override { x = ClientX, y = ClientY; }

 private:
  TInstalled<TGraphicsHost, GraphicsHost, SetGraphicsHost> installed_;
};

// The keyboard and mouse driven by the test, the folders, the fade switch and
// what the loading screen asks of the music and the screen switch. Key hits
// are taken whole, as the game's KeyHit takes them.
class TFakeUi : public TUiHost {
 public:
  TFakeUi() : installed_(this) {}
  std::set<int> Held;       // keys held
  std::map<int, int> Hits;  // presses waiting per key
  std::deque<int> Chars;    // typed characters waiting
  int BlockKeys = 0;
  int KeyFlushes = 0, AllFlushes = 0;
  TMousePointer Mouse;  // the game's pointer
  int PointerHeightValue = 0;
  int Fading = 0;
  int MusicOn = 1;
  int MusicNones = 0;
  std::vector<std::pair<TScreen*, int>> FadeOuts;

  // A key press as the event drain gives it: a hit, and for the keys that
  // type (Backspace, Enter, Esc, Space), the typed character too.
  void Press(int key) {
    ++Hits[key];
    if (key == 8 || key == 13 || key == 27 || key == 32) Chars.push_back(key);
  }
  // Typed characters: the bytes of an ASCII text, or code points.
  void Type(const std::string& ascii) {
    for (unsigned char c : ascii) Chars.push_back(c);
  }
  void TypeCodes(const std::vector<int>& codes) { Chars.insert(Chars.end(), codes.begin(), codes.end()); }

  int KeyDown(int key) override { return Held.count(key) ? 1 : 0; }
  int KeyHit(int key) override {
    auto it = Hits.find(key);
    if (it == Hits.end() || it->second == 0) return 0;
    Hits.erase(it);
    return 1;
  }
  int GetChar() override {
    if (Chars.empty()) return 0;
    const int c = Chars.front();
    Chars.pop_front();
    return c;
  }
  void FlushKeys() override {
    ++KeyFlushes;
    Chars.clear();
    Hits.clear();
  }
  void FlushAll() override {
    ++AllFlushes;
    Chars.clear();
    Hits.clear();
    Mouse.ClearButtons();
  }
  void SetBlockKeys(int on) override { BlockKeys = on; }
  TMousePointer& GamePointer() override { return Mouse; }
  int PointerHeight() override { return PointerHeightValue; }
  int ScreenFading() override { return Fading; }
  int Music() override { return MusicOn; }
  void MusicNone() override { ++MusicNones; }
  void FadeOutTo(TScreen* destination, int fadeMusic) override { FadeOuts.emplace_back(destination, fadeMusic); }

 private:
  TInstalled<TUiHost, UiHost, SetUiHost> installed_;
};

}  // namespace testsupport
