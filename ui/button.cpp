/*
 * Runs a clickable picture with optional caption, sounds, glow and growth under the pointer.
 * Manage is the per-tick step: it reads the mouse and keys and updates MouseOver, Clicked,
 * MouseClickCounter, Glow and ScaleOnMO. Draw changes none of these; it picks the picture and
 * caption style from them. The caption holds its own coordinates, so the button has to be moved
 * through MoveTo or MoveBy to keep both together. Sounds go through the shared channel array when
 * there is one, and otherwise through two channels the button allocates in Load.
 */
#include "ui/button.h"

#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/canvas.h"
#include "common/ccimages.h"
#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/sound/sound.h"
#include "platform/window/keycodes.h"
#include "ui/label.h"
#include "ui/mousepointer.h"
#include "ui/mouserepeat.h"
#include "ui/uihost.h"

TButton::~TButton() = default;

std::shared_ptr<TButton> TButton::CreateSpecial(const std::string& name, const std::string& mouseOverName,
                                                const std::string& mouseOverSound, const std::string& clickSound) {
  // Loads before returning, so the pictures come from the folder that the default value of
  // UseMenuPath selects.
  auto b = std::make_shared<TButton>();
  b->Load(name, mouseOverName, mouseOverSound, clickSound, 0, 0, 1);
  return b;
}

// ---- Loading ----

int TButton::Load(const std::string& name, const std::string& mouseOverName, const std::string& mouseOverSound,
                  const std::string& clickSound, int frameW, int frameH, int frames) {
  SetName(name);
  // Own channels are needed only without a shared array. Play and Kill make the same test, so the
  // three must stay in step.
  if (!AudioHost().Channels()) {
    ChannelMouseOver = plat::AllocChannel();
    ChannelClick = plat::AllocChannel();
  }
  LoadImages(name, mouseOverName, frameW, frameH, frames);
  // An empty name leaves the sound null, which Play accepts as silence.
  if (!mouseOverSound.empty()) SoundMouseOver = TGameSound::Create(UiHost().SoundPath() + mouseOverSound + SoundExt, 0);
  if (!clickSound.empty()) SoundClick = TGameSound::Create(UiHost().SoundPath() + clickSound + SoundExt, 0);
  Init();
  return 0;
}

int TButton::LoadImages(const std::string& name, const std::string& mouseOverName, int frameW, int frameH,
                        int frames) {
  const std::string path = GetPath();
  image = TGameImage::CreateAuto(path + name + Ext, frameW, frameH, 0, frames, -1, 1);
  // Pictures hang from their top left corner, which is what the hover rectangle in Manage and the
  // growth shift in Draw count on.
  image->MidHandle(0);
  // Without a hover picture the pointer test still works; Draw then falls through to the disabled
  // or normal picture.
  if (!mouseOverName.empty()) {
    ImageMouseOver = TGameImage::CreateAuto(path + mouseOverName + Ext, frameW, frameH, 0, frames, -1, 1);
    ImageMouseOver->MidHandle(0);
  }
  return 0;
}

int TButton::LoadDisabled(const std::string& name) {
  ImageDisabled = TGameImage::Create(GetPath() + name + Ext, -1, 0);
  return 0;
}

int TButton::LoadMouseClick(const std::string& name, int durationMs) {
  // Having this picture is what makes Click start the counter; without it the button never enters
  // its down state.
  ImageMouseClick = TGameImage::Create(GetPath() + name + Ext, -1, 0);
  MouseClickDuration = CalcAnimLength(static_cast<float>(durationMs));
  return 0;
}

// All picture loaders build their path here, so UseMenuPath must be set before they run.
std::string TButton::GetPath() const { return UseMenuPath ? UiHost().MenuPath() : GraphicsHost().ImagePath(); }

int TButton::Init() {
  TSprite::Init();
  GetSize();
  return ClearClick();
}

// ---- Clicks ----

int TButton::ClearClick() {
  // Ends the click, hover and current glow strength, but keeps GlowMode, so a glow that was set up
  // can build again.
  Clicked = 0;
  MouseClickCounter = 0;
  MouseOver = 0;
  Glow = 0;
  return 0;
}

int TButton::Click(int useSound2) {
  // A running down state refuses further clicks unless ClickWhenDown is 1. The return value tells
  // whether the click was accepted.
  const bool accepted = MouseClickCounter == 0 || (ClickWhenDown == 1 && MouseClickCounter > 0);
  if (!accepted) return 0;
  // Clicked stays 1 while the mouse is held, so the sound plays on the first tick of a press and
  // not on each one.
  if (Clicked == 0 && NoSound == 0) {
    if (useSound2 != 0 && SoundClick2)
      PlayClick2();
    else
      PlayClick();
  }
  Clicked = 1;
  if (ImageMouseClick) MouseClickCounter = MouseClickDuration;
  return 1;
}

