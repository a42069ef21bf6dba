/*
 * Drives the choosers one logic tick at a time without real input devices. Setup loads the
 * pictures the chooser builders look up, empties the key state and parks the mouse; the input
 * helpers then write keys, characters and clicks into the game's shared tables, where a dialog's
 * next Manage call can read them. The builders return choosers owned by the test, built on the
 * loaded "manager" picture, so they need setup to have run first.
 */
#include "tests/storage/chooser_fixture.h"

#include "common/gamelink.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/dialog_makers.h"
#include "core/keys.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "storage/filelisting.h"
#include "storage/profiles.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"

void ChooserTest::SetUp() {
  // The base goes first because the lines below read Game.
  StorageFixture::SetUp();
  Delta = 1.0f;
  images.SetPath(Game->ImagePath);
  for (const char* name : {"manager", "input", "inputlong"}) images.Load(name, "", -1, 1);
  FlushKeys();
  // Off the screen, so no button or row starts out under the pointer.
  GameMouse().x = GameMouse().y = -100;
  NextTick();
}

void ChooserTest::TearDown() {
  FlushKeys();
  ReleaseGameBanks();
  StorageFixture::TearDown();
}

void ChooserTest::Touch(const std::string& name, const std::string& bytes) { Write(profile_ + name, bytes); }

void ChooserTest::MakePlayers(std::initializer_list<const char*> names) {
  // The explicit length 4 keeps the three zero bytes; without it the string would end after the
  // first byte.
  for (const char* name : names) Touch(std::string(name) + ".dat", std::string("\x01\0\0\0", 4));
}

void ChooserTest::Press(int key) {
  Keys[static_cast<size_t>(key)] = 1;
  if (key == 13 || key == 27 || key == 32 || key == 8) PutChar(key);
}

void ChooserTest::TypeChar(int c) { PutChar(c); }

void ChooserTest::NextTick() { GameMouse().ClearMouseHit(); }

void ChooserTest::ClickAt(int x, int y, int button) {
  // The position is set before the button events so that they happen at (x, y); the pointer stays
  // there afterwards.
  GameMouse().x = x;
  GameMouse().y = y;
  GameMouse().ButtonDown(button);
  GameMouse().ButtonUp(button);
}

void ChooserTest::ClickButton(TMenu& menu, const std::string& name) {
  auto button = menu.FindButton(name);
  // A failed assertion leaves only this helper, so the calling test runs on without a click.
  ASSERT_TRUE(button) << name;
  ClickAt(static_cast<int>(button->x) + button->w / 2, static_cast<int>(button->y) + button->h / 2);
}

void ChooserTest::ClickRow(const QMListBox& list, int row, int button) {
  // Rows count from 0 at the top of the box, and the click lands mid-row: with a LineHeight of 20,
  // row 2 is hit 2 * 20 + 10 = 50 below Box->Y.
  ClickAt(static_cast<int>(list.Box->X) + 5, static_cast<int>(list.Box->Y) + row * list.LineHeight + list.LineHeight / 2,
          button);
}

std::unique_ptr<CountingSaveManager> ChooserTest::MakeSaveChooser(const std::string& extension) {
  auto m = std::make_unique<CountingSaveManager>();
  m->Build(ChooserText("Choose Savegame"), images.Find("manager")->image, 0, 0, 0, extension, Game->ProfilePath,
           ChooserText("Delete File"));
  qmSetupSaveGameManager(*m);
  return m;
}

std::unique_ptr<CountingPlayerManager> ChooserTest::MakeFrameworkChooser(int limit) {
  auto m = std::make_unique<CountingPlayerManager>();
  m->Build("Players", images.Find("manager")->image, 0, 0, 0, limit, "");
  m->HighlightCurrentPlayer();
  // The dialog and profile callbacks are all in place before Start runs.
  m->ErrorDialogFunc = qmErrorDialog;
  m->DialogYesNoFunc = qmMakeDialogYesNo;
  m->EnterNamePromptFunc = EnterNamePrompt;
  m->CreateProfileFunc = CreateProfile;
  m->Start();
  return m;
}

std::unique_ptr<CountingGameManager> ChooserTest::MakeGameChooser() {
  auto m = std::make_unique<CountingGameManager>();
  m->Build(ChooserText("Choose Player"), images.Find("manager")->image, 0, 0, 0, 7, "");
  qmSetupPlayerManager(*m);
  return m;
}
