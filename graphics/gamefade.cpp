/*
 * Init arms a fade, Manage adds Delta to Counter each tick, CalcRatio turns that into Ratio, and
 * both the channel volumes and the black layer follow Ratio. Every ending goes through Finish,
 * whether it comes from time, from input or straight from Init. Finish clears Active before it
 * runs the screen's callback. Done then stays set until GetDone takes it.
 */
#include "graphics/gamefade.h"

#include <algorithm>
#include <cmath>

#include "audio/audiohost.h"
#include "audio/gamechannel.h"
#include "common/canvas.h"
#include "common/testreport.h"
#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/sound/sound.h"

namespace {

// Float to int by truncation, held to the int range (a NaN gives 0).
int TruncToInt(float v) {
  if (!(v == v)) return 0;
  // The limit is the largest float below 2 to the power 31; casting a larger float to int would be
  // undefined.
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

void SetVolume(const std::shared_ptr<TChannel>& channel, float volume) {
  if (channel) channel->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace

int TGameFade::Init(float lengthMs, int out, std::shared_ptr<TChannel> channel, int allowAnim, int startCount,
                    std::shared_ptr<TGameChannel> channel2) {
  if (Active == 1) return 0;
  TGraphicsHost& host = GraphicsHost();
  Length = TruncToInt(CalcAnimLength(static_cast<float>(TruncToInt(lengthMs))));
  Counter = static_cast<float>(startCount);
  Active = 1;
  Out = out;
  // The key or click that started the fade must not cut it short.
  host.FlushAll();
  Done = 0;
  Channel = std::move(channel);
  Channel2 = std::move(channel2);
  AllowAnim = allowAnim;
  FadeInAborted = 0;
  FadeCounterBeforeAbort = 0.0f;
  SetToFullOnAbort = 1;
  AbortKey = -1;
  if (Out) host.SetFadeMusic(1);
  Ratio = Out ? 1.0f : 0.0f;
  // A fade begun part-way has the right Ratio before its first tick: at startCount 15 and Length
  // 60, a fade-out opens at 0.75.
  if (startCount > 0) CalcRatio();
  // Here the fade ends inside Init, so the callback has already run and Done is set when Init
  // returns 1.
  if (host.Fade() == 0 || host.NoFade() == 1) Finish();
  return 1;
}

int TGameFade::Manage() {
  if (Active == 0) return 0;
  TGraphicsHost& host = GraphicsHost();
  const int key = host.KeyPressed();
  const int hits = host.MouseHits(1);
  if (hits != 0 || key != -1) {
    if (!Out) {
      FadeInAborted = 1;
      AbortKey = key;
    }
    Finish();
    return -1;
  }
  Counter += Delta;
  CalcRatio();
  FadeChannels();
  // Written as a negation so that a not-a-number Counter ends the fade instead of running forever.
  if (!(Counter < static_cast<float>(Length))) {
    Finish();
    return 1;
  }
  return 0;
}

int TGameFade::CalcRatio() {
  // A length of 0 (under one tick) counts as a fade already at its end.
  float r = Length > 0 ? Counter / static_cast<float>(Length) : 1.0f;
  if (!(r >= 0.0f)) r = 0.0f;
  if (r > 1.0f) r = 1.0f;
  Ratio = Out ? 1.0f - r : r;
  return 0;
}

int TGameFade::FadeChannels() {
  TAudioHost& audio = AudioHost();
  // The volumes are percentages: Ratio 0.5 at music volume 80 gives 0.4.
  SetVolume(Channel, Ratio * static_cast<float>(audio.MusicVolume()) / 100.0f);
  if (Channel2) SetVolume(Channel2->Channel, Ratio * static_cast<float>(audio.SoundVolume()) / 100.0f);
  SetVolume(audio.SpeechChannel(), Ratio * static_cast<float>(audio.SpeechVolume()) / 100.0f);
  return 0;
}

int TGameFade::Finish() {
  TGraphicsHost& host = GraphicsHost();
  Active = 0;
  Done = 1;
  TestReport({"fade-done", Out ? "out" : "in"});
  if (Out) {
    Ratio = 0.0f;
  } else {
    if (SetToFullOnAbort == 1) Ratio = 1.0f;
    if (FadeInAborted == 1) FadeCounterBeforeAbort = Counter;
  }
  // Repeated with the settled Ratio, so a fade-out leaves the channels silent before they are
  // stopped.
  FadeChannels();
  if (Out) {
    if (Channel2) {
      if (Channel2IsGameChannelArray == 1) {
        AudioHost().StopGameChannel(Channel2);
      } else {
        if (auto audio = Channel2->Channel) audio->Stop();
        Channel2.reset();
      }
    }
    AudioHost().SpeechStop();
    // The last frame of a fade-out is plain black, shown at once.
    if (host.Fade() != 0 && host.NoFade() == 0) {
      plat::SetClsColor(0, 0, 0);
      plat::Cls();
      // A pointer that is not under the layer must be drawn again on top of the black.
      if (!host.FadeMouse()) host.DrawMouse();
      host.Flip(true);
    }
    host.PostFadeOut();
  } else {
    host.PostFadeIn();
  }
  // Cleared after the callback, so a NoFade set there does not survive; the flush drops input
  // collected during the fade.
  host.SetNoFade(0);
  host.FlushAll();
  return 0;
}

int TGameFade::Draw() {
  if (Active == 0) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1.0f - Ratio);
  plat::SetColor(0, 0, 0);
  plat::DrawRect(0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight));
  // Later drawing relies on opaque white, so the black tint must not leak out of here.
  plat::SetAlpha(1.0f);
  plat::SetColor(255, 255, 255);
  return 0;
}

int TGameFade::GetDone() {
  if (Done == 0) return 0;
  Done = 0;
  return 1;
}
