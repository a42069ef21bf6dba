#pragma once
// The base of every dialog: a box (a background picture, or a rectangle in
// the dialog colour) with a caption, an optional header sprite, a second
// text, up to two extra pictures and a menu of buttons. Dialogs never wait:
// the owner starts one, calls Manage once per logic tick and Draw once per
// frame until Manage reports the close result, then kills and drops it. A
// dialog can slide in from an edge and back out, fade, darken the screen
// behind it and play sounds as it arrives and leaves.
#include <memory>
#include <string>

class TAnimation;
class TBitmapFont;
class TGameChannel;
class TGameImage;
class TGameSound;
class TImage;
class TImageFont;
class TLabel;
class TMenu;
class TShadow;
class TSprite;
struct TColor;

class TDialog {
 public:
  std::shared_ptr<TLabel> Caption;
  std::shared_ptr<TImage> Background;  // none: a rectangle in DialogColor
  int Active = 0;
  int Disabled = 0;  // the menu takes no input, only its fixed glow runs
  std::shared_ptr<TShadow> Shadow;
  int DrawHighlight = 1;
  int w = 0, h = 0;
  int x = 0, y = 0;
  int Border = 20;
  std::shared_ptr<TColor> DialogColor;
  std::unique_ptr<TMenu> Menu;
  int MenuShow = 1;
  int Centre = 1;
  int FixedWidth = 0;     // w is given and a long caption is wrapped
  int WordWrapWidth = 0;  // 0: wrap to w - 2 x Border
  int ReenableEscapeKey = 1;
  int OldIgnoreEscapeKey = 0;
  int CaptionOX = 0, CaptionOY = 0;
  int CaptionOffsetX = 0, CaptionOffsetY = 0;
  int CaptionCentreVert = 0;
  int MenuOX = 0, MenuOY = 0;
  std::shared_ptr<TSprite> Header;
  std::string Ext = ".png";
  std::shared_ptr<TLabel> TextHeader;
  std::shared_ptr<TGameImage> Picture;
  int PictureX = 0, PictureY = 0;
  float PictureScale = 1.0f;
  float PictureAngle = 0.0f;
  std::shared_ptr<TShadow> PictureShadow;
  std::shared_ptr<TGameImage> Picture2;
  int Picture2X = 0, Picture2Y = 0;
  float Picture2Scale = 1.0f;
  float Picture2Angle = 0.0f;
  std::shared_ptr<TShadow> Picture2Shadow;
  std::unique_ptr<TAnimation> TransitionIn;
  std::unique_ptr<TAnimation> TransitionOut;
  int Transitioning = 0;  // 0 none, 1 arriving, 2 leaving
  float DimBackground = 0.0f;
  int FadeDialog = 0;
  int CloseResultTemp = 0;
  int CloseResult = 0;
  std::shared_ptr<TGameChannel> FadeChannel;
  int Slide = 0;  // 1 top, 2 right, 3 bottom, 4 left, 5 one of them at random
  int SlideSine = 0;
  int SlideExtra = 0;
  float OffsetX = 0.0f, OffsetY = 0.0f;
  float Alpha = 1.0f;
  std::shared_ptr<TGameSound> ActivateSound;
  std::shared_ptr<TGameSound> SlideInSound;
  std::shared_ptr<TGameSound> SlideOutSound;

  TDialog();
  virtual ~TDialog();
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;

  virtual int Init(const std::string& caption, std::shared_ptr<TImage> background, int nw, int nh, int nx, int ny);
  virtual int Start();
  virtual int SetupCaption(std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                           std::shared_ptr<TShadow> shadow, std::shared_ptr<TBitmapFont> bitmapFont);
  virtual int SetupTextHeader(const std::string& text, std::shared_ptr<TImageFont> font,
                              std::shared_ptr<TColor> colour, std::shared_ptr<TShadow> shadow,
                              std::shared_ptr<TBitmapFont> bitmapFont, int nx, int ny, int centreVertically);
  virtual int SetSlide(int slide, int slideSine);
  virtual int SetTransitions(int inMs, int outMs, float dim, int fade, int slide, int slideSine);
  virtual int CalcAll();
  virtual int CalcSize();
  virtual int CalcXY();
  virtual int CalcOffset();
  virtual int CaptionGetCentredX();
  virtual int HeaderLoad(const std::string& name, float nx, float ny);
  virtual int SetLabelsXY();
  virtual int MenuPosition();
  virtual int MenuGetCentredX();
  // 0 while not active, else 1; the subtypes turn it into the close result.
  virtual int Manage();
  virtual int ManageCore();
  // 1 on the tick the departure ends.
  virtual int ManageTransitions();
  virtual int Draw();
  virtual int SetAlphas(float alpha);
  virtual int SetWordWrap(int width);
  virtual int DoDrawHighlight(float alpha);
  // The result at once without a departure, else 0 (the result follows when it ends).
  virtual int Close(int result);
  virtual int Finalise();
  virtual int Kill();

 protected:
  // The menu placement the OK, Yes/No and text-input dialogs share: centred in
  // the body with its bottom one border above the body's bottom, or at the
  // fixed menu position.
  int PlaceMenuInBody();
  // The menu's height, 0 without a menu.
  int MenuHeight();
};

