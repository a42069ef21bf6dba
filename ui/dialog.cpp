/*
 * Lays out, moves, draws and closes a dialog box. Init comes first, because the layout methods use
 * Caption unchecked; Start then measures the box and makes it active. Each tick ManageTransitions
 * advances the animations and CalcOffset turns their ratio into OffsetX and OffsetY, which Draw
 * adds to the resting position. Close parks the result, and Finalise publishes it at once or when
 * the departure ends.
 */
#include "ui/dialog.h"

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "common/testreport.h"
#include "audio/gamechannel.h"
#include "common/canvas.h"
#include "common/ccimages.h"
#include "common/color.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "graphics/animation.h"
#include "graphics/gameimage.h"
#include "graphics/gfxmath.h"
#include "graphics/graphicshost.h"
#include "graphics/shadow.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/io/random.h"
#include "platform/sound/sound.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/uihost.h"

using gfx::TruncInt;

// ---- Set-up ----

TDialog::TDialog() = default;
// Defined here because the header only forward-declares TMenu and TAnimation, and a unique_ptr
// needs the full type to delete its object.
TDialog::~TDialog() = default;

// Stores the values without laying anything out. A width of 0 lets CalcSize fit the box to the
// caption; nx and ny count only with Centre switched off, since CalcXY overwrites them while it is
// 1.
int TDialog::Init(const std::string& caption, std::shared_ptr<TImage> background, int nw, int nh, int nx, int ny) {
  Caption = TLabel::CreateSpecial(caption, 0, 0, 1, 0, 0);
  Background = std::move(background);
  DialogColor = TColor::Create(150, 150, 150, 1.0f);
  w = nw;
  FixedWidth = nw != 0 ? 1 : 0;
  h = nh;
  x = nx;
  y = ny;
  return 0;
}

// Lays everything out again so that fields changed since set-up count. The Escape setting is saved
// before it is overwritten, for Finalise to put back.
int TDialog::Start() {
  CalcAll();
  MenuPosition();
  OldIgnoreEscapeKey = UiHost().IgnoreEscapeKey();
  UiHost().SetIgnoreEscapeKey(1);
  Active = 1;
  if (Slide == 5) Slide = plat::Rand(1, 4);
  CalcOffset();
  if (TestReportEnabled()) {
    const std::string caption = Caption ? Caption->Text : "";
    TestReportRect("dialog-open", caption, "", static_cast<float>(x), static_cast<float>(y), w, h);
    if (Menu) Menu->Report(caption);
    if (Transitioning != 1) TestReport({"dialog-ready", caption});
  }
  return 0;
}

int TDialog::SetupCaption(std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                          std::shared_ptr<TShadow> shadow, std::shared_ptr<TBitmapFont> bitmapFont) {
  Caption->Init(std::move(font), std::move(colour), std::move(shadow), 0, std::move(bitmapFont), nullptr, "");
  CalcAll();
  return MenuPosition();
}

int TDialog::SetupTextHeader(const std::string& text, std::shared_ptr<TImageFont> font,
                             std::shared_ptr<TColor> colour, std::shared_ptr<TShadow> shadow,
                             std::shared_ptr<TBitmapFont> bitmapFont, int nx, int ny, int centreVertically) {
  TextHeader = TLabel::CreateSpecial(text, static_cast<float>(nx), static_cast<float>(ny), 1, 0, centreVertically);
  TextHeader->Init(std::move(font), std::move(colour), std::move(shadow), 0, std::move(bitmapFont), nullptr, "");
  return 0;
}

int TDialog::SetSlide(int slide, int slideSine) {
  Slide = slide;
  SlideSine = slideSine;
  if (Slide == 5) Slide = plat::Rand(1, 4);
  if (Slide > 0) {
    if (Caption) Caption->RoundCoords = 0;
    if (TextHeader) TextHeader->RoundCoords = 0;
  }
  return 0;
}

// The arrival begins here, not in Start: Transitioning becomes 1 and the offset is taken at once.
// SlideInSound must therefore be set before this call to be heard. The departure is only prepared;
// Close starts it.
int TDialog::SetTransitions(int inMs, int outMs, float dim, int fade, int slide, int slideSine) {
  SetSlide(slide, slideSine);
  if (inMs > 0) {
    TransitionIn = TAnimation::Create(inMs, 0, 0, 0, 0);
    TransitionIn->Start();
    Transitioning = 1;
    CalcOffset();
    if (SlideInSound)
      if (TChannelArray* channels = AudioHost().Channels()) channels->PlayGameSound(SlideInSound, nullptr, 1, 0);
  }
  if (outMs > 0) TransitionOut = TAnimation::Create(outMs, 0, 0, 0, 0);
  DimBackground = dim;
  FadeDialog = fade;
  return 0;
}

// ---- Layout ----

