#pragma once
// The choosers' tests: a started game object over a private profile folder
// (the player-file fixture) with the chooser pictures in the image bank, the
// keyboard and the mouse scripted tick by tick through the game's own tables.
#include <memory>
#include <string>

#include "storage/playermanager.h"
#include "storage/qmlistbox.h"
#include "storage/qmplayermanager.h"
#include "storage/savegamemanager.h"
#include "tests/storage/storage_fixture.h"

class TMenu;

// Choosers that count the click sound they play for a double click or Esc
// (the buttons play their own clicks).
class CountingSaveManager : public TSaveGameManager {
 public:
  int Clicks = 0;
  int ClickSound() override {
    ++Clicks;
    return TSaveGameManager::ClickSound();
  }
};

class CountingPlayerManager : public TPlayerManager {
 public:
  int Clicks = 0;
  int ClickSound() override {
    ++Clicks;
    return TPlayerManager::ClickSound();
  }
};

class CountingGameManager : public QMPlayerManager {
 public:
  int Clicks = 0;
  int ClickSound() override {
    ++Clicks;
    return QMPlayerManager::ClickSound();
  }
};

class ChooserTest : public StorageFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the profile folder.
  void Touch(const std::string& name, const std::string& bytes = "x");
  // Players name + ".dat", in this order of creation.
  void MakePlayers(std::initializer_list<const char*> names);

  // A key press as the event drain gives it (and the typed character for
  // Enter, Esc, Space and Backspace).
  void Press(int key);
  // One typed character (a code point).
  void TypeChar(int c);
  // The start of the next logic tick: this tick's presses are gone.
  void NextTick();
  // A press and release of a mouse button at (x, y) in this tick.
  void ClickAt(int x, int y, int button = 1);
  void ClickButton(TMenu& menu, const std::string& name);
  void ClickRow(const QMListBox& list, int row, int button = 1);

  // Manage once and end the tick.
  template <class Dialog>
  int Tick(Dialog& d) {
    const int r = d.Manage();
    NextTick();
    return r;
  }
  // Types the text one character a tick into whatever text prompt the
  // dialog runs; the first non-zero answer, else 0.
  template <class Dialog>
  int TypeText(Dialog& d, const std::string& text) {
    int answer = 0;
    for (unsigned char c : text) {
      TypeChar(c);
      const int r = Tick(d);
      if (answer == 0) answer = r;
    }
    return answer;
  }

  // The saved-game chooser as the owners set it up, on the profile folder.
  std::unique_ptr<CountingSaveManager> MakeSaveChooser(const std::string& extension = "ksave");
  // The framework chooser over the profile folder with the game's makers.
  std::unique_ptr<CountingPlayerManager> MakeFrameworkChooser(int limit);
  // The game's chooser as the title screen sets it up.
  std::unique_ptr<CountingGameManager> MakeGameChooser();
};
