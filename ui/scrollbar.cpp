/*
 * Ties a thumb position in pixels to a value from 0 to ValueMax, changed by arrow clicks or by
 * dragging. Arrow clicks change ValuePrecise and derive the thumb from it, while dragging moves
 * the thumb and derives the value through ValueCalc. Both paths then refresh the rounded Value and
 * the arrows' disabled state. Manage does this work and advances the glow once per call; Draw only
 * reads the result.
 */
#include "ui/scrollbar.h"

#include "common/gamelink.h"
#include "common/stringhelpers.h"
#include "graphics/gameimage.h"
#include "platform/gfx/draw.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"

std::shared_ptr<TScrollBar> TScrollBar::Create(std::shared_ptr<TGameImage> slider, int size, double valueMax, float x,
                                               float y, int vertical) {
  auto s = std::make_shared<TScrollBar>();
  s->Slider = std::move(slider);
  s->Size = size;
  s->ValueMax = valueMax < 0 ? 0.0 : valueMax;
  s->X = x;
  s->Y = y;
  s->Vertical = vertical;
  return s;
}

int TScrollBar::ThumbW() const { return Slider ? Slider->w : 0; }
int TScrollBar::ThumbH() const { return Slider ? Slider->h : 0; }
int TScrollBar::Range() const { return Size - (Vertical == 1 ? ThumbH() : ThumbW()); }

std::shared_ptr<TButton> TScrollBar::UpButton() const { return Menu ? Menu->FindButton(UpName) : nullptr; }
std::shared_ptr<TButton> TScrollBar::DownButton() const { return Menu ? Menu->FindButton(DownName) : nullptr; }

int TScrollBar::SliderSetPosition(double v) {
  // With ValueMax 50 and a travel of 180, a value of 25 puts the thumb at 90. A zero maximum is
  // caught first, as it would divide by zero.
  SliderPosition = ValueMax == 0.0 ? 0 : ccRound(static_cast<float>(v * Range() / ValueMax));
  return 0;
}

int TScrollBar::ValueCalc() {
  // A track no longer than its thumb has no travel: the value stays 0.
  const int range = Range();
  // The inverse of SliderSetPosition: position 90 of 180 with ValueMax 50 gives 25.
  ValuePrecise = ValueMax == 0.0 || range <= 0 ? 0.0 : SliderPosition * ValueMax / range;
  return ValueRound();
}

int TScrollBar::ValueRound() {
  Value = ccRound(static_cast<float>(ValuePrecise));
  return 0;
}

int TScrollBar::DisableButtons() {
  if (!Menu) return 0;
  // A button without a disabled picture is left alone.
  if (auto up = UpButton(); up && up->ImageDisabled) up->Disabled = ValuePrecise == 0.0 ? 1 : 0;
  if (auto down = DownButton(); down && down->ImageDisabled) down->Disabled = ValuePrecise == ValueMax ? 1 : 0;
  return 0;
}

int TScrollBar::SetArrows(const std::string& upName, const std::string& downName, int clickMs) {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 0);
  Menu->AddQuickAuto(upName, "");
  Menu->AddQuickAuto(downName, "");
  UpName = upName;
  DownName = downName;
  // Must follow the two name assignments, since the lookups search the menu by UpName and
  // DownName.
  auto up = UpButton(), down = DownButton();
  for (const auto& b : {up, down}) {
    if (!b) continue;
    b->ClickDisabled = 0;
    b->MouseClickDuration = CalcAnimLength(static_cast<float>(clickMs));
  }
  if (Vertical == 1) {
    // Centred across the thumb's width, and touching the track's start: a 20 wide arrow over a 16
    // wide thumb shifts 2 pixels left.
    if (up) up->MoveTo(X + static_cast<float>((ThumbW() - up->w) / 2), Y - static_cast<float>(up->h));
    if (down) down->MoveTo(X + static_cast<float>((ThumbW() - down->w) / 2), Y + static_cast<float>(Size));
  } else {
    if (up) up->MoveTo(X - static_cast<float>(up->w), Y + static_cast<float>((ThumbH() - up->h) / 2));
    if (down) down->MoveTo(X + static_cast<float>(Size), Y + static_cast<float>((ThumbH() - down->h) / 2));
  }
  Menu->CalcCoords();
  Menu->StoreOriginalCoords();
  for (const auto& b : {up, down}) {
    if (!b) continue;
    b->ClickWhenDown = 1;
    b->SetupMouseRepeat(400, 100);
  }
  return DisableButtons();
}

int TScrollBar::SetBackground(std::shared_ptr<TGameImage> image, float x, float y) {
  Background = std::move(image);
  BackgroundX = x;
  BackgroundY = y;
  return 0;
}

