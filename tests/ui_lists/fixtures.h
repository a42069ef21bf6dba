#pragma once
// What the list, slider and loading tests share: scripted keys and mouse,
// hosts that answer for the game object, pictures written to a temporary
// image folder and a drawing recorder.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/draw_recording.h"
#include "tests/support/fake_hosts.h"
#include "ui/mousepointer.h"

namespace liststest {

// Installs every fake for its lifetime, with a fresh pointer and an empty
// temporary image folder; fatal reports throw.
class THosts {
 public:
  THosts();
  ~THosts();
  testsupport::TFakeUi Keys;  // keyboard, pointer, folders and the loading screen's music and screen switch
  testsupport::TFakeGraphics Graphics;
  TMousePointer& Mouse = Keys.Mouse;

  // A picture of one colour (ARGB) in the image folder.
  void Picture(const std::string& file, int w, int h, uint32_t argb) const;
  // A short silent WAV in the sound folder.
  void Sound(const std::string& file) const;
  // Pointer at (x, y); buttons held; one press this tick when press is set.
  void Point(int x, int y, int held = 0, bool press = false);
};

using testsupport::TRecording;

}  // namespace liststest
