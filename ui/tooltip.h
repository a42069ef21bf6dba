#pragma once
// A hover tip: once the mouse has rested on a target for a delay, a picture
// appears beside the pointer with word-wrapped text centred on it, fading in,
// and fades out when the mouse leaves. The owner reports every logic tick
// whether the mouse is over the target, and draws the tip every frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFont;
class TGameImage;
class TGameSound;

class TToolTip {
 public:
  int32_t Visible = 0;   // shown, fade-out included
  float x = 0, y = 0;    // top left of the picture
  std::shared_ptr<TGameImage> image;
  std::shared_ptr<TFont> Font;  // its bitmap font draws the text
  float FontScale = 1.0f;
  int32_t RoundedCoords = 1;
  int32_t TextYOffset = 0;
  std::string Text;
  std::vector<std::string> TextWrapped;
  int32_t TextDrawWidth = 200;
  int32_t DrawUnderMouseCursor = 1;
  int32_t GapFromMouse = 5;
  int32_t XOffset = 0;
  int32_t SetCoordsOnceOnly = 1;  // placed only until shown
  float CollideCounter = 0;       // ticks rested on the target
  int32_t CollideCounterMax = 50;
  int32_t Fade = 1;
  float FadeInSpeed = 0.02f;
  float FadeOutSpeed = 0.04f;
  float FadeLevel = 0;
  int32_t AlwaysShowAboveMouse = 0;
  std::shared_ptr<TGameSound> ToolTipSound;  // none: silent

  virtual ~TToolTip() = default;

  // Once per logic tick; over != 0 while the mouse is on the target.
  void Collide(int32_t over);
  void Kill();
  // 1 when drawn, 0 when hidden.
  int32_t Draw();
  void SetCollideCounterMax(int32_t ms);
  // Refused (0) while the tip is fading; else wraps the text and returns 1.
  int32_t SetText(const std::string& text);

 protected:
  virtual void PlaySound();
};
