#pragma once
// The game's dialogs in one look: the makers take a finished caption and
// return a dialog drawn on the "input" or "inputlong" picture with the
// 20-pixel font, white (or red) captions and fixed drop shadows. The caller
// runs the dialog's Manage every tick and its Draw every frame; no maker
// waits for the player. ccDialogOK is the older blocking message box.
#include <memory>
#include <string>

#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/dialogyesno.h"

// Started OK dialogs: on "input", on "inputlong", and on "inputlong" in red.
std::unique_ptr<TDialogOK> qmMakeDialogOK(const std::string& caption);
std::unique_ptr<TDialogOK> qmMakeLongDialogOK(const std::string& caption);
std::unique_ptr<TDialogOK> qmErrorDialog(const std::string& caption);
// A started Yes/No question; a key pressed in the same tick is dropped first.
std::unique_ptr<TDialogYesNo> qmMakeDialogYesNo(const std::string& caption);
// Name prompts, not yet started (the caller may put a text in first).
std::unique_ptr<TDialogTextInput> qmEnterSaveGameNamePrompt(int withCancel, const std::string& caption);
// A name prompt of the same look on the given picture, not yet started:
// maxLength characters, extended ones allowed, the banned ones refused.
std::unique_ptr<TDialogTextInput> qmMakeNamePrompt(int withCancel, const std::string& caption, int maxLength,
                                                   std::shared_ptr<TImage> background, int allowNull, int boxBorderH,
                                                   const std::string& banned);
// The caption is caption + place + "!" with nothing between.
std::unique_ptr<TDialogTextInput> qmEnterHighscoreNamePrompt(int withCancel, int place, const std::string& caption);

// The characters a save name may not hold.
extern const char* const SaveGameBannedChars;

// A grey box with the text and "<press any key>" in the default font, drawn
// over whatever the screen holds until a key or a mouse button is pressed.
// Callers switch on polled input first. Returns 0.
int ccDialogOK(const std::string& text, int w, int h);