int TDialog::CalcAll() {
  CalcSize();
  return SetLabelsXY();
}

// The caption is measured first, because both the box width and the wrapping test depend on it.
// Without a background picture only w is fitted here, and h keeps its value for subtypes to
// change. With w 400 and Border 20 the wrap width is 360, so a caption 500 wide in a fixed-width
// box is wrapped and its height taken again.
int TDialog::CalcSize() {
  Caption->CalcWidth();
  Caption->CalcHeight();
  if (Background) {
    Background->SetHandle(0, 0);
    w = Background->Width();
    h = Background->Height();
  } else if (FixedWidth == 0) {
    w = TruncInt(Caption->W + static_cast<float>(2 * Border));
  }
  // A fixed width or a background picture gives the caption a width it must
  // keep to; a caption whose text holds line breaks is always laid out line
  // by line (one drawn line would show the breaks as nothing and run on).
  const int wrapWidth = FixedWidth == 1 && WordWrapWidth > 0 ? WordWrapWidth : w - 2 * Border;
  const bool bounded = FixedWidth == 1 || Background != nullptr;
  const bool tooWide = Caption->W > static_cast<float>(wrapWidth);
  const bool breaks = Caption->Text.find('\n') != std::string::npos;
  if ((bounded && tooWide) || (breaks && wrapWidth > 0)) {
    Caption->WordWrap = wrapWidth;
      Caption->PreCalcWordWrap();
      Caption->CalcHeight();
    }
  return CalcXY();
}

int TDialog::CalcXY() {
  if (Centre == 1) {
    x = (kCanvasWidth - w) / 2;
    y = (kCanvasHeight - h) / 2;
  }
  return 0;
}

// Here r is the share of the way out, 1 fully outside and 0 at rest, so an arrival runs it down
// and a departure up. The full distance clears the canvas edge: Slide 1 with y 200, h 200 and
// SlideExtra 10 gives -410, and -205 at r 0.5.
int TDialog::CalcOffset() {
  OffsetX = OffsetY = 0;
  if (Transitioning <= 0 || Slide <= 0) return 0;
  float r = 0;
  if (Transitioning == 1 && TransitionIn)
    r = SlideSine ? 1.0f - TransitionIn->GetRatioInvSine() : TransitionIn->GetRatio();
  else if (Transitioning == 2 && TransitionOut)
    r = SlideSine ? 1.0f - TransitionOut->GetRatioSine() : TransitionOut->GetRatioInv();
  const float extra = static_cast<float>(SlideExtra);
  switch (Slide) {
    case 1: OffsetY = r * -(static_cast<float>(y + h) + extra); break;
    case 2: OffsetX = r * (static_cast<float>(kCanvasWidth - x) + extra); break;
    case 3: OffsetY = r * (static_cast<float>(kCanvasHeight - y) + extra); break;
    case 4: OffsetX = r * -(static_cast<float>(x + w) + extra); break;
    default: break;
  }
  return 0;
}

int TDialog::CaptionGetCentredX() { return x + w / 2; }

int TDialog::HeaderLoad(const std::string& name, float nx, float ny) {
  Header = TSprite::Create(TGameImage::Create(GraphicsHost().ImagePath() + name + Ext, -1, 1), nx, ny);
  return 0;
}

// CaptionOX and CaptionOY both 0 mean automatic placement, so one non-zero value switches both
// axes to fixed positions. Centring takes off half the scaled height: y 100, h 200, H 40 and Scale
// 1 give 180.
int TDialog::SetLabelsXY() {
  if (CaptionOX == 0 && CaptionOY == 0) {
    Caption->X = static_cast<float>(CaptionGetCentredX());
    if (Caption->WordWrap > 0 || CaptionCentreVert == 1)
      Caption->Y = static_cast<float>(y + h / 2) - Caption->H / 2 * Caption->Scale;
    else
      Caption->Y = static_cast<float>(y + Border);
  } else {
    Caption->X = static_cast<float>(CaptionOX);
    Caption->Y = static_cast<float>(CaptionOY);
  }
  Caption->X += static_cast<float>(CaptionOffsetX);
  Caption->Y += static_cast<float>(CaptionOffsetY);
  return 0;
}

int TDialog::MenuPosition() {
  if (Menu) Menu->ManageNoSound(OffsetX, OffsetY);
  return 0;
}

int TDialog::MenuGetCentredX() { return x + (w - Menu->CalcWidth()) / 2; }

int TDialog::MenuHeight() { return Menu ? Menu->CalcHeight() : 0; }

