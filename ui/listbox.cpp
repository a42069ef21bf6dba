/*
 * Keeps a window of text rows in step with one highlighted row: Manage turns mouse hits and arrow
 * keys into SetIndex calls, and Draw paints the rows from TopIndex on. GetTempLimit gives the end
 * of that window to hit testing, drawing and the highlight bar, so the three agree on which rows
 * show. An attached scroll bar overwrites TopIndex at the start of Manage, which is why SetIndex
 * hands its new TopIndex to the bar. Row positions come from LineHeight, so SetupFont or
 * CalcLineHeight has to run before the list is drawn or clicked.
 */
#include "ui/listbox.h"

#include <cmath>

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/errors.h"
#include "common/gamelink.h"
#include "common/stringhelpers.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "graphics/gameimage.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/sound/sound.h"
#include "platform/window/keycodes.h"
#include "ui/bitmapfont.h"
#include "ui/button.h"
#include "ui/font.h"
#include "ui/keyrepeat.h"
#include "ui/mousepointer.h"
#include "ui/scrollbar.h"

std::shared_ptr<TListBox> TListBox::Create(int first, int gap, int centred, int drawBox, int doubleClickMs) {
  auto l = std::make_shared<TListBox>();
  l->Init(first, gap, centred, drawBox);
  l->Font = TFont::Create(nullptr, TColor::Create(255, 255, 255, 1.0f), nullptr, 0, nullptr, nullptr, "");
  l->Box = TBox::Create(0, 0, 0, 0, TColor::Create(0, 0, 0, 1.0f));
  l->HighlightCol = TColor::Create(0, 0, 150, 1.0f);
  l->DoubleClickTime = CalcAnimLength(static_cast<float>(doubleClickMs));
  l->UpKeyRepeat = TKeyRepeat::Create(400, 100);
  l->DownKeyRepeat = TKeyRepeat::Create(400, 100);
  // The list needs a channel of its own only when there is no channel array; PlayClick and Kill
  // make the same test.
  if (!AudioHost().Channels()) l->ClickChannel = plat::AllocChannel();
  return l;
}

int TListBox::Init(int /*first*/, int gap, int centred, int drawBox) {
  Gap = gap;
  Centred = centred;
  DrawBox = drawBox;
  return 0;
}

int TListBox::CalcLineHeight() {
  // A font height of 20 with a Gap of 5 gives rows of 30, and a box 100 high then becomes 3 * 30 =
  // 90. The box is only ever cut down: a smaller font later does not give the lost height back.
  LineHeight = ccRound(Font ? Font->H : 0.0f) + 2 * Gap;
  // A row height of 0 or less cannot divide the box: it keeps its height.
  if (RoundHeight == 1 && Box && LineHeight > 0)
    Box->H = std::floor(Box->H / static_cast<float>(LineHeight)) * static_cast<float>(LineHeight);
  return 0;
}

// TopIndex stays, so the list keeps its scroll position when the highlight goes.
int TListBox::ClearIndex() {
  Index = -1;
  Value.clear();
  return 0;
}

int TListBox::SetIndex(int i) {
  if (i != -1 && (i < 0 || i >= RowCount())) {
    ccFatalError("List box row " + std::to_string(i) + " out of range");
  }
  Index = i;
  if (i == -1) {
    Value.clear();
    return 0;
  }
  Value = Strings[static_cast<size_t>(i)];
  // Scrolls just far enough to show the row. With Limit 5 and TopIndex 0, row 7 gives TopIndex 7 -
  // 4 = 3, so rows 3 to 7 are visible.
  if (Index < TopIndex) TopIndex = Index;
  if (Limit > 0 && TopIndex < Index - (Limit - 1)) TopIndex = Index - (Limit - 1);
  if (ScrollBar) {
    // Without this the next Manage would read the old position from the bar and undo the
    // scrolling.
    ScrollBar->SliderSetPosition(TopIndex);
    ScrollBar->ValueCalc();
    ScrollBar->DisableButtons();
  }
  return 0;
}

int TListBox::SetTopIndex(int t) {
  TopIndex = t < 0 ? 0 : t;
  // Stops at the last full window: 10 rows with Limit 4 never start later than row 6. Fewer rows
  // than Limit make this negative, which the next line turns into 0.
  if (TopIndex + Limit > RowCount() - 1) TopIndex = RowCount() - Limit;
  if (TopIndex < 0) TopIndex = 0;
  return 0;
}

// Cut off at the row count so that loops up to it stay inside Strings: 10 rows, Limit 4 and
// TopIndex 8 give 10, not 12.
int TListBox::GetTempLimit() {
  if (Limit == 0 || TopIndex + Limit > RowCount()) return RowCount();
  return TopIndex + Limit;
}

