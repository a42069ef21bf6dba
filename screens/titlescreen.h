#pragma once
// The title screen, the hub: the logo, a column of buttons leading to the
// mode choice, help, options, the high scores and the end of the program, a
// button that opens the player chooser, the welcome line with the current
// player's name and the version text. At the first arrival (right after the
// loading screen) it starts the music and settles the current player: the
// name prompt when there is no player yet, the remembered player, or the
// chooser when no player is remembered.
#include <functional>
#include <memory>
#include <string>

#include "screens/menuscreen.h"
#include "common/result.h"

class QMPlayerManager;
class TDialogOK;
class TDialogTextInput;

// The game's version, shown after the text of "Version".
extern const char* const GAME_VERSION_TEXT;

class TTitleScreen : public TMenuScreen {
 public:
  TTitleScreen();
  ~TTitleScreen() override;

  float x = 0, y = 0;  // offset of the background from the screen centre
  std::unique_ptr<TDialogTextInput> EnterName;     // the first-player prompt while it is open
  std::unique_ptr<QMPlayerManager> PlayerManager;  // the player chooser while it is open
  std::unique_ptr<TDialogOK> Message;              // why a player could not be made, while it is open
  // Makes the player the first-player prompt names (CreateProfile; tests
  // replace it).
  std::function<TResult<int>(const std::string& name)> CreateProfileFunc;

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;

  // Settles the current player at the first arrival.
  int PromptForName();
  int SetupPrompt();
  int DrawWelcome();
  int ShowPlayerManager();

 private:
  // The prompt, the chooser or a message is up and takes the input.
  bool DialogActive() const;
  // A player that could not be made is nobody's: the message says why, and
  // once it is closed the prompt (askWithPrompt) or the chooser asks again.
  void PlayerNotMade(const std::string& error, bool askWithPrompt);
  bool askWithPrompt_ = false;
};
