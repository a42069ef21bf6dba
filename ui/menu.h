#pragma once
// A group of buttons in one ordered list (the order they are managed and
// drawn in): made from picture names in the menu folder, stacked or laid out
// in rows and columns, sharing one mouse-over sound, one click sound and one
// drop shadow. After Manage the owner asks Clicked(name) and MouseOver(name)
// with a button's name, compared upper-cased.
#include <list>
#include <memory>
#include <string>

class TButton;
class TGameSound;

class TMenu {
 public:
  static inline const std::string SoundExt = ".wav";

  std::list<std::shared_ptr<TButton>> Items;
  float x = 0, y = 0;
  float OX = 0, OY = 0;
  int w = 0, h = 0;
  std::string MouseOverName;
  std::string ClickedName;
  std::shared_ptr<TGameSound> SoundMouseOver;
  std::shared_ptr<TGameSound> SoundClick;
  int NextY = 0;   // top of the next stacked button
  int Gap = 0;     // between stacked buttons
  int AddGap = 0;
  int NoSound = 0;
  int Shadow = 0;  // buttons made from now on get a drop shadow
  float ShadowX = 3.0f, ShadowY = 3.0f;
  float ShadowAlpha = 0.5f;
  int ClearClickedName = 1;
  int ClearMouseOverName = 0;
  int AcceptInput = 1;

  TMenu();
  virtual ~TMenu();

  static std::unique_ptr<TMenu> Create(const std::string& mouseOverSound, const std::string& clickSound, float x,
                                       float y, int gap);
  int Init(const std::string& mouseOverSound, const std::string& clickSound, float x, float y, int gap);
  int Kill();

  // ---- Making and finding buttons ----
  std::shared_ptr<TButton> AddNew(const std::string& image, const std::string& mouseOverImage,
                                  const std::string& name, int frameW, int frameH, int frames);
  std::shared_ptr<TButton> DoAddNew(const std::string& image, const std::string& mouseOverImage,
                                    const std::string& name, int frameW, int frameH, int frames);
  int IncreaseHeight(const TButton& button);
  std::shared_ptr<TButton> AddQuick(const std::string& image, const std::string& name);
  // AddQuick, plus the image + "_disabled" and image + "_down" pictures when their files exist.
  std::shared_ptr<TButton> AddQuickAuto(const std::string& image, const std::string& name);
  int AddPair(const std::string& left, const std::string& right, int gap, const std::string& namePrefix);
  // The first button of that name, or null.
  std::shared_ptr<TButton> FindButton(const std::string& name) const;

  // ---- Layout ----
  int StoreOriginalCoords();
  int SetX(float nx);
  int SetY(float ny);
  // Does nothing unless both buttons exist.
  int SetPairX(const std::string& leftName, const std::string& rightName, int nx);
  int ScaleMenu(float sx, float sy);
  int CalcCoords();
  int CalcLeft();
  int CalcTop();
  int CalcWidth();
  int CalcHeight();
  int CentreHoriz();
  int CentreVert();
  int Centre();
  int MakeColumn(int gap);
  int MakeRow(int gap);

  // ---- Appearance ----
  int SetButtonCaptionRoundCoords(int round, int roundX, int roundY);
  int SetShadow(int on, float sx, float sy, float alpha);
  int ChangeShadow(int on, float sx, float sy, float alpha);
  int SetAlpha(float alpha);
  int ResetShadow(int on, float sx, float sy, float alpha);
  int Precache();

  // ---- Per tick and per frame ----
  int ClearStates();
  int ClearScale();
  int ClearGlow();
  int ClearMouseClick();
  int ClearMouseOver();
  // 1 when the named button was clicked in the last Manage (answered once).
  int Clicked(const std::string& name);
  int MouseOver(const std::string& name);
  int ManageNoSound(float offsetX, float offsetY);
  // 1 when the buttons were managed.
  int Manage(float offsetX, float offsetY);
  int ManageFixedGlowOnly();
  int ManageScaleOnMO();
  int Draw(float offsetX, float offsetY);

  // The test build's report: one "button" line per button (owner, name,
  // rectangle); nothing in other builds.
  int Report(const std::string& owner) const;
};
