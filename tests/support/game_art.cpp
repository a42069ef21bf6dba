/*
 * Opens a window on the test display, swaps the global pakManager for one over the given
 * resources, then loads the fonts; closing undoes these steps in reverse. The open flag lets a
 * close without a successful open do nothing.
 */
#include "tests/support/game_art.h"

#include <SDL.h>

#include <memory>

#include "common/pakfile.h"
#include "platform/window/display.h"
#include "tests/support/test_display.h"
#include "ui/gamefonts.h"

namespace testsupport {
namespace {

bool open = false;
int fonts = 0;
std::unique_ptr<TPakFileManager> savedPaks;

}  // namespace

bool OpenGameArt(const std::string& title, const std::string& resources) {
  if (EnsureDisplay().empty()) return false;
  open = plat::OpenGraphics(800, 600, 0, 60, title);
  if (!open) return false;
  savedPaks = std::move(pakManager);
  pakManager = TPakFileManager::Create(resources, ".pak");
  fonts = qmLoadGameFonts();
  return true;
}

void CloseGameArt() {
  if (!open) return;
  qmFreeGameFonts();
  pakManager = std::move(savedPaks);
  plat::CloseGraphics();
  open = false;
}

bool GameArtOpen() { return open; }

std::string GameArtFault() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return std::string("video driver ") + (driver ? driver : "none");
  // A wrong font count does not make OpenGameArt fail; it is reported here.
  if (fonts != 7) return std::to_string(fonts) + " game fonts loaded";
  return "";
}

}  // namespace testsupport
