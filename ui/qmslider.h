#pragma once
// The slider with a third picture that fills the bar up to the marker.
#include <memory>
#include <string>

#include "graphics/sprite.h"

class QMSlider : public TSprite {
 public:
  std::string Ext = ".png";
  std::shared_ptr<TGameImage> DotImage;
  std::shared_ptr<TGameImage> FullImage;  // the filled bar
  int DotX = 0, DotY = 0;
  int FullX = 0;  // width of the filled part in pixels
  int MouseOver = 0;
  int Value = 0;
  int Border = 0;
  int BorderY = 5;

  // As TSlider's, with the filled picture and the marker moved down by dotYOffset.
  static std::shared_ptr<QMSlider> CreateSpecial(const std::string& image, const std::string& dotImage, int x, int y,
                                                 int border, const std::string& name, int borderY,
                                                 const std::string& fullImage, int dotYOffset);
  int Load(const std::string& image, const std::string& dotImage, const std::string& name,
           const std::string& fullImage);
  int LoadImages(const std::string& image, const std::string& dotImage, const std::string& fullImage);
  int Init() override;
  int SetValue(int v);
  int Manage();
  int Draw() override;
};
