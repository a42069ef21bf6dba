#pragma once
// The loading screens: a progress bar stepped as resources load, a text
// picture shown while loading and an optional click-here button, drawn over a
// background. When loading is over the screen leaves for its destination, at
// once or when the player clicks.
//
// TLoadingParts is what every loading screen shares. TLoadingScreen is the
// framework's own, which plays the part of a screen of the program core (this
// folder must not include it): the screen base's share (background, name,
// destination, Start, Draw, Kill) is kept here, and what it needs of the game
// object goes through the widgets' host (ui/uihost.h). The game's start-up
// screen (screens/qmloadingscreen.h) is a real screen holding the same parts.
#include <functional>
#include <memory>
#include <string>

class TButton;
class TImage;
class TLoadingBar;
class TScreen;  // the core's screen type, only handed back to the core

class TLoadingParts {
 public:
  std::shared_ptr<TLoadingBar> LoadingBar;
  std::shared_ptr<TButton> ClickHereButton;  // shown once loading is over
  int Finished = 0;
  std::shared_ptr<TImage> LoadingTextImage;  // handle at its centre
  int LoadingX = 0, LoadingY = 0;
  int DrawLoadingTextImage2 = 0;
  std::shared_ptr<TImage> LoadingTextImage2;
  std::function<int()> CustomDrawFunction;
  std::function<int()> CustomKillFunction;

  TLoadingParts();
  virtual ~TLoadingParts();
  TLoadingParts(const TLoadingParts&) = delete;
  TLoadingParts& operator=(const TLoadingParts&) = delete;

  int SetSteps(int n);
  int SetClickHereButton(const std::string& name, const std::string& mouseOverName, const std::string& mouseOverSound,
                         const std::string& clickSound, int y);
  // present 0: the text picture only; otherwise a whole cleared frame is
  // presented, with the text only while music is on (present 1).
  int DrawLoading(int present);
  // One bar step; the last one drops every pending key and mouse press so
  // that presses made while loading do not leave the screen.
  int Progress();

 protected:
  // The bar and text pictures from the image folder, centred text, no step
  // taken, no music. The bar's optional empty and final pictures are the bar
  // name + "empty" or "final" before its extension; an empty name loads
  // nothing (the bar is left as it is).
  int LoadBarAndText(const std::string& bar, const std::string& text);
  // What is drawn over the background: while loading (or without a button)
  // the bar and the text picture, once loaded the button (and the bar's
  // final picture, when it has one); then the custom drawing.
  int DrawParts();
  // Drops the bar, the second text picture and the button, then the custom kill.
  int KillParts();
};

class TLoadingScreen : public TLoadingParts {
 public:
  // The screen base's share.
  std::shared_ptr<TImage> Image;  // the background
  std::string name;
  TScreen* Destination = nullptr;

  int EscapeCloses = 1;  // 0: Esc counts as a click on the button
  int FadeMusic = 0;

  virtual int Start();
  virtual int Kill();
  virtual int Logic();
  virtual int Draw();
  // Background, bar and text pictures from the image folder (LoadBarAndText).
  int SpecialLoad(const std::string& background, const std::string& bar, const std::string& text);
};