int TButton::SimulateClick() {
  // The glow must be started before Click, which can set MouseClickCounter and so block it.
  FixedGlowOnMOActivate();
  if (Click(0)) MouseOver = 1;
  return 0;
}

int TButton::FixedGlowOnMOActivate() {
  if (FixedGlowOnMO == 1 && MouseClickCounter == 0) SetGlow(2, GlowMax, GlowSpeed, 0, GlowMax);
  return 0;
}

// ---- Per tick ----

int TButton::Manage() {
  // A disabled button takes input only with Disabled exactly 1 and ClickDisabled 1; other non-zero
  // values of Disabled shut it off.
  const bool takesInput = Active != 0 && (Disabled == 0 || (Disabled == 1 && ClickDisabled == 1));
  bool shrink = true;
  if (!takesInput) {
    MouseOver = 0;
    Clicked = 0;
    // A hover glow is still advanced here, so it goes on running after the button stops taking
    // input.
    if (FixedGlowOnMO == 1) ManageGlow();
  } else {
    ManageAnim();
    if (GlowMode > 0) ManageGlow();

    TMousePointer& mouse = GameMouse();
    // The hover rectangle is the unscaled picture: growth does not widen it.
    const float left = x + offx, top = y + offy;
    const float mx = static_cast<float>(mouse.x), my = static_cast<float>(mouse.y);
    // The right and bottom edges are outside: at left 100 and width 50, the pointer counts from
    // 100 to 149. Two buttons side by side never both match.
    const bool inside = left <= mx && mx < left + static_cast<float>(w) && top <= my &&
                        my < top + static_cast<float>(h);
    // The user function is asked only with the pointer inside, and a non-zero answer makes the
    // button act as if the pointer were elsewhere.
    if (inside && (!MouseOverUserFunction || MouseOverUserFunction() == 0)) {
      shrink = false;
      if (MouseClickCounter == 0) {
        // MouseOver still holds the last tick's state, so the sound plays on entering and not
        // while resting on the button.
        if (MouseOver == 0 && NoSound == 0) PlayMouseOver();
        MouseOver = 1;
      }
      FixedGlowOnMOActivate();
      const int r = MouseRepeat ? MouseRepeat->GetButton() : 0;
      // The repeater's answer comes first, and the plain mouse button is read only when it gives
      // 0. A value of 2 asks for the second click sound.
      const int p = r == 0 ? mouse.GetMh(1) : r;
      if (p != 0)
        Click(r == 2 ? 1 : 0);
      else
        Clicked = 0;
      if (ScaleOnMOMax > 1.0f) {
        ScaleOnMO += ScaleOnMOUpSpeed * Delta;
        if (ScaleOnMO > ScaleOnMOMax) ScaleOnMO = ScaleOnMOMax;
      }
    } else {
      MouseOver = 0;
      Clicked = 0;
    }

    // Comes after the mouse part, which may have just cleared Clicked. With the pointer elsewhere,
    // a key press therefore shows in Clicked until the next Manage, so it has to be read every
    // tick.
    if (OKButton) {
      // Reading a key takes its press: an OK button swallows Space even when
      // Space does not press it.
      const int enter = UiHost().KeyHit(plat::kKeyEnter);
      const int space = enter ? 0 : UiHost().KeyHit(plat::kKeySpace);
      if (enter || (space && OKButtonUseSpace == 1)) SimulateClick();
    }
  }
  if (shrink) ManageScaleOnMO();
  // Runs even when the button takes no input, so a started down state still ends. StayDown holds
  // it.
  if (MouseClickCounter > 0 && StayDown == 0) {
    MouseClickCounter -= Delta;
    // Must land on exactly 0, because Click and the hover code test for equality.
    if (MouseClickCounter < 0) MouseClickCounter = 0;
  }
  return 0;
}

int TButton::ManageNoSound() {
  NoSound = 1;
  Manage();
  NoSound = 0;
  return 0;
}

int TButton::ManageScaleOnMO() {
  // 1.0 is the resting size; stopping there lets Draw treat anything above it as grown.
  if (ScaleOnMO > 1.0f) {
    ScaleOnMO -= ScaleOnMODownSpeed * Delta;
    if (ScaleOnMO < 1.0f) ScaleOnMO = 1.0f;
  }
  return 0;
}

// ---- Drawing ----

