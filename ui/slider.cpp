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
  if (!inside) return -1;
  if (fx <= x + static_cast<float>(border)) return 0;
  if (fx >= x + static_cast<float>(w - border)) return 100;
  // Reached only when w - 2 * border is positive (otherwise one of the ends
  // above already holds), so the division is safe.
  return ccRound((fx - x - static_cast<float>(border)) / static_cast<float>(w - 2 * border) * 100.0f);
}

}  // namespace ui::detail

std::shared_ptr<TSlider> TSlider::CreateSpecial(const std::string& image, const std::string& dotImage, int px, int py,
                                                int border, const std::string& name, int borderY) {
  auto s = std::make_shared<TSlider>();
  s->Load(image, dotImage, name);
  s->x = static_cast<float>(px);
  s->y = static_cast<float>(py);
  s->Border = border;
  s->BorderY = borderY;
  s->SetValue(50);
  s->DotY = py;
  s->active = 1;
  return s;
}

int TSlider::Load(const std::string& img, const std::string& dotImage, const std::string& sliderName) {
  SetName(sliderName);
  LoadImages(img, dotImage);
  return Init();
}

int TSlider::LoadImages(const std::string& img, const std::string& dotImage) {
  const std::string folder = GraphicsHost().ImagePath();
  image = TGameImage::Create(folder + img + Ext, -1, 1);
  image->MidHandle(0);
  DotImage = TGameImage::Create(folder + dotImage + Ext, -1, 1);
  DotImage->MidHandle(0);
  return 0;
}

int TSlider::Init() {
  TSprite::Init();
  return GetSize();
}

int TSlider::SetValue(int v) {
  Value = v < 0 ? 0 : v > 100 ? 100 : v;
  const float half = DotImage ? DotImage->w2 : 0.0f;
  DotX = static_cast<int>(x + static_cast<float>(Border) +
                          static_cast<float>(Value) / 100.0f * static_cast<float>(w - 2 * Border) - half);
  return 0;
}

int TSlider::Manage() {
  if (active == 0) return 0;
  TMousePointer& mouse = GameMouse();
  const int v = ui::detail::SliderValueAt(x, y, w, h, Border, BorderY, mouse.x, mouse.y);
  if (v < 0) {
    MouseOver = 0;
    return 0;
  }
  MouseOver = 1;
  if (mouse.GetMb() == 0) return 0;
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
