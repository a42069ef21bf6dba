#pragma once
// What the button, menu and dialog tests share: a scripted keyboard (typed
// characters and single key presses), the game's mouse driven tick by tick,
// and a folder of plain button and dialog pictures with two short sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/draw_recording.h"
#include "tests/support/fake_hosts.h"

class TImage;

namespace wtest {

// The shared keyboard fake, with the menu and sound folders under Folder.
class TTestKeys : public testsupport::TFakeUi {
 public:
  std::string MenuPath() override { return Folder + "menus/"; }
  std::string SoundPath() override { return Folder + "sound/"; }
  std::string Folder;
};

// Installs the keys and a fresh game mouse for each test, in a temporary
// folder with the pictures "OK", "Cancel", "Yes", "No" (100 x 40) and their
// mouse-over pictures, and the sounds "buttonMO" and "buttonclick".
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A w x h picture of one colour in the menu folder.
  void MakePicture(const std::string& name, int w, int h, uint32_t argb = 0xFF808080);
  // A picture of one colour, for dialog backgrounds.
  std::shared_ptr<TImage> MakeBackground(int w, int h);

  // The start of the next logic tick: the presses of the last one are gone.
  void NextTick();
  void MoveMouse(int x, int y);
  // A press (and release) of a mouse button (1 left, 2 right, 3 middle) in this tick.
  void PressMouse(int button = 1);

  TTestKeys Keys;
};

using testsupport::TRecording;

}  // namespace wtest
