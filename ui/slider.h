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

}  // namespace ui::detail
