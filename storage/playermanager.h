#pragma once
// The player chooser: a dialog listing the players of the profile folder with
// the current one highlighted, and the buttons OK, Create, Delete and Cancel.
// OK (Enter, a double click) makes the highlighted player current; Create asks
// for a name through the owner's name prompt; Delete (the button or the
// Delete key) removes the highlighted player after a yes/no question, never
// the last one; Cancel (Esc) leaves, making sure the current player still
// exists. Its sub-dialogs come from the owner's makers, so their look and
// texts are the owner's. Manage gives 0 while open, 1 on a choice, -1 when
// cancelled.
//
// TPlayerManager is the framework's chooser, working on the profile in
// CurrentProfile; the game uses QMPlayerManager (qmplayermanager.h).
#include <functional>
#include <memory>
#include <string>

#include "common/result.h"
#include "ui/dialog.h"
#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/dialogyesno.h"

class TGameImage;
class TListBox;
class TProfile;

class TPlayerManager : public TDialog {
 public:
  int Limit = 10;  // most players; 0 or less: no limit. Also the rows shown at once
  int ButtonGap = 10;
  int BoxBorderH = 20;
  int BoxBorderV = 20;
  int BoxXTweak = 0;
  int BoxY = 0;  // non-zero: the list box's top; 0: centred between caption and buttons
  int DimWhenActive = 0;
  int DimWhenShowingDialogs = 0;
  int DimWhenShowingEnterNamePrompt = 0;
  int UpperFirstChar = 1;
  std::string ExtraBannedChars;  // banned in new names besides the file-name-unsafe ones
  std::shared_ptr<TGameImage> FrontFrame;  // drawn over the list box
  int FrontFrameX = 0, FrontFrameY = 0;
  std::shared_ptr<TGameImage> Header;  // drawn over the chooser (hides the dialog's sprite header)
  int HeaderX = 0, HeaderY = 0;
  std::shared_ptr<TListBox> ListBox;
  int LineHeightAddition = 0;
  std::function<std::unique_ptr<TDialogOK>(const std::string& message)> ErrorDialogFunc;
  std::unique_ptr<TDialogOK> DialogOK;
  std::function<std::unique_ptr<TDialogYesNo>(const std::string& question)> DialogYesNoFunc;
  std::unique_ptr<TDialogYesNo> DialogYesNo;
  std::function<std::unique_ptr<TDialogTextInput>(int withCancel)> EnterNamePromptFunc;
  std::unique_ptr<TDialogTextInput> EnterName;
  // Creates a player from an accepted name; a failure's message is shown.
  std::function<TResult<int>(const std::string& name)> CreateProfileFunc;
  int DrawDisabled = 0;
  int AutoAcceptAfterCreate = 1;
  std::function<int(const std::string& name)> DeleteProfileUserFunction;  // before the file goes
  std::string MessageCannotCreate = "You cannot create any more players!";
  std::string MessageCannotDelete = "The list must contain at least one player!";
  std::string MessageConfirmDelete = "Are you sure you want to delete this player?";
  // The framework's current profile (the game leaves it unset).
  TProfile* CurrentProfile = nullptr;

  TPlayerManager();
  ~TPlayerManager() override;

  static std::unique_ptr<TPlayerManager> Create(const std::string& caption, std::shared_ptr<TImage> background,
                                                int width, int x, int y, int limit, const std::string& buttonImage);

  int Start() override;
  int CalcSize() override;
  int MenuPosition() override;
  int Manage() override;
  int Draw() override;
  int Kill() override;

  // 1 when the name prompt was opened, 0 when the list is full.
  virtual int CreateProfile();
  virtual int BoxSize();
  virtual int MenuCreate(int gap, const std::string& buttonImage);
  virtual int FillList();
  virtual int HighlightCurrentPlayer();
  virtual int DeleteProfile();
  virtual int DeleteProfileCheck();
  virtual int OKClick();
  virtual int CancelClick();
  virtual int ClickSound();

  int Names() const;
  // Create's steps on an object already made (a subtype's), without the
  // framework's highlight of CurrentProfile.
  void Build(const std::string& caption, std::shared_ptr<TImage> background, int width, int x, int y, int limit,
             const std::string& buttonImage);

 protected:
  // The highlighted name, "" when none.
  std::string Highlighted() const;
  void HighlightName(const std::string& name);
  // The chooser's buttons after a sub-dialog closed: run once without sounds,
  // no click left over.
  void RefreshButtons();
  // A message through ErrorDialogFunc, or the blocking box without one.
  void ShowMessage(const std::string& message);
  // Step 1 of Manage: 1 while the message dialog stays open.
  int ManageMessage();
  // Makes the name the current player of profile: the settings name, the
  // profile's name and its file (not for the empty name, which is no player).
  TResult<int> MakeCurrent(TProfile* profile, const std::string& name);
  // Accepting and cancelling on the given profile.
  int AcceptOn(TProfile* profile);
  int CancelOn(TProfile* profile);
  // The name prompt's accepted name, first letter upper-cased when asked.
  std::string AcceptedName() const;
};

// The file-name-unsafe characters refused in new names.
extern const char* const FileNameUnsafeChars;
