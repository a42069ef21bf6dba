#pragma once
// Sprites over small images made in memory, drawn into the recorder.
#include <memory>

#include "graphics/gameimage.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"
#include "tickfixture.h"

// A solid opaque image of w x h pixels and the given frame count.
inline std::shared_ptr<TGameImage> SolidImage(int w, int h, int frames = 1, int midhandle = 1) {
  std::shared_ptr<TImage> img = plat::CreateImage(w, h, frames);
  for (int f = 0; f < frames; ++f) {
    TPixmap& px = img->Lock(f);
    px.ClearPixels(plat::ARGB(255, 200, 50, 50));
    img->Unlock(f);
  }
  return TGameImage::CreateFromImage(img, "SOLID", midhandle);
}

class RecordingTest : public TickTest {
 protected:
  void SetUp() override {
    TickTest::SetUp();
    plat::ResetDrawState();
    plat::SetDrawRecorder(&rec);
  }
  void TearDown() override {
    plat::SetDrawRecorder(nullptr);
    plat::ResetDrawState();
    TickTest::TearDown();
  }
  plat::TDrawRecorder rec;
};
