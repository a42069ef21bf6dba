#pragma once
// The maker's splash at start-up: one picture fading in from black with its
// sound, held, and fading out again, in blocking loops of its own before the
// frame loop starts. Any key or mouse button cuts it short; input is polled
// meanwhile and nothing pressed during it is passed on.
#include <memory>
#include <string>

#include "graphics/fade.h"

class TChannel;
class TImage;
class TSound;

class TSplashScreen {
 public:
  std::shared_ptr<TImage> Image;
  std::shared_ptr<TSound> Sample;
  int Sound = 1;
  float SampleRate = 1.0f;
  int FadeSound = 0;  // 1: the sound loops and follows the picture's fade
  std::shared_ptr<TChannel> Channel;
  std::unique_ptr<TFade> fade = std::make_unique<TFade>();
  float TimeIn = 2000.0f, TimeFull = 1000.0f, TimeOut = 2000.0f;  // milliseconds
  int OriginalPolledInputState = 0;
  std::shared_ptr<TImage> background;
  float BackgroundXSpeed = 0, BackgroundYSpeed = 0, BackgroundZoomSpeed = 0;  // per second
  float BackgroundFadeTime = 0;                                               // milliseconds

  ~TSplashScreen();

  // Loads the picture (fatal when missing) and, with a path, the sound, then
  // switches the keys and mouse to polled input.
  int Init(const std::string& imagePath, const std::string& soundPath, int sound, int fadeSound);
  int InitTimes(int timeIn, int timeFull, int timeOut);
  // 0 when played to its end, -1 when cut short. Ends with CleanUp.
  int DoSplash();
  // Stops the sound and gives the input back as it was.
  int CleanUp();
};

// The maker's logo and sound: 1250 ms in, 1500 ms held, 1250 ms out, the
// sound looped at rate 0.9. Returns 0.
int QuillmereSplash(int sound, int withBackground);
// A partner's logo without sound; a time of 0 keeps the default. Returns 0.
int PortalSplash(int timeIn, int timeFull, int timeOut, int number);
int ShowSplash(const std::string& imagePath, const std::string& soundPath, int sound, int fadeSound);
