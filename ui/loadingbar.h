#pragma once
// A progress bar for a known number of loading steps: two coloured rectangles
// (mode 0), the bar picture revealed from the left over an empty-bar picture
// (mode 1) or the bar picture alone (mode 2), and a final picture once the
// last step is done.
#include <memory>

class TImage;

class TLoadingBar {
 public:
  int Mode = 0;
  std::shared_ptr<TImage> Image;       // the full bar
  std::shared_ptr<TImage> EmptyImage;  // under the full bar in mode 1; optional
  std::shared_ptr<TImage> FinalImage;  // instead of the bar when finished; optional
  int x = 0, y = 0;
  int w = 0, h = 0;
  float Position = 0.0f;  // filled width in pixels
  float Steps = 0.0f;
  float StepSize = 0.0f;  // pixels per step
  int CurrentStep = 0;
  int Finished = 0;
  int BgR = 50, BgG = 50, BgB = 50;
  int BorderR = 0, BorderG = 0, BorderB = 0;
  int DrawEmptyUnderFinal = 0;

  // Handles go to each picture's top-left corner; the size is the bar's.
  int Init(std::shared_ptr<TImage> image, std::shared_ptr<TImage> emptyImage, std::shared_ptr<TImage> finalImage);
  // Centred across the logical screen at height y.
  int Centre(int y);
  // n of 0 or less gives no step size; any Progress then shows the whole bar.
  int SetSteps(int n);
  int SetBackgroundColour(int r, int g, int b);
  int SetBorderColour(int r, int g, int b);
  // One step. Steps past the last keep the bar full, never wider than itself.
  int Progress();
  // 1 when something was drawn.
  int Draw();
};
