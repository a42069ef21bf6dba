/*
 * Runs a 0 to 100 slider whose bar fills up to the marker. The pointer test and the value-to-pixel
 * sum are shared with the plain slider; SetValue turns the value into both the marker position and
 * the fill width, and Draw uses those stored results. Changing x, w or Border therefore needs
 * another SetValue.
 */
#include "ui/qmslider.h"

#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "ui/slider.h"

std::shared_ptr<QMSlider> QMSlider::CreateSpecial(const std::string& img, const std::string& dotImage, int px,
                                                  int py, int border, const std::string& sliderName, int borderY,
                                                  const std::string& fullImage, int dotYOffset) {
  auto s = std::make_shared<QMSlider>();
  s->Load(img, dotImage, sliderName, fullImage);
  ui::detail::PlaceSlider(*s, px, py, border, borderY, py + dotYOffset);
  return s;
}

int QMSlider::Load(const std::string& img, const std::string& dotImage, const std::string& sliderName,
                   const std::string& fullImage) {
  SetName(sliderName);
  LoadImages(img, dotImage, fullImage);
  return Init();
}

int QMSlider::LoadImages(const std::string& img, const std::string& dotImage, const std::string& fullImage) {
  image = ui::detail::LoadSliderPicture(img + Ext);
  DotImage = ui::detail::LoadSliderPicture(dotImage + Ext);
  FullImage = ui::detail::LoadSliderPicture(fullImage + Ext);
  return 0;
}

int QMSlider::Init() {
  TSprite::Init();
  return GetSize();
}

int QMSlider::SetValue(int v) {
  // Out-of-range values are clamped. With w 200 and Border 10, a value of 50 spans 90 pixels, so
  // FullX is 100; at 0 the fill is still the 10 border pixels wide.
  Value = v < 0 ? 0 : v > 100 ? 100 : v;
  const float span = ui::detail::SliderSpan(Value, w, Border);
  const float half = DotImage ? DotImage->w2 : 0.0f;
  DotX = static_cast<int>(x + static_cast<float>(Border) + span - half);
  FullX = static_cast<int>(static_cast<float>(Border) + span);
  return 0;
}

int QMSlider::Manage() {
  if (active == 0) return 0;
  const int v = ui::detail::HeldSliderValue(x, y, w, h, Border, BorderY, MouseOver);
  // Negative means not held over the bar; 0 is a real value and must pass.
  if (v < 0) return 0;
  SetValue(v);
  return 1;
}

int QMSlider::Draw() {
  if (active == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  if (image) image->Draw(x, y);
  if (FullImage && FullImage->image && FullX > 0) {
    const float fw = static_cast<float>(FullX), fh = static_cast<float>(FullImage->h);
    // Source and target sizes match, so the filled picture is cropped at FullX, not squeezed.
    plat::DrawSubImageRect(*FullImage->image, x, y, fw, fh, 0, 0, fw, fh);
  }
  if (DotImage) DotImage->Draw(static_cast<float>(DotX), static_cast<float>(DotY));
  return 0;
}
