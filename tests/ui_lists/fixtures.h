#pragma once
// What the list, slider and loading tests share: scripted keys and mouse,
// hosts that answer for the game object, pictures written to a temporary
// image folder and a drawing recorder.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/effectshost.h"
#include "graphics/graphicshost.h"
#include "tests/support/draw_recording.h"
#include "ui/loadingscreen.h"
#include "ui/mousepointer.h"
#include "ui/uiinput.h"
#include "ui/widgethost.h"

namespace liststest {

// Keys held and hit, flushes counted.
class TFakeKeys : public TUiInput, public TWidgetHost {
 public:
  std::set<int> Held;
  std::map<int, int> Hits;  // presses waiting per key
  int AllFlushes = 0;
  int KeyDown(int key) override { return Held.count(key) ? 1 : 0; }
  void FlushAll() override {
    ++AllFlushes;
    Hits.clear();
  }
  int KeyHit(int key) override {
    auto it = Hits.find(key);
    if (it == Hits.end() || it->second == 0) return 0;
    --it->second;
    return 1;
  }
};

class TFakeGraphics : public TGraphicsHost {
 public:
  std::string Folder;
  std::string ImagePath() override { return Folder; }
};

class TFakeEffects : public TEffectsHost {
 public:
  int Flips = 0;
  int Fade = 0;  // Game.FadeMouse
  void Flip(bool) override { ++Flips; }
  int FadeMouse() override { return Fade; }
};

class TFakeLoadingHost : public TLoadingScreenHost {
 public:
  int MusicOn = 1;
  int MusicNones = 0;
  std::vector<std::pair<TScreen*, int>> FadeOuts;
  int Music() override { return MusicOn; }
  void MusicNone() override { ++MusicNones; }
  void FadeOutTo(TScreen* destination, int fadeMusic) override { FadeOuts.emplace_back(destination, fadeMusic); }
};

// Installs every fake for its lifetime, with a fresh pointer and an empty
// temporary image folder; fatal reports throw.
class THosts {
 public:
  THosts();
  ~THosts();
  TFakeKeys Keys;
  TFakeGraphics Graphics;
  TFakeEffects Effects;
  TFakeLoadingHost Loading;
  TMousePointer Mouse;

  // A picture of one colour (ARGB) in the image folder.
  void Picture(const std::string& file, int w, int h, uint32_t argb) const;
  // A short silent WAV in the sound folder.
  void Sound(const std::string& file) const;
  // Pointer at (x, y); buttons held; one press this tick when press is set.
  void Point(int x, int y, int held = 0, bool press = false);
};

using testsupport::TRecording;

}  // namespace liststest