// Only the row offset is scaled, not the box position: Y 100, two rows of 30 below the top and
// Scale 0.5 give 130.
int TListBox::GetIndexY() {
  if (Index == -1 || !Box) return 0;
  return static_cast<int>(Box->Y + static_cast<float>((Index - TopIndex) * LineHeight) * Scale);
}

// Reading takes the result, so one double-click is reported once. Until it is read, Manage opens
// no new double-click window.
int TListBox::GetDoubleClicked() {
  const int d = DoubleClicked;
  DoubleClicked = -1;
  return d;
}

int TListBox::Manage() {
  if (ScrollBar) {
    ScrollBar->Manage();
    TopIndex = ScrollBar->Value;
  }
  TMousePointer& mouse = GameMouse();
  if (mouse.GetMh(1) > 0 && Box) {
    const float mx = static_cast<float>(mouse.x), my = static_cast<float>(mouse.y);
    const float rowH = static_cast<float>(LineHeight) * Scale;
    const int last = GetTempLimit();
    for (int i = TopIndex < 0 ? 0 : TopIndex; i < last; ++i) {
      const float r = static_cast<float>(i - TopIndex);
      // The vertical test is strict at both ends, so a hit exactly on the line between two rows
      // picks neither.
      const bool onRow = mx >= Box->X && mx < Box->X + Box->W * Scale && my > Box->Y + r * rowH &&
                         my < Box->Y + (r + 1) * rowH;
      if (!onRow) continue;
      // Index still holds the row of the earlier click here, so this must come before SetIndex. A
      // hit on another row while the window is open counts as a first click there.
      if (DoubleClickCounter > 0 && Index == i)
        DoubleClicked = i;
      else
        PlayClick();
      SetIndex(i);
      // A first click opens the window and a double-click closes it, so a third quick click does
      // not pair with the second.
      DoubleClickCounter = DoubleClicked == -1 ? DoubleClickTime : 0.0f;
      break;
    }
  }
  if (ArrowKeysMoveHighlight == 1) {
    // Both trackers are polled every tick so their timing runs on at either end.
    if (UpKeyRepeat && UpKeyRepeat->GetKey(plat::kKeyUp) != 0 && Index > 0) {
      PlayClick();
      SetIndex(Index - 1);
    }
    // The range tests here and for Up keep SetIndex away from its fatal error. From no highlight
    // (-1) Down goes to row 0, if there is one, and Up does nothing.
    if (DownKeyRepeat && DownKeyRepeat->GetKey(plat::kKeyDown) != 0 && Index < RowCount() - 1) {
      PlayClick();
      SetIndex(Index + 1);
    }
  }
  if (DoubleClickCounter > 0) DoubleClickCounter -= Delta;
  return 0;
}

bool TListBox::Locked(int row) const {
  // Rows past the end of a short array count as not locked.
  return row >= 0 && static_cast<size_t>(row) < LockedArray.size() && LockedArray[static_cast<size_t>(row)] != 0;
}

int TListBox::Draw() {
  if (!Box || !Font) return 0;
  if (Background) Background->Draw(Box->X + static_cast<float>(BackgroundOffsetX),
                                   Box->Y + static_cast<float>(BackgroundOffsetY));
  if (DrawBox == 1) Box->Draw();

  float tx = Box->X + static_cast<float>(TextBorder) * Scale;
  float ty = Box->Y + static_cast<float>(Gap + LineYOffset) * Scale;
  const int align = Centred == 1 ? 1 : 0;
  if (Centred == 1) tx = Box->X + Box->W / 2 * Scale;

  // Drawn before the text so that the text lies on top, and before Font->Apply because
  // DrawHighlight changes the current colour.
  if (HighlightUnder == 1) DrawHighlight();
  Font->Apply();
  TBitmapFont* bitmap = Font->BitmapFont.get();
  // A plain font is scaled through the drawing state, a bitmap font through its own factor. Both
  // are put back after the rows, or later drawing would be scaled too.
  if (!bitmap)
    plat::SetScale(Scale, Scale);
  else
    bitmap->ScaleFactor = static_cast<double>(Scale * FontScale);
  // Scaled rows can fall between pixels: rows of 30 at Scale 0.75 are 22.5 apart, and rounding
  // would space them unevenly.
  const int roundX = Scale == 1.0f ? RoundTextX : 0;
  const int roundY = Scale == 1.0f ? RoundTextY : 0;

  const int last = GetTempLimit();
  for (int i = TopIndex < 0 ? 0 : TopIndex; i < last; ++i) {
    const bool highlighted = i == Index;
    // The highlight wins over the lock, so a highlighted locked row is drawn like any other
    // highlighted row.
    const bool locked = !highlighted && Locked(i);
    if (highlighted) {
      if (Font->InverseColor) Font->InverseColor->Apply();
    } else if (locked && LockedColor) {
      LockedColor->Apply();
    }
    const bool shadowOn = !(NoShadowOnHighlighted == 1 && highlighted);
    const float alpha = locked && LockedColor ? LockedColor->Alpha : Font->Color ? Font->Color->Alpha : 1.0f;
    const std::string& text = Strings[static_cast<size_t>(i)];
    if (Font->Shadow && shadowOn) {
      Font->Shadow->ApplyToText();
      ccTextAlpha = alpha;
      if (!bitmap)
        ccDrawTextAligned(text, tx, ty, 1, align, 1);
      else
        bitmap->DrawAlignedWithShadow(text, tx, ty, align, roundX, roundY);
    } else {
      plat::SetAlpha(alpha);
      if (!bitmap)
        ccDrawTextAligned(text, tx, ty, 0, align, 1);
      else
        bitmap->DrawAligned(text, tx, ty, align, roundX, roundY, 0);
    }
    ty += static_cast<float>(LineHeight) * Scale;
    // The next row sets a colour only if it is highlighted or locked, so the font's colour has to
    // be back by then.
    if ((highlighted || locked) && Font->Color) Font->Color->Apply();
  }

  if (!bitmap)
    plat::SetScale(1, 1);
  else
    bitmap->ScaleFactor = OldScale;
  if (Font->Color) TColor::Restore();
  // DrawHighlight multiplies by Scale itself, so it is called only outside the stretch where the
  // drawing scale is changed.
  if (HighlightUnder == 0) DrawHighlight();
  if (ScrollBar) ScrollBar->Draw();
  return 0;
}

