#pragma once
// A vertical or horizontal scroll bar: two arrow buttons, a draggable thumb
// and a value from 0 to a maximum. A list box can take one to drive its
// first visible row.
#include <memory>
#include <string>

class TButton;
class TGameImage;
class TMenu;

class TScrollBar {
 public:
  std::shared_ptr<TGameImage> Background;
  float BackgroundX = 0, BackgroundY = 0;
  std::shared_ptr<TGameImage> Slider;  // the thumb
  std::shared_ptr<TMenu> Menu;         // the two arrow buttons
  int Vertical = 1;
  int Value = 0;              // ValuePrecise rounded
  double ValuePrecise = 0.0;  // 0 to ValueMax
  double ValueStep = 1.0;     // change per arrow click
  int Size = 0;               // track length: thumb travel plus thumb length
  double ValueMax = 0.0;      // never negative
  int SliderPosition = 0;     // thumb offset along the track
  int SliderSelected = 0;     // 1 while the thumb is dragged
  int SliderOffset = 0;       // where the thumb was grabbed, from its leading edge
  float X = 0, Y = 0;
  std::string UpName, DownName;
  int FixedGlowOnMO = 0;
  float SliderGlow = 0.0f;
  float GlowMax = 0.5f;
  float GlowSpeed = 0.02f;
  float Scale = 1.0f;  // drawing only; hits use unscaled positions

  virtual ~TScrollBar() = default;

  static std::shared_ptr<TScrollBar> Create(std::shared_ptr<TGameImage> slider, int size, double valueMax, float x,
                                            float y, int vertical);
  int DisableButtons();
  int Draw();
  int Kill();
  int Manage();
  // The up (left) and down (right) arrows from the menu folder, placed at the
  // ends of the track, clicking when held (after 400 ms, then every 100 ms).
  int SetArrows(const std::string& upName, const std::string& downName, int clickMs);
  int SetBackground(std::shared_ptr<TGameImage> image, float x, float y);
  int SetCoords(float x, float y);
  int SliderSetPosition(double v);
  int ValueCalc();
  int ValueRound();

  // The arrow buttons, or null before SetArrows.
  std::shared_ptr<TButton> UpButton() const;
  std::shared_ptr<TButton> DownButton() const;
  // The thumb's travel: Size less the thumb's length.
  int Range() const;

 private:
  bool OnThumb(int px, int py) const;
  int ThumbW() const;
  int ThumbH() const;
};