int TScrollBar::SetCoords(float x, float y) {
  // The shift is taken before X and Y are overwritten; arrows and background move by it and so
  // keep their offsets from the track.
  const float dx = x - X, dy = y - Y;
  X = x;
  Y = y;
  if (auto up = UpButton()) up->MoveBy(dx, dy);
  if (auto down = DownButton()) down->MoveBy(dx, dy);
  BackgroundX += dx;
  BackgroundY += dy;
  return 0;
}

bool TScrollBar::OnThumb(int px, int py) const {
  const float fx = static_cast<float>(px), fy = static_cast<float>(py), pos = static_cast<float>(SliderPosition);
  const float tw = static_cast<float>(ThumbW()), th = static_cast<float>(ThumbH());
  // The far edges are excluded, so without a Slider the thumb has no size and can't be hit.
  if (Vertical == 1) return fx >= X && fx < X + tw && fy >= Y + pos && fy < Y + pos + th;
  return fy >= Y && fy < Y + th && fx >= X + pos && fx < X + pos + tw;
}

int TScrollBar::Manage() {
  if (Menu) {
    Menu->Manage(0, 0);
    const auto stepped = [this] {
      ValueRound();
      // The thumb follows the value here. ValueCalc is not called, as it would replace the exact
      // value with one read back from a whole pixel.
      SliderSetPosition(ValuePrecise);
      DisableButtons();
    };
    if (Menu->Clicked(UpName) && ValuePrecise > 0) {
      ValuePrecise -= ValueStep;
      if (ValuePrecise < 0) ValuePrecise = 0;
      stepped();
    }
    if (Menu->Clicked(DownName) && ValuePrecise < ValueMax) {
      ValuePrecise += ValueStep;
      // A step past the end lands on it: 9 plus a step of 3 with a maximum of 10 gives 10.
      if (ValuePrecise > ValueMax) ValuePrecise = ValueMax;
      stepped();
    }
  }
  if (SliderGlow > 0) {
    SliderGlow -= GlowSpeed * Delta;
    if (SliderGlow <= 0) SliderGlow = 0;
  }
  TMousePointer& mouse = GameMouse();
  const bool onThumb = OnThumb(mouse.x, mouse.y);
  // Set after the fade above, so the glow stays at GlowMax while hovered or dragged and fades only
  // afterwards.
  if (FixedGlowOnMO == 1 && onThumb) SliderGlow = GlowMax;
  if (SliderSelected == 1) SliderGlow = GlowMax;
  if (mouse.GetMb() != 0) {
    if (SliderSelected == 0) {
      if (onThumb) {
        SliderSelected = 1;
        // Remembers the grab point so the thumb doesn't jump. With Y 100 and position 20, grabbing
        // at 130 stores 10; moving to 150 then gives position 40.
        SliderOffset = Vertical == 1 ? static_cast<int>(static_cast<float>(mouse.y) - (Y + SliderPosition))
                                     : static_cast<int>(static_cast<float>(mouse.x) - (X + SliderPosition));
      }
    } else {
      SliderPosition = Vertical == 1 ? static_cast<int>(static_cast<float>(mouse.y) - Y - SliderOffset)
                                     : static_cast<int>(static_cast<float>(mouse.x) - X - SliderOffset);
      const int range = Range();
      if (SliderPosition > range) SliderPosition = range;
      // Comes after the upper limit so that a negative range, from a thumb longer than the track,
      // still ends at 0.
      if (SliderPosition < 0) SliderPosition = 0;
      ValueCalc();
      DisableButtons();
    }
  } else {
    SliderSelected = 0;
  }
  return 0;
}

int TScrollBar::Draw() {
  if (Background) Background->Draw(BackgroundX, BackgroundY);
  if (Menu) Menu->Draw(0, 0);
  if (!Slider) return 0;
  const float off = static_cast<float>(SliderPosition) * Scale;
  const float tx = Vertical == 1 ? X : X + off, ty = Vertical == 1 ? Y + off : Y;
  plat::SetScale(Scale, Scale);
  Slider->Draw(tx, ty);
  if (SliderGlow > 0) {
    // The glow is a second, lighter pass over the same thumb; alpha and blend mode are put back
    // for whatever draws next.
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetAlpha(SliderGlow);
    Slider->Draw(tx, ty);
    plat::SetAlpha(1.0f);
    plat::SetBlend(plat::ALPHABLEND);
  }
  plat::SetScale(1, 1);
  return 0;
}

int TScrollBar::Kill() {
  Background.reset();
  Slider.reset();
  if (Menu) Menu->Kill();
  return 0;
}