int TListBox::DrawHighlight() {
  if (Index == -1 || Index < TopIndex || Index >= GetTempLimit() || !HighlightCol || !Box) return 0;
  HighlightCol->Apply();
  const float rowTop = static_cast<float>((Index - TopIndex) * LineHeight) * Scale;
  // The borders are in unscaled pixels: a row of 30 with borders 2 and 3 gets a bar 25 high,
  // starting 2 below the row's top.
  plat::DrawRect(Box->X, Box->Y + rowTop + static_cast<float>(HighlightTopBorder), Box->W * Scale,
                 static_cast<float>(LineHeight) * Scale - static_cast<float>(HighlightTopBorder + HighlightBottomBorder));
  TColor::Restore();
  return 0;
}

int TListBox::PlayClick() {
  if (!ClickSound) return 0;
  if (TChannelArray* channels = AudioHost().Channels())
    channels->PlayGameSound(ClickSound, nullptr, 1.0f, 0.0f);
  else
    ClickSound->PlayInChannel(ClickChannel, 0.0f);
  return 0;
}

// The scroll bar's buttons get the sound only if the bar is already attached; after attaching one
// later, call this again.
int TListBox::SetClickSound(std::shared_ptr<TGameSound> sound) {
  ClickSound = std::move(sound);
  if (ScrollBar) {
    if (auto up = ScrollBar->UpButton()) up->SoundClick2 = ClickSound;
    if (auto down = ScrollBar->DownButton()) down->SoundClick2 = ClickSound;
  }
  return 0;
}

// The height is taken as given; it is cut to whole rows only at the next CalcLineHeight.
int TListBox::SetCoords(float x, float y, float w, float h) {
  if (!Box) Box = TBox::Create(x, y, w, h, nullptr);
  Box->X = x, Box->Y = y, Box->W = w, Box->H = h;
  return 0;
}

int TListBox::SetupBox(std::shared_ptr<TColor> colour) {
  if (!Box) Box = TBox::Create(0, 0, 0, 0, nullptr);
  Box->Color = std::move(colour);
  return 0;
}

int TListBox::SetupFont(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> colour,
                        std::shared_ptr<TShadow> shadow, std::shared_ptr<TBitmapFont> bitmapFont,
                        std::shared_ptr<TColor> inverseColour) {
  if (!Font) Font = std::make_shared<TFont>();
  // bitmapFont is copied, not moved, because its ScaleFactor is still read below. Draw puts that
  // value back after drawing the rows at the list's own scale.
  Font->Init(std::move(imageFont), std::move(colour), std::move(shadow), 0, bitmapFont, std::move(inverseColour), "");
  CalcLineHeight();
  if (bitmapFont) OldScale = bitmapFont->ScaleFactor;
  return 0;
}

int TListBox::Kill() {
  if (Box) Box->Kill();
  if (Font) Font->Kill();
  Strings.clear();
  HighlightCol.reset();
  if (!AudioHost().Channels() && ClickChannel) ClickChannel->Stop();
  ClickChannel.reset();
  return 0;
}
