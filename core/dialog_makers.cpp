/*
 * Builds the game's message, yes/no and name-entry dialogs in one common look, and runs one simple
 * message box of its own. The message and yes/no makers pass through Finish, the name prompts
 * through qmMakeNamePrompt; both return a dialog the caller owns and must run. ccDialogOK instead
 * draws its box directly and returns only when the wait is over.
 */
#include "core/dialog_makers.h"

#include "common/color.h"
#include "common/ccimages.h"
#include "common/stringhelpers.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "common/wordwrap.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/imagebank.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "ui/gamefonts.h"
#include "ui/textinput.h"

// The nine printable characters Windows forbids in file names, plus the semicolon and the tilde.
const char* const SaveGameBannedChars = "\"|*\\/:;~?<>";

namespace {

std::shared_ptr<TImage> Background(const std::string& entry) { return images.Find(entry)->image; }

void RestartLogicClock() {
  // Dialogs can be made before a Game object exists; then there is no clock to restart.
  if (Game) Game->FixedRateLogic.Init();
}

std::shared_ptr<TColor> White() { return TColor::Create(255, 255, 255, 1.0f); }

// A template so that the caller gets the concrete dialog type back. The clock is restarted last,
// after the dialog has been set up and started.
template <class Dialog>
std::unique_ptr<Dialog> Finish(std::unique_ptr<Dialog> dialog, std::shared_ptr<TColor> captionColour) {
  dialog->DrawHighlight = 0;
  dialog->Shadow = TShadow::Create(3, 3, 0.4f);
  dialog->SetupCaption(FontCalibri20, std::move(captionColour), TShadow::Create(1, 1, 0.6f), nullptr);
  dialog->Start();
  RestartLogicClock();
  return dialog;
}

std::unique_ptr<TDialogOK> MakeOK(const std::string& caption, const std::string& background,
                                  std::shared_ptr<TColor> colour) {
  return Finish(TDialogOK::Create(caption, Background(background), 0, 0, 0), std::move(colour));
}

std::unique_ptr<TDialogTextInput> MakePrompt(int withCancel, const std::string& caption, int maxLength,
                                             const std::string& background, int allowNull, int boxBorderH,
                                             const std::string& banned) {
  return qmMakeNamePrompt(withCancel, caption, maxLength, Background(background), allowNull, boxBorderH, banned);
}

}  // namespace

std::unique_ptr<TDialogTextInput> qmMakeNamePrompt(int withCancel, const std::string& caption, int maxLength,
                                                   std::shared_ptr<TImage> background, int allowNull, int boxBorderH,
                                                   const std::string& banned) {
  RestartLogicClock();
  auto dialog = TDialogTextInput::Create(caption, "", maxLength, std::move(background), 0, 0, 0, 0);
  // Before SetupText, which hands it to the entry field.
  dialog->AllowNull = allowNull;
  dialog->DrawHighlight = 0;
  dialog->Gap = 11;
  dialog->MenuCreate(withCancel, 50);
  dialog->Shadow = TShadow::Create(3, 3, 0.4f);
  dialog->SetupCaption(FontCalibri20, White(), TShadow::Create(1, 1, 0.6f), nullptr);
  // After MenuCreate: the field learns whether Esc may cancel, and the OK
  // button stops taking the space bar so that a blank can be typed.
  dialog->SetupText(FontCalibri20, White(), TShadow::Create(1, 1, 0.6f), 0, nullptr);
  // The entry field's own settings follow SetupText, the call that passes the dialog's settings on
  // to the field.
  dialog->BoxBorderH = boxBorderH;
  dialog->TextInput->DotCol = White();
  dialog->TextInput->BannedChars = banned;
  dialog->TextInput->AllowExtendedChars = 1;
  RestartLogicClock();
  return dialog;
}

std::unique_ptr<TDialogOK> qmMakeDialogOK(const std::string& caption) { return MakeOK(caption, "input", White()); }

std::unique_ptr<TDialogOK> qmMakeLongDialogOK(const std::string& caption) {
  return MakeOK(caption, "inputlong", White());
}

