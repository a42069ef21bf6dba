/*
 * Decides when a tip shows, where it stands and how opaque it is, and paints it. Collide counts
 * the time on the target and from that drives Visible, the position and FadeLevel, which Draw then
 * reads. SetText prepares the wrapped lines that Draw prints.
 */
#include "ui/tooltip.h"

#include <algorithm>

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "common/canvas.h"
#include "common/gamelink.h"
#include "common/stringhelpers.h"
#include "common/textdraw.h"
#include "common/wordwrap.h"
#include "graphics/gameimage.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "ui/bitmapfont.h"
#include "ui/font.h"
#include "ui/mousepointer.h"
#include "ui/uihost.h"

void TToolTip::PlaySound() {
  if (TChannelArray* channels = AudioHost().Channels()) channels->PlayGameSound(ToolTipSound, nullptr, 1.0f, 0.0f);
}

void TToolTip::Collide(int32_t over) {
  const bool wasVisible = Visible != 0;
  bool madeVisible = false;
  if (over != 0) {
    CollideCounter += Delta;
    // The counter is held at the maximum, so each further tick with a positive Delta passes it
    // again and madeVisible stays true while the mouse rests there.
    if (CollideCounter > static_cast<float>(CollideCounterMax)) {
      Visible = 1;
      CollideCounter = static_cast<float>(CollideCounterMax);
      madeVisible = true;
      if (!wasVisible && ToolTipSound) PlaySound();
    }
    // wasVisible is still false on the tick the tip appears, so with SetCoordsOnceOnly the tip
    // follows the pointer until then and stays put afterwards.
    if (DrawUnderMouseCursor && (SetCoordsOnceOnly == 0 || !wasVisible)) {
      TUiHost& in = UiHost();
      const float mx = static_cast<float>(GameMouse().x), my = static_cast<float>(GameMouse().y);
      const float ph = static_cast<float>(in.PointerHeight());
      const float w = image ? static_cast<float>(image->w) : 0, h = image ? static_cast<float>(image->h) : 0;
      const float sw = static_cast<float>(kCanvasWidth);
      const float sh = static_cast<float>(kCanvasHeight);
      // On a canvas 600 high, with the pointer at 560 and 32 tall, gap 5 and picture height 40,
      // the sum 637 is past the edge, so y becomes 515.
      const bool above = AlwaysShowAboveMouse || my + ph + static_cast<float>(GapFromMouse) + h >= sh;
      y = above ? my - static_cast<float>(GapFromMouse) - h : my + ph + static_cast<float>(GapFromMouse);
      x = mx + w >= sw ? sw - w : mx + static_cast<float>(XOffset);
    }
  } else {
    CollideCounter = 0;
  }

  if (!madeVisible) {
    // Visible stays 1 until the level reaches 0. If the mouse comes back during the fade, the
    // delay starts afresh and the tip goes on fading meanwhile.
    if (Fade) {
      FadeLevel -= FadeOutSpeed * Delta;
      if (FadeLevel > 0) return;
      FadeLevel = 0;
    }
    Visible = 0;
  } else if (Fade) {
    FadeLevel = std::min(1.0f, FadeLevel + FadeInSpeed * Delta);
  }
}

// Collide tests the sound before calling PlaySound, so a tip can still appear after this,
// silently.
void TToolTip::Kill() { ToolTipSound.reset(); }

int32_t TToolTip::Draw() {
  if (Visible == 0) return 0;
  if (Fade) {
    plat::SetAlpha(FadeLevel);
    if (Font && Font->Color) Font->Color->Alpha = FadeLevel;
  }
  float w = 0, h = 0;
  if (image) {
    image->Draw(x, y);
    w = static_cast<float>(image->w);
    h = static_cast<float>(image->h);
  }
  if (Font) {
    Font->Apply();
    const float cx = x + w / 2, cy = y + h / 2 + static_cast<float>(TextYOffset);
    if (TBitmapFont* bf = Font->BitmapFont.get()) {
      const double saved = bf->ScaleFactor;
      bf->ScaleFactor = FontScale;
      bf->DrawStringArray(TextWrapped, cx, cy, 1, 0, 1, 0, Font->Shadow ? 1 : 0, 0, 1);
      bf->ScaleFactor = saved;
    } else {
      // Without a bitmap font the lines go through the image font, laid out
      // the same way: centred on the picture, one line height apart.
      const int lineHeight = plat::TextHeight("");
      // Three lines of 20 pixels make a block of 60, so the first starts 30 above the centre.
      float ly = cy - static_cast<float>(ccRound(static_cast<float>(lineHeight * TextWrapped.size()) / 2.0f));
      for (const std::string& line : TextWrapped) {
        ccDrawTextCentred(line, cx, ly, Font->Shadow ? 1 : 0, 1);
        ly += static_cast<float>(lineHeight);
      }
    }
  }
  TColor::Restore();
  if (Fade) {
    plat::SetAlpha(1.0f);
    ccTextAlpha = 1.0f;
  }
  return 1;
}

void TToolTip::SetCollideCounterMax(int32_t ms) {
  CollideCounterMax = static_cast<int32_t>(CalcAnimLength(static_cast<float>(ms)));
}

int32_t TToolTip::SetText(const std::string& text) {
  // This refuses a fully shown tip as well, not just one in transition; the old text then stays.
  if (Fade && FadeLevel > 0) return 0;
  Text = text;
  const TBitmapFont* bf = Font ? Font->BitmapFont.get() : nullptr;
  if (!bf && Font) plat::SetImageFont(Font->ImageFont.get());
  TextWrapped = ccWordWrapArray(ccSplitStringIntoLines(text), static_cast<int>(TextDrawWidth), bf, 1.0f);
  return 1;
}
