#pragma once
// A blocking fade of one picture in real milliseconds, optionally over a
// drifting, zooming background: it clears, draws and presents its own frames
// until the fade ends or a key or mouse button is hit. The start-up splashes
// use it; no logic tick runs while it waits.
#include <memory>

class TChannel;
class TImage;

class TFade {
 public:
  std::shared_ptr<TChannel> Channel;  // follows Ratio at the sound volume
  std::shared_ptr<TImage> Image;
  int X = 0, Y = 0;
  float Length = 0.0f;      // milliseconds
  float StartTime = 0.0f;
  float Elapsed = 0.0f;
  float Ratio = 0.0f;       // the picture's alpha
  float LastTime = 0.0f;
  std::shared_ptr<TImage> Background;
  float BackgroundX = 0.0f, BackgroundY = 0.0f;
  float BackgroundZoom = 1.0f;
  float BackgroundXSpeed = 0.0f, BackgroundYSpeed = 0.0f, BackgroundZoomSpeed = 0.0f;  // per second
  float BackgroundFadeTime = 0.0f;
  float BackgroundAlpha = 0.0f;
  int Out = 0;              // 0 fading in, 1 fading out, -1 holding

  int Init(float lengthMs, std::shared_ptr<TImage> image, std::shared_ptr<TChannel> channel);
  int Reset();
  int CentreImage();
  // Runs the fade to its end: 1, or -1 when a key or button cut it short.
  int FadeDo(int out);
  int MoveBackground(float now, float elapsed);
  // Holds the picture at full alpha: 0 when the time ran out, -1 when cut short.
  int WaitForTime(float ms);
  int Draw();
  int Full();
  int Zero();
};
