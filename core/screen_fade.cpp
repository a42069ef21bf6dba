/*
 * Copies the screen into a picture and hands it to a fade, blocking until that is done.
 */
#include "core/screen_fade.h"

#include "common/ccimages.h"
#include "core/game.h"
#include "graphics/fade.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

int ccFadeScreen(int lengthMs, int out, const std::shared_ptr<TChannel>& channel) {
  std::shared_ptr<TImage> picture = plat::CreateImage(ScreenWidth, ScreenHeight, 1, DEFAULT_IMAGE_FLAGS);
  plat::GrabImage(*picture, 0, 0, 0);
  picture->SetHandle(0, 0);
  TFade fade;
  fade.Init(static_cast<float>(lengthMs), picture, channel);
  fade.FadeDo(out);
  if (out)
    fade.Zero();
  else
    fade.Full();
  // Comes after the closing Zero or Full, so both directions end in the same drawing state.
  ccRestoreSolidMode();
  return 0;
}