// Differs from qmMakeLongDialogOK only in its red caption.
std::unique_ptr<TDialogOK> qmErrorDialog(const std::string& caption) {
  return MakeOK(caption, "inputlong", TColor::Create(255, 0, 0, 1.0f));
}

std::unique_ptr<TDialogYesNo> qmMakeDialogYesNo(const std::string& caption) {
  // Keys pressed earlier are dropped before the question appears, so that none of them answers it.
  FlushKeys();
  return Finish(TDialogYesNo::Create(caption, Background("inputlong"), 0, 0, 0, 1, 50), White());
}

std::unique_ptr<TDialogTextInput> qmEnterSaveGameNamePrompt(int withCancel, const std::string& caption) {
  // Up to 14 characters; an empty name is not accepted, and the banned characters cannot be part
  // of it.
  return MakePrompt(withCancel, caption, 14, "input", 0, 40, SaveGameBannedChars);
}

std::unique_ptr<TDialogTextInput> qmEnterHighscoreNamePrompt(int withCancel, int place, const std::string& caption) {
  // The place is joined straight to the caption, which must bring its own blank: "You are number "
  // with place 3 reads "You are number 3!". Unlike a save name, this one may be empty and has no
  // banned characters.
  return MakePrompt(withCancel, caption + std::to_string(place) + "!", 13, "inputlong", 1, 80, "");
}

// Blocks until a key, a mouse click, a pending quit or a closed display ends the wait. The box is
// centred: on a screen 800 wide, w = 300 puts x at 250. Its height is not fitted to the text, so
// the caller must choose h large enough for the wrapped lines and the prompt.
int ccDialogOK(const std::string& text, int w, int h) {
  const int x = (ScreenWidth - w) / 2;
  const int y = (ScreenHeight - h) / 2;
  const int margin = 10;
  ccRestoreSolidMode();
  // Must come before the wrap, which measures in the current image font when it gets no bitmap
  // font. The lines are then drawn in the font they were measured in.
  plat::SetImageFont(nullptr);
  // The margin is taken off both sides: w = 300 leaves 280 pixels for text.
  const auto lines = ccWordWrapArray(ccSplitStringIntoLines(text), w - 2 * margin, nullptr, 1.0f);
  // Input left from before the box would otherwise end the loop before its first frame.
  ccFlushAll();
  // The key test first; both are asked before each frame is drawn.
  while (ccAnyKeyPressed() == 0 && ccMouseHit() == 0 && !plat::QuitPending()) {
    if (!plat::GraphicsOpen()) break;  // nothing to show the box on, nothing to wait for
    // The black rectangle, 4 pixels right and down, goes first so that the box covers all but its
    // edge, leaving a shadow.
    plat::SetColor(0, 0, 0);
    plat::DrawRect(static_cast<float>(x + 4), static_cast<float>(y + 4), static_cast<float>(w),
                   static_cast<float>(h));
    plat::SetColor(150, 150, 150);
    plat::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    plat::SetColor(220, 220, 200);
    ccDrawRectOutline(x, y, w, h);
    plat::SetColor(0, 220, 220);
    // These depths are shared by all shadowed text and stay at 1 after the box closes.
    ccShadowTextDepthX = 1.0f;
    ccShadowTextDepthY = 1.0f;
    ccShadowTextWrapped(static_cast<float>(ScreenWidth / 2), static_cast<float>(y + margin), lines, 1, 0);
    plat::SetColor(0, 220, 0);
    // Placed up from the bottom edge: with h = 200 and a font height of 16, the prompt starts 174
    // pixels below the box's top.
    ccShadowText(static_cast<float>(ScreenWidth / 2), static_cast<float>(y + h - plat::TextHeight() - margin),
                 "<press any key>", 1);
    ccFlip();
  }
  plat::SetColor(255, 255, 255);
  // Drops the key or click that closed the box, so that the next screen does not react to it.
  ccFlushAll();
  return 0;
}