// CalcAll comes first because the menu is placed from x, y, w and h. With y 100, h 200, Border 20
// and a menu 40 high, the menu runs from 240 to 280.
int TDialog::PlaceMenuInBody() {
  CalcAll();
  if (!Menu) return 0;
  if (MenuOX == 0 && MenuOY == 0) {
    Menu->SetX(static_cast<float>(MenuGetCentredX()));
    Menu->SetY(static_cast<float>(y + h - Menu->CalcHeight() - Border));
  } else {
    Menu->SetX(static_cast<float>(MenuOX));
    Menu->SetY(static_cast<float>(MenuOY));
  }
  Menu->ManageNoSound(OffsetX, OffsetY);
  return 0;
}

// ---- Per tick ----

int TDialog::Manage() { return ManageCore(); }

// Returns 1 even on the tick in which Finalise cleared Active. TDialogOK reads CloseResult only
// after a non-zero return, and the next tick already gives 0, so the result would otherwise be
// lost.
int TDialog::ManageCore() {
  if (Active == 0) return 0;
  if (ManageTransitions() == 1) return 1;
  // An arriving dialog that is not disabled takes neither branch, so its menu is not managed until
  // it rests.
  if (Disabled == 1 || Transitioning == 2) {
    if (Menu) Menu->ManageFixedGlowOnly();
  } else if (Transitioning == 0 && Menu) {
    Menu->Manage(0, 0);
  }
  return 1;
}

int TDialog::ManageTransitions() {
  if (TransitionIn && TransitionIn->Manage() == 1) {
    Transitioning = 0;
    // Draw sets the parts' alpha only while it differs from 1, so without this they would keep the
    // last partial value.
    if (FadeDialog) SetAlphas(1.0f);
    if (ActivateSound)
      if (TChannelArray* channels = AudioHost().Channels())
        FadeChannel = channels->PlayGameSound(ActivateSound, nullptr, 1, 0);
    UiHost().FlushAll();
    TestReport({"dialog-ready", Caption ? Caption->Text : ""});
  }
  if (TransitionOut) {
    if (TransitionOut->Manage() == 1) {
      if (FadeDialog) SetAlphas(0.0f);
      Transitioning = 0;
      UiHost().FlushAll();
      Finalise();
      if (FadeChannel) {
        FadeChannel->OriginalVolume = 0;
        if (FadeChannel->Channel) FadeChannel->Channel->SetVolume(0);
      }
      return 1;
    }
    if (Transitioning == 2 && FadeChannel) {
      // The activation sound fades with the dialog: SoundVolume 80 and a ratio of 0.5 give the
      // channel 0.4.
      FadeChannel->OriginalVolume = TransitionOut->GetRatio();
      if (FadeChannel->Channel)
        FadeChannel->Channel->SetVolume(static_cast<float>(AudioHost().SoundVolume()) / 100.0f *
                                        FadeChannel->OriginalVolume);
    }
  }
  // The axis the dialog moves along is drawn at sub-pixel positions while it
  // moves and on whole pixels at rest.
  const int resting = Transitioning == 0 ? 1 : 0;
  for (TLabel* label : {Caption.get(), TextHeader.get()}) {
    if (!label) continue;
    if (Slide <= 0) {
      label->RoundCoords = 1;
      label->RoundXCoord = 0;
      label->RoundYCoord = 0;
    } else if (Slide == 1 || Slide == 3) {
      label->RoundCoords = 0;
      label->RoundXCoord = 1;
      label->RoundYCoord = resting;
    } else if (Slide == 2 || Slide == 4) {
      label->RoundCoords = 0;
      label->RoundXCoord = resting;
      label->RoundYCoord = 1;
    }
  }
  CalcOffset();
  return 0;
}

// ---- Drawing ----

namespace {

// Scale and rotation outlast the call, so they are reset at the end. The shadow's own alpha is put
// back too; otherwise 0.4 under a dialog alpha of 0.5 would become 0.2, then 0.1 a frame later.
void DrawExtraPicture(const TGameImage* picture, int px, int py, float scale, float angle, TShadow* shadow,
                      float alpha, float offX, float offY) {
  if (!picture || !picture->image) return;
  plat::SetScale(scale, scale);
  plat::SetRotation(angle);
  if (shadow) {
    const float kept = shadow->Alpha;
    shadow->Alpha = kept * alpha;
    shadow->Apply();
    plat::DrawImage(*picture->image, static_cast<float>(px) + shadow->X + offX,
                    static_cast<float>(py) + shadow->Y + offY, 0);
    shadow->Restore();
    shadow->Alpha = kept;
  }
  plat::SetAlpha(alpha);
  plat::DrawImage(*picture->image, static_cast<float>(px) + offX, static_cast<float>(py) + offY, 0);
  plat::SetScale(1, 1);
  plat::SetRotation(0);
}

}  // namespace

