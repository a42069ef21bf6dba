/*
 * Turns a pointer position over a bar into a value from 0 to 100, and a value back into a marker
 * position. The helpers in ui::detail hold no state and take the geometry as arguments, so other
 * slider types can use them. Manage asks HeldSliderValue for a value and passes it to SetValue,
 * which stores the marker's x for Draw.
 */
#include "ui/slider.h"

#include "common/stringhelpers.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "ui/mousepointer.h"

std::string TSlider::Ext = ".png";

namespace ui::detail {

int SliderValueAt(float x, float y, int w, int h, int border, int borderY, int px, int py) {
  const float fx = static_cast<float>(px), fy = static_cast<float>(py);
  const bool inside = fx >= x - 10 && fx < x + static_cast<float>(w) + 10 && fy >= y - static_cast<float>(borderY) &&
                      fy < y + static_cast<float>(h) + static_cast<float>(borderY);
  // -1 marks a miss, since 0 is a valid value. The hit area reaches 10 pixels past each side and
  // borderY above and below, which makes the two ends easy to reach.
  if (!inside) return -1;
  // With x 100, w 200 and border 10, a pointer at 95 or 110 gives 0, one at 200 gives 50, and 290
  // onwards gives 100.
  if (fx <= x + static_cast<float>(border)) return 0;
  if (fx >= x + static_cast<float>(w - border)) return 100;
  // Reached only when w - 2 * border is positive (otherwise one of the ends
  // above already holds), so the division is safe.
  return ccRound((fx - x - static_cast<float>(border)) / static_cast<float>(w - 2 * border) * 100.0f);
}

int HeldSliderValue(float x, float y, int w, int h, int border, int borderY, int& mouseOver) {
  TMousePointer& mouse = GameMouse();
  const int v = SliderValueAt(x, y, w, h, border, borderY, mouse.x, mouse.y);
  // Set before the button test, so hovering is reported with no button down.
  mouseOver = v < 0 ? 0 : 1;
  if (v < 0 || mouse.GetMb() == 0) return -1;
  return v;
}

float SliderSpan(int value, int w, int border) {
  // Pixels from the inner edge of the border: value 25 with w 200 and border 10 gives 45.
  return static_cast<float>(value) / 100.0f * static_cast<float>(w - 2 * border);
}

std::shared_ptr<TGameImage> LoadSliderPicture(const std::string& file) {
  auto picture = TGameImage::Create(GraphicsHost().ImagePath() + file, -1, 1);
  picture->MidHandle(0);
  return picture;
}

}  // namespace ui::detail

std::shared_ptr<TSlider> TSlider::CreateSpecial(const std::string& image, const std::string& dotImage, int px, int py,
                                                int border, const std::string& name, int borderY) {
  auto s = std::make_shared<TSlider>();
  s->Load(image, dotImage, name);
  ui::detail::PlaceSlider(*s, px, py, border, borderY, py);
  return s;
}

int TSlider::Load(const std::string& img, const std::string& dotImage, const std::string& sliderName) {
  SetName(sliderName);
  LoadImages(img, dotImage);
  return Init();
}

int TSlider::LoadImages(const std::string& img, const std::string& dotImage) {
  image = ui::detail::LoadSliderPicture(img + Ext);
  DotImage = ui::detail::LoadSliderPicture(dotImage + Ext);
  return 0;
}

int TSlider::Init() {
  TSprite::Init();
  return GetSize();
}

int TSlider::SetValue(int v) {
  Value = v < 0 ? 0 : v > 100 ? 100 : v;
  const float half = DotImage ? DotImage->w2 : 0.0f;
  // Half the marker's width comes off to centre it on the value. The result includes x, so a moved
  // slider needs SetValue again.
  DotX = static_cast<int>(x + static_cast<float>(Border) + ui::detail::SliderSpan(Value, w, Border) - half);
  return 0;
}

int TSlider::Manage() {
  if (active == 0) return 0;
  const int v = ui::detail::HeldSliderValue(x, y, w, h, Border, BorderY, MouseOver);
  // Returning 0 leaves Value as it was; 1 tells the caller that the slider is being held, even if
  // the value is unchanged.
  if (v < 0) return 0;
  SetValue(v);
  return 1;
}

int TSlider::Draw() {
  if (active == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  if (image) image->Draw(x, y);
  if (DotImage) DotImage->Draw(static_cast<float>(DotX), static_cast<float>(DotY));
  return 0;
}
