#pragma once
// The chooser of one file out of a folder: a saved game to resume or a custom
// layout to edit. It lists the regular files of one extension by their names
// without the extension, selects one by a click, chooses it with Load, Enter
// or a double click, deletes the selected file after a yes/no question,
// scrolls eight rows at a time with "Up" and "Down", and leaves with Cancel
// or Esc. It loads nothing: Manage answers 1 with the name in ListBox.Value
// (ChosenPath gives the file), or -1. Owners build it with
// qmMakeSaveGameManager.
#include <functional>
#include <memory>
#include <string>

#include "storage/qmlistbox.h"
#include "ui/dialog.h"
#include "ui/dialogok.h"
#include "ui/dialogyesno.h"

class TSaveGameManager : public TDialog {
 public:
  int ButtonGap = 10;
  int BoxBorderH = 20;
  int BoxBorderV = 20;
  int BoxY = 0;  // non-zero: the list box's fixed top
  int DimWhenActive = 0;
  int DimWhenShowingDialogs = 0;
  int UpperFirstChar = 1;  // not read by the chooser
  std::string Extension = "dat";  // without the dot, compared case-sensitively
  std::string Directory;          // ending in "/"
  std::string DeleteMessage = "Do you want to delete this file?";
  std::unique_ptr<QMListBox> ListBox;
  std::function<std::unique_ptr<TDialogOK>(const std::string&)> ErrorDialogFunc;
  std::unique_ptr<TDialogOK> DialogOK;
  std::function<std::unique_ptr<TDialogYesNo>(const std::string&)> DialogYesNoFunc;
  std::unique_ptr<TDialogYesNo> DialogYesNo;
  std::unique_ptr<TMenu> MenuArrowUp;
  std::unique_ptr<TMenu> MenuArrowDown;
  int NavButtonsXPosition = -1;  // -1: right-aligned with the list box

  TSaveGameManager();
  ~TSaveGameManager() override;

  // Not yet started; the owner sets it up, then calls Start.
  static std::unique_ptr<TSaveGameManager> Create(const std::string& caption, std::shared_ptr<TImage> background,
                                                  int width, int x, int y, const std::string& extension,
                                                  const std::string& directory, const std::string& deleteMessage);
  // What Create does, on an object already made (a subtype's).
  void Build(const std::string& caption, std::shared_ptr<TImage> background, int width, int x, int y,
             const std::string& extension, const std::string& directory, const std::string& deleteMessage);

  int Start() override;
  int CalcSize() override;
  int MenuPosition() override;
  // 0 while open or busy, 1 when a name was chosen, -1 when cancelled.
  int Manage() override;
  int Draw() override;
  int Kill() override;

  virtual int MenuArrowCreate();
  virtual int BoxSize();
  virtual int MenuCreate(int gap);
  virtual int FillList();
  virtual int DeleteSaveGameCheck();
  // 1 when it closed the dialog on a selection, else 0.
  virtual int OKClick();
  virtual int CancelClick();
  // The "Load" button's click sound (a double click and Esc press no button).
  virtual int ClickSound();

  // Directory + the selected name + "." + Extension; "" when nothing is
  // selected or the name is not a safe file name.
  std::string ChosenPath() const;

 private:
  int Names() const { return ListBox ? ListBox->Count() : 0; }
  void DeleteSelected();
};

// Directory + name + "." + extension for a name the player typed or chose;
// "" when the name is no safe file name (empty, a path, a leading dot...).
std::string SaveGameFilePath(const std::string& directory, const std::string& name, const std::string& extension);

// The four uses of the chooser, all on the profile folder.
enum class TSaveGameKind {
  Klondike,  // "Choose Savegame", ".ksave": the pause menu's "loadgame"
  Matching,  // "Choose Savegame", ".msave": the Matching level select
  Tripeaks,  // "Choose Savegame", ".tsave": the Tri Peaks level select
  Layout,    // "Choose Layout", ".layout": the layout editor's "loadcustom"
};

// The chooser of that kind with the game's look (the "manager" picture of the
// image bank, 20-pixel white text, the dimmed screen behind), started, with
// the logic clock restarted. The owner calls Manage each tick and Draw each
// frame; on 1 it loads ChosenPath(), and on any non-zero result it calls
// Kill and drops the chooser.
std::unique_ptr<TSaveGameManager> qmMakeSaveGameManager(TSaveGameKind kind);
// The game's look and makers given to a chooser already built, then Start.
void qmSetupSaveGameManager(TSaveGameManager& manager);
