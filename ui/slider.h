#pragma once
// A horizontal bar with a marker that sets a value from 0 to 100 while a
// mouse button is held over it (the options screen's music and sound
// volumes). It follows a held button, not a press: a button pressed elsewhere
// and dragged over the bar moves the marker too.
#include <memory>
#include <string>

#include "graphics/sprite.h"

class TSlider : public TSprite {
 public:
  std::shared_ptr<TGameImage> DotImage;  // the marker
  int DotX = 0, DotY = 0;                // the marker's top-left corner
  int MouseOver = 0;                     // pointer in the grab area at the last Manage
  int Value = 0;                         // 0 to 100
  int Border = 0;                        // pixels at each end outside the value range
  int BorderY = 5;                       // extra grab height above and below

  // Extension of the slider's picture files.
  static std::string Ext;

  // Loaded, placed at (x, y) with the value 50 and active.
  static std::shared_ptr<TSlider> CreateSpecial(const std::string& image, const std::string& dotImage, int x, int y,
                                                int border, const std::string& name, int borderY);
  int Load(const std::string& image, const std::string& dotImage, const std::string& name);
  // Both pictures from the image folder, drawn from their top-left corners;
  // a missing file is fatal.
  int LoadImages(const std::string& image, const std::string& dotImage);
  int Init() override;
  // Held to 0..100; the marker is centred on the value's point of the bar.
  int SetValue(int v);
  // 1 on every tick a button is held inside the grab area (the value was set).
  int Manage();
  int Draw() override;
};

namespace ui::detail {

// The shared slider rule: the value a held button sets with the pointer at
// (px, py), or -1 when the pointer is outside the grab area (the bar widened
// by 10 pixels left and right and by borderY above and below).
int SliderValueAt(float x, float y, int w, int h, int border, int borderY, int px, int py);

// One tick of a slider with the game's mouse: sets mouseOver and gives the
// value a held button sets, or -1 when the value stays.
int HeldSliderValue(float x, float y, int w, int h, int border, int borderY, int& mouseOver);

// The value's distance in pixels from the start of the bar's value range.
float SliderSpan(int value, int w, int border);

// A slider picture from the image folder, drawn from its top-left corner; a
// missing file is fatal.
std::shared_ptr<TGameImage> LoadSliderPicture(const std::string& file);

// What both sliders' CreateSpecial do once the pictures are loaded: place the
// bar, start at the value 50 with the marker's top at dotY, and activate.
template <class Slider>
void PlaceSlider(Slider& s, int px, int py, int border, int borderY, int dotY) {
  s.x = static_cast<float>(px);
  s.y = static_cast<float>(py);
  s.Border = border;
  s.BorderY = borderY;
  s.SetValue(50);
  s.DotY = dotY;
  s.active = 1;
}

}  // namespace ui::detail