int TButton::Draw() {
  if (Active == 0 && AlwaysDraw == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  // Position and scale are changed for this call only and put back at the end, so the offsets do
  // not add up from frame to frame.
  const float savedX = x, savedY = y;
  const float savedScaleX = ScaleX, savedScaleY = ScaleY;
  x += offx;
  y += offy;
  if (UseAlpha) plat::SetAlpha(Alpha);
  if (Caption) {
    // DrawCaption and DrawCaptionDown switch rounding off while scaled and restore it from this
    // copy, so they depend on being called from here.
    OldRoundedCoords = Caption->RoundCoords;
    Caption->Alpha = Alpha;
  }
  const bool grown = ScaleOnMO > 1.0f;
  if (grown) {
    plat::SetScale(ScaleOnMO, ScaleOnMO);
    if (image) {
      // The picture grows about its centre.
      x += static_cast<float>(image->w) * (1.0f - ScaleOnMO) / 2.0f;
      y += static_cast<float>(image->h) * (1.0f - ScaleOnMO) / 2.0f;
    }
    // Growth replaces the button's own scale while it lasts; the two are not multiplied.
    ScaleX = ScaleOnMO;
    ScaleY = ScaleOnMO;
  } else {
    plat::SetScale(ScaleX, ScaleY);
  }

  auto drawPicture = [this](const std::shared_ptr<TGameImage>& pic, int frameNo) {
    if (!pic || !pic->image) return;
    DrawShadow(pic.get(), 0, 0);
    plat::DrawImage(*pic->image, x, y, frameNo);
  };
  auto resetAlpha = [this] {
    // Puts the button's alpha back after DrawLight, so the caption is not drawn with the light's.
    if (UseAlpha) plat::SetAlpha(Alpha);
  };

  // The order sets the precedence: down, hover, disabled, normal. With FixedGlowOnMOUseMO the
  // hover picture also stays while the glow is above 0, even after the pointer has left. A state
  // whose picture is missing draws only its caption.
  if (MouseClickCounter > 0) {
    drawPicture(ImageMouseClick, 0);
    if (GlowMode > 0 && Glow > 0) {
      DrawLight(Glow, 1, 1, 1, ImageMouseClick);
      resetAlpha();
    }
    if (Caption) DrawCaptionDown();
  } else if ((MouseOver && ImageMouseOver) || (FixedGlowOnMOUseMO && GlowMode > 0 && Glow > 0)) {
    drawPicture(ImageMouseOver, frame);
    if (GlowMode > 0 && Glow > 0 && (FixedGlowOnMO || AutoGlowOnMO) && UseGlowOnMO) {
      DrawLight(Glow, 1, 1, 1, ImageMouseOver);
      resetAlpha();
    }
    if (Caption) {
      Caption->ApplyInverse();
      DrawCaption();
    }
  } else if (Disabled != 0) {
    drawPicture(ImageDisabled, 0);
    if (Caption) {
      Caption->ApplyCustomColor(CaptionDisabledColor);
      DrawCaption();
    }
  } else {
    drawPicture(image, frame);
    if (GlowMode > 0 && Glow > 0) {
      DrawLight(Glow, 1, 1, 1, nullptr);
      resetAlpha();
    }
    if (Caption) {
      Caption->Apply();
      DrawCaption();
    }
  }

  x = savedX;
  y = savedY;
  if (UseAlpha) plat::SetAlpha(1.0f);
  if (grown) {
    ScaleX = savedScaleX;
    ScaleY = savedScaleY;
  }
  plat::SetScale(1, 1);
  return 1;
}

void TButton::DrawCaptionDown() {
  Caption->ApplyCustomColor(CaptionDownColor);
  const bool grown = ScaleOnMO > 1.0f;
  const bool changed = CaptionDownScale != 1.0f || grown;
  if (changed) Caption->RoundCoords = 0;
  float s = CaptionDownScale;
  if (grown) {
    plat::SetScale(ScaleOnMO, ScaleOnMO);
    // Without a bitmap font the growth goes into the caption's scale: 0.9 on a button grown to 1.2
    // gives 1.08.
    if (!Caption->BitmapFont) s *= ScaleOnMO;
  }
  if (CaptionDownScale != 1.0f) Caption->ApplyScale(s);
  Caption->X += offx;
  Caption->Y += offy;
  Caption->Draw(CaptionDownOffsetX * ScaleOnMO, CaptionDownOffsetY * ScaleOnMO, 0);
  Caption->X -= offx;
  Caption->Y -= offy;
  if (changed) {
    Caption->RestoreScale();
    Caption->RoundCoords = OldRoundedCoords;
  }
}

int TButton::DrawCaption() {
  if (!Caption) return 0;
  const bool grown = ScaleOnMO > 1.0f;
  if (grown) {
    plat::SetScale(ScaleOnMO, ScaleOnMO);
    Caption->RoundCoords = 0;
  }
  // The caption's coordinates leave out offx and offy, so they are added for this draw only.
  Caption->X += offx;
  Caption->Y += offy;
  Caption->Draw(0, 0, 0);
  Caption->X -= offx;
  Caption->Y -= offy;
  if (grown) Caption->RoundCoords = OldRoundedCoords;
  return 0;
}

// ---- Placement ----

int TButton::CentreX(int ny) { return MoveTo(static_cast<float>((kCanvasWidth - w) / 2), static_cast<float>(ny)); }

// Goes through MoveBy so that the caption moves by the same distance.
int TButton::MoveTo(float nx, float ny) { return MoveBy(nx - x, ny - y); }

int TButton::MoveBy(float mx, float my) {
  x += mx;
  y += my;
  if (Caption) {
    Caption->X += mx;
    Caption->Y += my;
  }
  return 0;
}

// ---- Sounds ----

int TButton::Play(const std::shared_ptr<TGameSound>& sound, std::shared_ptr<TChannel>& ownChannel) {
  if (!sound) return 0;
  // A shared array picks the channel itself; ownChannel is used only without one.
  if (TChannelArray* channels = AudioHost().Channels())
    channels->PlayGameSound(sound, nullptr, 1.0f, 0.0f);
  else
    sound->PlayInChannel(ownChannel, 0.0f);
  return 0;
}

int TButton::PlayMouseOver() { return Play(SoundMouseOver, ChannelMouseOver); }
int TButton::PlayClick() { return Play(SoundClick, ChannelClick); }
// Uses the same channel as PlayClick, so Kill has just two to stop.
int TButton::PlayClick2() { return Play(SoundClick2, ChannelClick); }

int TButton::Precache() {
  // Pictures that were not loaded are skipped, so this may run whatever the button uses.
  for (const auto* pic : {&image, &ImageMouseOver, &ImageDisabled, &ImageMouseClick})
    if (*pic && (*pic)->image) ccCreateFrames(*(*pic)->image);
  return 0;
}

int TButton::Kill() {
  // Only channels of the button's own are stopped. Pictures and sounds stay held until the button
  // itself goes.
  if (!AudioHost().Channels()) {
    if (ChannelMouseOver) ChannelMouseOver->Stop();
    if (ChannelClick) ChannelClick->Stop();
  }
  ChannelMouseOver.reset();
  ChannelClick.reset();
  if (Caption) Caption->Kill();
  Caption.reset();
  MouseRepeat.reset();
  return 0;
}

// ---- Set-up ----

int TButton::SetupCaption(const std::string& text, std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                          std::shared_ptr<TShadow> shadow, std::shared_ptr<TBitmapFont> bitmapFont,
                          std::shared_ptr<TColor> overColour) {
  // Placed from the button's position at this moment; later moves reach it through MoveBy.
  Caption = TLabel::CreateSpecial(text, x + w2, y + h2, 1, 0, 0);
  Caption->CentreVertically = 1;
  Caption->Init(std::move(font), std::move(colour), std::move(shadow), 0, std::move(bitmapFont),
                std::move(overColour), "");
  return 0;
}

int TButton::SetupCaptionDown(std::shared_ptr<TColor> colour, float scale, float offsetX, float offsetY) {
  // These values take effect only in the down state, which needs a picture from LoadMouseClick.
  CaptionDownColor = std::move(colour);
  CaptionDownScale = scale;
  CaptionDownOffsetX = offsetX;
  CaptionDownOffsetY = offsetY;
  return 0;
}

int TButton::SetAutoGlow(float min, float max, float speed, int onMouseOver) {
  SetGlow(3, max, speed, min, max);
  // Lets Draw show the glow over the hover picture too, provided UseGlowOnMO is set.
  AutoGlowOnMO = onMouseOver;
  return 0;
}

int TButton::SetFixedGlowOnMO(float max, float speed, int useMouseOverPicture) {
  // Only stores the settings; the glow starts when FixedGlowOnMOActivate runs on hover or on a
  // simulated click.
  FixedGlowOnMO = 1;
  FixedGlowOnMOUseMO = useMouseOverPicture;
  GlowMax = max;
  GlowSpeed = speed;
  return 0;
}

int TButton::SetupMouseRepeat(int initialDelayMs, int repeatDelayMs) {
  MouseRepeat = TMouseRepeat::Create(initialDelayMs, repeatDelayMs);
  return 0;
}

int TButton::SetupScaleOnMO(float max, float upSpeed, float downSpeed) {
  // A max of 1 or less turns growth off. Speeds are multiplied by Delta: at Delta 1, an upSpeed of
  // 0.02 reaches 1.1 in about five ticks.
  ScaleOnMOMax = max;
  ScaleOnMOUpSpeed = upSpeed;
  ScaleOnMODownSpeed = downSpeed;
  return 0;
}
