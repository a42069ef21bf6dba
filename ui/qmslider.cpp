#include "ui/qmslider.h"

#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "ui/mousepointer.h"
#include "ui/slider.h"

std::shared_ptr<QMSlider> QMSlider::CreateSpecial(const std::string& img, const std::string& dotImage, int px,
                                                  int py, int border, const std::string& sliderName, int borderY,
                                                  const std::string& fullImage, int dotYOffset) {
  auto s = std::make_shared<QMSlider>();
  s->Load(img, dotImage, sliderName, fullImage);
  s->x = static_cast<float>(px);
  s->y = static_cast<float>(py);
  s->Border = border;
  s->BorderY = borderY;
  s->SetValue(50);
  s->DotY = py + dotYOffset;
  s->active = 1;
  return s;
}

int QMSlider::Load(const std::string& img, const std::string& dotImage, const std::string& sliderName,
                   const std::string& fullImage) {
  SetName(sliderName);
  LoadImages(img, dotImage, fullImage);
  return Init();
}

int QMSlider::LoadImages(const std::string& img, const std::string& dotImage, const std::string& fullImage) {
  const std::string folder = GraphicsHost().ImagePath();
  image = TGameImage::Create(folder + img + Ext, -1, 1);
  image->MidHandle(0);
  DotImage = TGameImage::Create(folder + dotImage + Ext, -1, 1);
  DotImage->MidHandle(0);
  FullImage = TGameImage::Create(folder + fullImage + Ext, -1, 1);
  FullImage->MidHandle(0);
  return 0;
}

int QMSlider::Init() {
  TSprite::Init();
  return GetSize();
}

int QMSlider::SetValue(int v) {
  Value = v < 0 ? 0 : v > 100 ? 100 : v;
  const float span = static_cast<float>(Value) / 100.0f * static_cast<float>(w - 2 * Border);
  const float half = DotImage ? DotImage->w2 : 0.0f;
  DotX = static_cast<int>(x + static_cast<float>(Border) + span - half);
  FullX = static_cast<int>(static_cast<float>(Border) + span);
  return 0;
}

int QMSlider::Manage() {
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

int QMSlider::Draw() {
  if (active == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  if (image) image->Draw(x, y);
  if (FullImage && FullImage->image && FullX > 0) {
    const float fw = static_cast<float>(FullX), fh = static_cast<float>(FullImage->h);
    plat::DrawSubImageRect(*FullImage->image, x, y, fw, fh, 0, 0, fw, fh);
  }
  if (DotImage) DotImage->Draw(static_cast<float>(DotX), static_cast<float>(DotY));
  return 0;
}
