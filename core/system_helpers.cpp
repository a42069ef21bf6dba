/*
 * Passes window, pointer and desktop queries to the platform layer, and gives fixed results for
 * calls with no work to do here: numbers, empty strings, null pointers or default-built records.
 * Records come back as fresh objects owned by the caller.
 */
#include "core/system_helpers.h"

#include "core/keys.h"
#include "graphics/sprite.h"
#include "platform/sound/sound.h"
#include "platform/window/display.h"
#include "platform/window/input.h"

// An open window without focus also gives 0; focus is asked for only once graphics are open.
int ccGetActiveWindowOSX() { return plat::GraphicsOpen() && plat::WindowHasFocus() ? 1 : 0; }

std::unique_ptr<TPoint> ccGetCursorPosOSX() {
  auto p = std::make_unique<TPoint>();
  p->Set(plat::PolledMouseX(), plat::PolledMouseY());
  return p;
}

int ccGetDesktopSize(int& width, int& height) {
  plat::DesktopSize(width, height);
  return 1;
}

std::unique_ptr<TPoint> ccGetWindowOriginOSX(int) {
  auto p = std::make_unique<TPoint>();
  int x = 0, y = 0;
  plat::WindowOrigin(x, y);
  p->Set(x, y);
  return p;
}

// Unlike ccGetCursorPosOSX, this asks nothing of the platform and returns a point in its default
// state.
std::unique_ptr<TPoint> ccGetCursorPos() { return std::make_unique<TPoint>(); }
std::unique_ptr<TMemoryStatus> ccGetMemoryStatus() { return std::make_unique<TMemoryStatus>(); }
std::unique_ptr<TWindowInfo> ccGetWindowInfo() { return std::make_unique<TWindowInfo>(); }
std::unique_ptr<TWindowInfo> ccGetWindowInfoHandle() { return std::make_unique<TWindowInfo>(); }
int ccWindowActive() { return 0; }
// This pair returns null where the record getters above return an object, so a caller has to test
// before using it.
std::unique_ptr<TPoint> ccWindowPosition() { return nullptr; }
std::unique_ptr<TPoint> ccWindowPositionHandle() { return nullptr; }
int ccGetVideoMemory() { return 0; }
std::string ccGetDirectXVersion() { return {}; }
std::string ccGetVersionString() { return {}; }

int ccDirectXVersionIsValid() {
  const std::string v = ccGetDirectXVersion();
  // Exact text match against a list of refused versions: "5.0" gives 0, while "4.0", which is not
  // listed, gives 1.
  return v == "1.0" || v == "2.0" || v == "3.0" || v == "5.0" || v == "6.0" ? 0 : 1;
}

int ccCentreWindow() { return 0; }
int ccCentreWindowHandle(int) { return 0; }
int ccEnableMaximize(int) { return 0; }
int ccEnableMinimize(int) { return 0; }
int ccMinimiseWindow(int) { return 0; }
int ccCreateMutex(const std::string&) { return 0; }
int ccSetIcon(const std::string&, int) { return 0; }
int ccSetWallpaper() { return 0; }

int ccStopChannel(TChannel* channel) {
  if (channel) channel->Stop();
  return 0;
}

int qmCheckMouseOverButton(const TSprite* sprite) {
  if (!sprite) return 0;
  const float w = static_cast<float>(sprite->w), h = static_cast<float>(sprite->h);
  // The far edges are summed before truncation: x 10.6 with w 20 tests 10 to 30.
  return qmCheckMouseOverPosition(static_cast<int>(sprite->x), static_cast<int>(sprite->y),
                                  static_cast<int>(sprite->x + w), static_cast<int>(sprite->y + h));
}
