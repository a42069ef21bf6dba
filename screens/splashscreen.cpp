/*
 * Plays one picture as a blocking fade in, hold and fade out, with optional sound and moving
 * background. Init loads the files and switches the input, DoSplash runs the three phases on one
 * TFade object, and CleanUp undoes the input switch on each way out of DoSplash. The free
 * functions at the end each set up a local TSplashScreen, play it, and return 0 even when it was
 * cut short.
 */
#include "screens/splashscreen.h"

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/gfx/image.h"
#include "platform/sound/sound.h"

TSplashScreen::~TSplashScreen() {
  if (Channel) Channel->Stop();
}

int TSplashScreen::Init(const std::string& imagePath, const std::string& soundPath, int sound, int fadeSound) {
  Image = ccLoadBitmap(imagePath, 0);
  ccCreateFrames(*Image);
  if (!soundPath.empty()) Sample = ccLoadSample(soundPath, fadeSound == 1 ? SOUND_LOOP : 0);
  Sound = sound;
  FadeSound = fadeSound;
  ccFlushAll();
  // Saved before polling is switched on, so CleanUp turns it off again only if it was off here.
  OriginalPolledInputState = ccPolledInputState;
  ccEnablePolledInput();
  return 0;
}

int TSplashScreen::InitTimes(int timeIn, int timeFull, int timeOut) {
  TimeIn = static_cast<float>(timeIn);
  TimeFull = static_cast<float>(timeFull);
  TimeOut = static_cast<float>(timeOut);
  return 0;
}

int TSplashScreen::DoSplash() {
  ccClsVSync(0, 0, 0);
  if (Sound == 1 && Sample) {
    Channel = plat::AllocChannel();
    Channel->Cue(Sample);
    if (FadeSound == 1) {
      // Set before the channel is unpaused, so the sound begins at volume 0 and not with a burst;
      // the fade raises it from there.
      Channel->SetRate(SampleRate);
      Channel->SetVolume(0.0f);
    }
    Channel->SetPaused(0);
  }
  if (background) {
    fade->Background = background;
    fade->BackgroundXSpeed = BackgroundXSpeed;
    fade->BackgroundYSpeed = BackgroundYSpeed;
    fade->BackgroundZoomSpeed = BackgroundZoomSpeed;
    fade->BackgroundFadeTime = BackgroundFadeTime;
  }
  fade->Init(TimeIn, Image, FadeSound == 1 ? Channel : nullptr);
  fade->CentreImage();
  if (fade->FadeDo(0) == -1) {
    CleanUp();
    return -1;
  }
  // The logo stands whole on the screen now.
  TestReportAfterFrame({"splash", "shown"});
  TestReportShownFrame();
  if (fade->WaitForTime(TimeFull) == -1) {
    CleanUp();
    return -1;
  }
  fade->Reset();
  // The same object fades out next, so its length has to change from TimeIn to TimeOut first.
  fade->Length = TimeOut;
  if (fade->FadeDo(1) == -1) {
    CleanUp();
    return -1;
  }
  fade->Zero();
  ccRestoreSolidMode();
  CleanUp();
  return 0;
}

int TSplashScreen::CleanUp() {
  if (Sound == 1 && Channel) Channel->Stop();
  ccRestoreSolidMode();
  ccFlushAll();
  if (OriginalPolledInputState == 0) ccDisablePolledInput();
  ccFlushAll();
  return 0;
}

int QuillmereSplash(int sound, int withBackground) {
  TSplashScreen splash;
  splash.Init(Game->DataPrefix + "data/graphics/quillmerelogo.png", Game->DataPrefix + "data/sound/splash.wav",
              sound, 1);
  const std::string backgroundPath = Game->DataPrefix + "data/graphics/splashbg.jpg";
  if (withBackground != 0 && ccFileExists(backgroundPath)) {
    splash.background = ccLoadBitmap(backgroundPath, -1);
    ccCreateFrames(*splash.background);
  }
  splash.BackgroundXSpeed = 20;
  splash.BackgroundYSpeed = 10;
  splash.BackgroundZoomSpeed = 0.02f;
  splash.BackgroundFadeTime = 250;
  splash.SampleRate = 0.9f;
  splash.InitTimes(1250, 1500, 1250);
  splash.DoSplash();
  return 0;
}

int PortalSplash(int timeIn, int timeFull, int timeOut, int number) {
  TSplashScreen splash;
  // Times of 0, 1500 and 0 give 2000, 1500 and 2000 ms, the zeros falling back on the member
  // defaults.
  if (timeIn != 0) splash.TimeIn = static_cast<float>(timeIn);
  if (timeFull != 0) splash.TimeFull = static_cast<float>(timeFull);
  if (timeOut != 0) splash.TimeOut = static_cast<float>(timeOut);
  // Number 0 gives portallogo and 2 gives portallogo2; the png is taken if it exists, else the
  // jpg.
  const std::string base = Game->DataPrefix + "data/portallogo" + (number == 0 ? std::string() : std::to_string(number));
  const std::string path = ccFileExists(base + ".png") ? base + ".png" : base + ".jpg";
  // With no sound path Sample stays null, so DoSplash opens no channel although sound is 1.
  splash.Init(path, "", 1, 0);
  splash.DoSplash();
  return 0;
}

int ShowSplash(const std::string& imagePath, const std::string& soundPath, int sound, int fadeSound) {
  TSplashScreen splash;
  splash.Init(imagePath, soundPath, sound, fadeSound);
  splash.DoSplash();
  return 0;
}
