/*
 * Shows a window of text rows in a box and turns mouse presses into a selection or a double click.
 * Manage finds the pressed row from StartList, EndList and LineHeight, and SetIndex stores it in
 * Index and Value; DrawHighlight places the bar from Index. CalcLineHeight must run again after
 * the font or Gap changes, since the hit test and the highlight both rely on its result.
 */
#include "storage/qmlistbox.h"

#include <cmath>

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/gamelink.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "graphics/gfxmath.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/sound/sound.h"
#include "ui/font.h"
#include "ui/mousepointer.h"

std::unique_ptr<QMListBox> QMListBox::Create(int first, int gap, int centred, int drawBox, int doubleClickMs) {
  auto l = std::make_unique<QMListBox>();
  l->Init(first, gap, centred, drawBox);
  l->Font = TFont::Create(nullptr, TColor::Create(255, 255, 255, 1.0f), nullptr, 0, nullptr, nullptr, "");
  l->Box = TBox::Create(0, 0, 0, 0, TColor::Create(0, 0, 0, 1.0f));
  l->HighlightCol = TColor::Create(0, 0, 150, 1.0f);
  l->DoubleClickTime = CalcAnimLength(static_cast<float>(doubleClickMs));
  // The list gets a channel of its own only when the audio host has no channel array; Manage and
  // Kill make the same test.
  if (!AudioHost().Channels()) l->ClickChannel = plat::AllocChannel();
  return l;
}

int QMListBox::Init(int /*first*/, int gap, int centred, int drawBox) {
  Gap = gap;
  Centred = centred;
  DrawBox = drawBox;
  return 0;
}

int QMListBox::SetupFont(std::shared_ptr<TImageFont> imageFont, std::shared_ptr<TColor> colour,
                         std::shared_ptr<TShadow> shadow) {
  if (!Font) Font = std::make_shared<TFont>();
  Font->Init(std::move(imageFont), std::move(colour), std::move(shadow), 0, nullptr, nullptr, "");
  return CalcLineHeight();
}

int QMListBox::SetCoords(float x, float y, float w, float h) {
  if (!Box) Box = TBox::Create(0, 0, 0, 0, nullptr);
  Box->X = x;
  Box->Y = y;
  Box->W = w;
  Box->H = h;
  return 0;
}

int QMListBox::SetupBox(std::shared_ptr<TColor> colour) {
  if (!Box) Box = TBox::Create(0, 0, 0, 0, nullptr);
  Box->Color = std::move(colour);
  return 0;
}

int QMListBox::CalcLineHeight() {
  const float fontH = Font ? Font->CalcHeight() : 0.0f;
  // With a font height of 20 and Gap 5 a row is 30 high, and a box of 250 is cut to floor(250 /
  // 30) * 30 = 240. SetCoords does not round, so a height set later stays uncut until this runs
  // again.
  LineHeight = gfx::TruncInt(fontH + static_cast<float>(2 * Gap));
  // A row height of 0 or less cannot divide the box: it keeps its height.
  if (RoundHeight == 1 && Box && LineHeight > 0)
    Box->H = std::floor(Box->H / static_cast<float>(LineHeight)) * static_cast<float>(LineHeight);
  return 0;
}

int QMListBox::ClearIndex() {
  Index = -1;
  Clicked = -1;
  Value.clear();
  return 0;
}

int QMListBox::SetIndex(int i) {
  if (i < 0 || i >= Count()) {
    Index = -1;
    Value.clear();
    return 0;
  }
  Index = i;
  Value = Strings[static_cast<size_t>(i)];
  return 0;
}

int QMListBox::Manage() {
  TMousePointer& mouse = GameMouse();
  if (mouse.GetMh(1) != 0 && Box) {
    const int mx = mouse.x, my = mouse.y;
    // EndList is inclusive: 0 to 7 makes eight passes, and an empty list with StartList 0 and
    // EndList -1 makes none.
    const int rows = EndList - StartList;
    for (int k = 0; k <= rows; ++k) {
      const float top = Box->Y + static_cast<float>(k * LineHeight);
      const bool hit = static_cast<float>(mx) >= Box->X && static_cast<float>(mx) < Box->X + Box->W &&
                       static_cast<float>(my) > top && static_cast<float>(my) < top + static_cast<float>(LineHeight);
      if (!hit) continue;
      const int p = StartList + k;
      if (p < 0 || p >= Count()) break;  // a window the owner left past the list selects nothing
      // The test has to come before SetIndex, or a press would match the row it has just selected.
      // A press on another row only selects it and starts the time anew. The time also restarts
      // after a double click, so a third quick press counts as another one.
      if (DoubleClickCounter > 0 && Index == p) {
        DoubleClicked = p;
      } else if (ClickSound) {
        if (TChannelArray* channels = AudioHost().Channels())
          channels->PlayGameSound(ClickSound, nullptr, 1.0f, 0.0f);
        else
          ClickSound->PlayInChannel(ClickChannel, 0.0f);
      }
      SetIndex(p);
      DoubleClickCounter = DoubleClickTime;
      break;
    }
  }
  if (DoubleClickCounter > 0) DoubleClickCounter -= Delta;
  return 0;
}

int QMListBox::Draw() {
  if (!Box || !Font) return 0;
  if (DrawBox == 1) Box->Draw();
  int align = 0;
  float x = static_cast<float>(gfx::TruncInt(Box->X + static_cast<float>(TextBorder)));
  if (Centred == 1) {
    align = 1;
    x = static_cast<float>(gfx::TruncInt(Box->X + Box->W / 2));
  }
  float y = static_cast<float>(gfx::TruncInt(Box->Y + static_cast<float>(Gap)));
  if (HighlightUnder == 1) DrawHighlight();
  Font->Apply();
  const float alpha = Font->Color ? Font->Color->Alpha : 1.0f;
  for (int p = StartList; p <= EndList; ++p) {
    if (p < 0 || p >= Count()) continue;
    const std::string& text = Strings[static_cast<size_t>(p)];
    if (Font->Shadow) {
      Font->Shadow->ApplyToText();
      ccTextAlpha = alpha;
      ccDrawTextAligned(text, x, y, 1, align, 1);
    } else {
      plat::SetAlpha(alpha);
      ccDrawTextAligned(text, x, y, 0, align, 1);
    }
    // The text moves down by its measured height, while the highlight and the hit test step by
    // LineHeight; the rows line up only while both come to the same size.
    y += static_cast<float>(plat::TextHeight(text) + 2 * Gap);
  }
  TColor::Restore();
  if (HighlightUnder == 0) DrawHighlight();
  return 0;
}

int QMListBox::DrawHighlight() {
  // A selection outside the window draws nothing, which also covers Index -1 while StartList is 0
  // or more. With StartList 3, Index 5 and rows of 30 the bar starts 60 below the top of the box.
  if (Index - StartList <= -1 || Index > EndList || !HighlightCol || !Box) return 0;
  HighlightCol->Apply();
  plat::DrawRect(Box->X, Box->Y + static_cast<float>((Index - StartList) * LineHeight), Box->W,
                 static_cast<float>(LineHeight));
  TColor::Restore();
  return 0;
}

int QMListBox::Kill() {
  if (Box) Box->Kill();
  if (Font) Font->Kill();
  Strings.clear();
  HighlightCol.reset();
  if (!AudioHost().Channels() && ClickChannel) ClickChannel->Stop();
  ClickChannel.reset();
  return 0;
}
