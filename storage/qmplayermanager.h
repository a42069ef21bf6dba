#pragma once
// The game's player chooser and name prompt. QMPlayerManager is the player
// chooser working on currentProfile: deleting a player also runs the game's
// delete hook, and creating one leaves the chooser open with the new player
// current and highlighted. Owners build both with the functions below.
#include <functional>
#include <memory>
#include <string>

#include "storage/playermanager.h"

class QMPlayerManager : public TPlayerManager {
 public:
  // Called after a player's file has been deleted; the list box still holds
  // the deleted name as its value.
  std::function<int(QMPlayerManager& manager)> CustomDeleteFunction;

  // The button row always uses the standard pictures.
  static std::unique_ptr<QMPlayerManager> Create(const std::string& caption, std::shared_ptr<TImage> background,
                                                 int width, int x, int y, int limit, const std::string& buttonImage);

  // The game's list (players with valid names, regular files only), then
  // currentProfile's name highlighted.
  int FillList() override;
  int OKClick() override;
  int CancelClick() override;
  int Manage() override;
};

// The name prompt: "Enter Name" on the "entername" picture, ten characters
// (extended ones too), the file-name-unsafe ones refused, the first letter
// upper-cased, a blank name refused silently, a taken or invalid name refused
// with "Name Error" in an error dialog on top. With withCancel 0 it has no
// Cancel button and Esc does nothing. Not yet started: the caller calls
// Start, then Manage each tick (1 with the name in TextInput->Text, -1 when
// cancelled) and Draw each frame.
std::unique_ptr<TDialogTextInput> EnterNamePrompt(int withCancel);

// The game's player chooser, set up and started (the logic clock restarted):
// "Choose Player", seven players, the game's messages, makers and delete
// hook. The owner sets currentProfile first, then calls Manage each tick and
// Draw each frame, and kills and drops it on a non-zero result.
std::unique_ptr<QMPlayerManager> qmMakePlayerManager();
// The same set-up given to a chooser already built, then Start.
void qmSetupPlayerManager(QMPlayerManager& manager);
