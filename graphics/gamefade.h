#pragma once
// The screen fade: a black layer over the whole screen whose opacity runs up
// (fade-out) or down (fade-in) in logic ticks, with the music, sound and
// speech volumes following it. The frame loop calls Manage once per logic
// tick and Draw once per frame, and switches screens when GetDone reports a
// finished fade-out. A key press or a click cuts a running fade short.
#include <memory>

class TChannel;
class TGameChannel;

class TGameFade {
 public:
  int Length = 0;        // whole logic ticks
  float Counter = 0.0f;  // ticks since the fade began
  int Active = 0;
  int Out = 1;           // 1 to black, 0 from black
  float Ratio = 0.0f;    // how much of the screen shows; the layer's alpha is 1 - Ratio
  int Done = 0;
  std::shared_ptr<TChannel> Channel;       // follows the fade at the music volume
  std::shared_ptr<TGameChannel> Channel2;  // follows the fade at the sound volume
  int Channel2IsGameChannelArray = 1;
  int AllowAnim = 0;     // 1: the screen's Logic keeps running during the fade
  int FadeInAborted = 0;
  float FadeCounterBeforeAbort = 0.0f;
  int SetToFullOnAbort = 1;
  int AbortKey = 0;      // -1: no key (a click, or no abort); 0: Esc through the frame loop

  // Starts a fade of lengthMs milliseconds; 0 (and nothing changes) while one runs.
  int Init(float lengthMs, int out, std::shared_ptr<TChannel> channel, int allowAnim, int startCount,
           std::shared_ptr<TGameChannel> channel2);
  int Finish();
  // One logic tick: 0 while running (or idle), 1 when it ends by time, -1 when cut short.
  int Manage();
  int CalcRatio();
  int FadeChannels();
  int Draw();
  // 1 once after each Finish, else 0.
  int GetDone();
};
