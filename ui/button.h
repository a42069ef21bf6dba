#pragma once
// An image button: a sprite whose picture follows the mouse (normal,
// mouse-over, pressed, disabled), with a mouse-over and a click sound, an
// optional caption, glow, growth under the pointer, mouse repeat, and Enter
// (and Space) for the one OK button of a screen. A press of any mouse button
// inside the picture clicks it; the owner calls Manage once per logic tick,
// reads Clicked and MouseOver, and calls Draw once per frame.
#include <functional>
#include <memory>
#include <string>

#include "common/color.h"
#include "graphics/sprite.h"
#include "ui/mouserepeat.h"

class TBitmapFont;
class TChannel;
class TGameSound;
class TImageFont;
class TLabel;
class TShadow;

class TButton : public TSprite {
 public:
  static inline const std::string Ext = ".png";
  static inline const std::string SoundExt = ".wav";

  std::shared_ptr<TGameImage> ImageDisabled;
  std::shared_ptr<TGameImage> ImageMouseClick;
  std::shared_ptr<TGameImage> ImageMouseOver;
  std::shared_ptr<TGameSound> SoundMouseOver;
  std::shared_ptr<TGameSound> SoundClick;
  std::shared_ptr<TGameSound> SoundClick2;  // the repeats of a held button, when set
  std::shared_ptr<TLabel> Caption;
  std::shared_ptr<TColor> CaptionDisabledColor;
  std::unique_ptr<TMouseRepeat> MouseRepeat;
  int Active = 1;
  int AlwaysDraw = 0;
  int Animated = 0;
  int ClickDisabled = 1;   // a disabled button still hovers and clicks
  int ClickWhenDown = 0;   // clicks accepted while the pressed picture shows
  int Disabled = 0;
  int OKButton = 0;        // Enter presses it
  int OKButtonUseSpace = 1;
  int StayDown = 0;
  int UseGlowOnMO = 1;
  int UseMenuPath = 0;
  // Called every tick while the pointer is inside; non-zero counts as outside.
  std::function<int()> MouseOverUserFunction;
  int Clicked = 0;
  int MouseOver = 0;
  int AutoGlowOnMO = 0;
  std::shared_ptr<TColor> CaptionDownColor;
  float CaptionDownScale = 1.0f;
  float CaptionDownOffsetX = 0, CaptionDownOffsetY = 0;
  // Own channels, only when the game has no channel pool.
  std::shared_ptr<TChannel> ChannelMouseOver, ChannelClick;
  int FixedGlowOnMO = 0;
  int FixedGlowOnMOUseMO = 0;
  float MouseClickCounter = 0;   // ticks left of the pressed picture
  float MouseClickDuration = 0;  // ticks
  int NoSound = 0;
  int OldRoundedCoords = 0;
  float ScaleOnMOMax = 1.0f;
  float ScaleOnMO = 1.0f;
  float ScaleOnMOUpSpeed = 0.03f;
  float ScaleOnMODownSpeed = 0.01f;

  ~TButton() override;

  static std::shared_ptr<TButton> CreateSpecial(const std::string& name, const std::string& mouseOverName,
                                                const std::string& mouseOverSound, const std::string& clickSound);

  int Load(const std::string& name, const std::string& mouseOverName, const std::string& mouseOverSound,
           const std::string& clickSound, int frameW, int frameH, int frames);
  int LoadImages(const std::string& name, const std::string& mouseOverName, int frameW, int frameH, int frames);
  int LoadDisabled(const std::string& name);
  int LoadMouseClick(const std::string& name, int durationMs);
  std::string GetPath() const;

  int Init() override;
  int ClearClick();
  // 1 when the click is accepted.
  int Click(int useSound2);
  int SimulateClick();
  int Manage();
  int ManageNoSound();
  int ManageScaleOnMO();
  int FixedGlowOnMOActivate();
  int Draw() override;
  int DrawCaption();
  int CentreX(int y) override;
  int MoveTo(float nx, float ny);
  int MoveBy(float mx, float my);
  int PlayMouseOver();
  int PlayClick();
  int PlayClick2();
  int Precache();
  int Kill() override;

  int SetupCaption(const std::string& text, std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                   std::shared_ptr<TShadow> shadow, std::shared_ptr<TBitmapFont> bitmapFont,
                   std::shared_ptr<TColor> overColour);
  int SetupCaptionDown(std::shared_ptr<TColor> colour, float scale, float offsetX, float offsetY);
  int SetAutoGlow(float min, float max, float speed, int onMouseOver);
  int SetFixedGlowOnMO(float max, float speed, int useMouseOverPicture);
  int SetupMouseRepeat(int initialDelayMs, int repeatDelayMs);
  int SetupScaleOnMO(float max, float upSpeed, float downSpeed);

 private:
  int Play(const std::shared_ptr<TGameSound>& sound, std::shared_ptr<TChannel>& ownChannel);
  // The pressed caption: colour, scale and offsets of a pressed button.
  void DrawCaptionDown();
};