// Dimming is drawn first so that it lies behind the box, and it follows the animation even without
// FadeDialog: DimBackground 0.6 at a ratio of 0.5 gives 0.3. The extra pictures come last and so
// cover the menu.
int TDialog::Draw() {
  if (Active == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  Alpha = 1.0f;
  float d = DimBackground;
  if (Transitioning == 1 && TransitionIn) {
    if (FadeDialog) Alpha = TransitionIn->GetRatioInv();
    if (DimBackground != 0) d = TransitionIn->GetRatioInv() * DimBackground;
  } else if (Transitioning == 2 && TransitionOut) {
    if (FadeDialog) Alpha = TransitionOut->GetRatio();
    if (DimBackground != 0) d = TransitionOut->GetRatio() * DimBackground;
  }
  if (d > 0) ccDimScreen(d);
  plat::SetAlpha(Alpha);
  if (Alpha != 1.0f) SetAlphas(Alpha);

  const float bx = static_cast<float>(x) + OffsetX, by = static_cast<float>(y) + OffsetY;
  if (Background) {
    ccDrawImage(*Background, bx, by, Shadow.get());
  } else {
    if (DialogColor) DialogColor->Apply();
    ccDrawRect(bx, by, static_cast<float>(w), static_cast<float>(h), Shadow.get());
    TColor::Restore();
    plat::SetAlpha(Alpha);
  }
  DoDrawHighlight(Alpha);

  if (Header) {
    Header->UseOffset = Slide != 0 ? 1 : 0;
    Header->offx = OffsetX;
    Header->offy = OffsetY;
    Header->Draw();
  }
  if (TextHeader) TextHeader->Draw(OffsetX, OffsetY, 1);
  Caption->Draw(OffsetX, OffsetY, 1);
  ccTextAlpha = 1.0f;
  if (Menu && MenuShow == 1) Menu->Draw(OffsetX, OffsetY);
  DrawExtraPicture(Picture.get(), PictureX, PictureY, PictureScale, PictureAngle, PictureShadow.get(), Alpha,
                   OffsetX, OffsetY);
  DrawExtraPicture(Picture2.get(), Picture2X, Picture2Y, Picture2Scale, Picture2Angle, Picture2Shadow.get(), Alpha,
                   OffsetX, OffsetY);
  plat::SetAlpha(1.0f);
  return 1;
}

int TDialog::SetAlphas(float alpha) {
  if (Header) Header->Alpha = alpha;
  if (Menu) Menu->SetAlpha(alpha);
  if (Caption) Caption->Alpha = alpha;
  if (TextHeader) TextHeader->Alpha = alpha;
  return 0;
}

// Fixing the width stops CalcSize from fitting w to the caption. The change shows at the next
// layout.
int TDialog::SetWordWrap(int width) {
  FixedWidth = 1;
  WordWrapWidth = width;
  return 0;
}

// Lights the top and left edges at half the dialog's strength. Lines end on the last pixel inside
// the box: x 100 with w 200 stops at 299. The caller's alpha is set again afterwards.
int TDialog::DoDrawHighlight(float alpha) {
  if (DrawHighlight != 1) return 0;
  const float bx = static_cast<float>(x) + OffsetX, by = static_cast<float>(y) + OffsetY;
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(0.5f * alpha);
  plat::DrawLine(bx, by, bx + static_cast<float>(w - 1), by, false);
  plat::DrawLine(bx, by, bx, by + static_cast<float>(h - 1), false);
  plat::SetAlpha(alpha);
  return 0;
}

// ---- Closing ----

int TDialog::Close(int result) {
  // Kept apart from CloseResult until Finalise, since a non-zero CloseResult already means closed
  // to TDialogOK. During a departure Active stays 1, so the dialog is still managed and drawn.
  CloseResultTemp = result;
  if (!TransitionOut) {
    Finalise();
    return CloseResultTemp;
  }
  TransitionOut->Start();
  Transitioning = 2;
  if (SlideOutSound)
    if (TChannelArray* channels = AudioHost().Channels()) channels->PlayGameSound(SlideOutSound, nullptr, 1, 0);
  return 0;
}

// With ReenableEscapeKey other than 1, the Escape setting made by Start stays in force.
int TDialog::Finalise() {
  Active = 0;
  if (ReenableEscapeKey == 1) UiHost().SetIgnoreEscapeKey(OldIgnoreEscapeKey);
  CloseResult = CloseResultTemp;
  TestReport({"dialog-close", Caption ? Caption->Text : "", std::to_string(CloseResult)});
  return 0;
}

// The menu is owned by this dialog alone, so it is killed and then destroyed; the other resets
// only give up a share.
int TDialog::Kill() {
  if (Caption) Caption->Kill();
  Background.reset();
  Shadow.reset();
  DialogColor.reset();
  if (Menu) {
    Menu->Kill();
    Menu.reset();
  }
  Picture.reset();
  Picture2.reset();
  ActivateSound.reset();
  SlideInSound.reset();
  SlideOutSound.reset();
  return 0;
}
