#pragma once
// The framework's loading screen: a background, a progress bar stepped as
// resources load, a text picture shown while loading and an optional
// click-here button. When loading is over it leaves for its destination,
// at once or when the player clicks.
//
// It plays the part of a screen of the program core, which this folder must
// not include: the screen base's share (background, name, destination, Start,
// Draw, Kill) is kept here, and what it needs of the game object goes through
// the widgets' host (ui/uihost.h).
#include <functional>
#include <memory>
#include <string>

class TButton;
class TImage;
class TLoadingBar;
class TScreen;  // the core's screen type, only handed back to the core

class TLoadingScreen {
 public:
  // The screen base's share.
  std::shared_ptr<TImage> Image;  // the background
  std::string name;
  TScreen* Destination = nullptr;

  std::shared_ptr<TLoadingBar> LoadingBar;
  std::shared_ptr<TButton> ClickHereButton;  // shown once loading is over
  int Finished = 0;
  std::shared_ptr<TImage> LoadingTextImage;  // handle at its centre
  int LoadingX = 0, LoadingY = 0;
  int DrawLoadingTextImage2 = 0;
  std::shared_ptr<TImage> LoadingTextImage2;
  std::function<int()> CustomDrawFunction;
  std::function<int()> CustomKillFunction;
  int EscapeCloses = 1;  // 0: Esc counts as a click on the button
  int FadeMusic = 0;

  TLoadingScreen();
  virtual ~TLoadingScreen();
  TLoadingScreen(const TLoadingScreen&) = delete;
  TLoadingScreen& operator=(const TLoadingScreen&) = delete;

  virtual int Start();
  virtual int Kill();
  virtual int Logic();
  virtual int Draw();
  // Background, bar and text pictures from the image folder. The bar's
  // optional empty and final pictures are the bar name + "empty" or "final"
  // before its extension; an empty bar name leaves the bar as it is.
  int SpecialLoad(const std::string& background, const std::string& bar, const std::string& text);
  int SetSteps(int n);
  int SetClickHereButton(const std::string& name, const std::string& mouseOverName, const std::string& mouseOverSound,
                         const std::string& clickSound, int y);
  // present 0: the text picture only; otherwise a whole cleared frame is
  // presented, with the text only while music is on (present 1).
  int DrawLoading(int present);
  // One bar step; the last one drops every pending key and mouse press so
  // that presses made while loading do not leave the screen.
  int Progress();
};
