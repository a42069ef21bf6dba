// Program entry. For now it only opens the game's window and keeps it shown
// until the player closes it; the game's start-up takes over here later.
#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/input.h"

int main() {
  if (!plat::AppInit() || !plat::OpenGraphics(800, 600, 0, 60, "Tarnwick")) {
    plat::Alert("Tarnwick", "Cannot create Windowed Mode at 800x600 60Hz");
    plat::AppShutdown();
    return 1;
  }
  plat::DisablePolledInput();
  bool running = true;
  while (running) {
    plat::TEvent ev;
    while (plat::PollEvent(ev))
      if (ev.id == plat::EVENT_APPTERMINATE) running = false;
    plat::ClearWindow(0, 0, 0);
    plat::Flip(true);
    plat::Delay(3);
  }
  plat::AppShutdown();
  return 0;
}
