#pragma once
// Window and system queries answered by the platform layer, and the calls
// that have nothing to do on this system (they keep their fixed answers).
#include <memory>
#include <string>

#include "common/osrecords.h"
#include "common/points.h"

class TSprite;
class TChannel;

// The game's window as an integer handle (1 while it is open), 0 for none.
int ccGetActiveWindowOSX();
// The pointer position over the window, in logical pixels.
std::unique_ptr<TPoint> ccGetCursorPosOSX();
// The desktop size in pixels; returns 1.
int ccGetDesktopSize(int& width, int& height);
// The window's top-left corner on the desktop, measured from the top.
std::unique_ptr<TPoint> ccGetWindowOriginOSX(int window);

std::unique_ptr<TPoint> ccGetCursorPos();
std::unique_ptr<TMemoryStatus> ccGetMemoryStatus();
std::unique_ptr<TWindowInfo> ccGetWindowInfo();
std::unique_ptr<TWindowInfo> ccGetWindowInfoHandle();
int ccWindowActive();
std::unique_ptr<TPoint> ccWindowPosition();
std::unique_ptr<TPoint> ccWindowPositionHandle();
int ccGetVideoMemory();
std::string ccGetDirectXVersion();
std::string ccGetVersionString();
int ccDirectXVersionIsValid();
int ccCentreWindow();
int ccCentreWindowHandle(int window);
int ccEnableMaximize(int window);
int ccEnableMinimize(int window);
int ccMinimiseWindow(int window);
int ccCreateMutex(const std::string& name);
int ccSetIcon(const std::string& appFile, int window);
int ccSetWallpaper();
int ccStopChannel(TChannel* channel);
// 1 when the click tracker's position lies on the sprite's rectangle.
int qmCheckMouseOverButton(const TSprite* sprite);
