// Program entry: the modules and globals first, then the whole game inside
// one protected block (start-up, then the frame loop with the music playlist
// after every frame). Every road out ends in Shutdown, which ends the process.
#include <cstdlib>

#include "app/gameinits.h"
#include "core/playlist.h"
#include "core/shutdown.h"
#include "modes/klondike/klondike.h"
#include "modes/matching/gamemodematching.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "platform/io/heap_reserve.h"
#include "platform/window/app.h"

namespace {

// Start-up decodes, draws and uploads much that it frees again (every picture
// checked at load, the loading screen, zeroed texture memory), and the
// allocator keeps the pages it freed, with the heap made present ahead for
// start-up. Once the first frame after start-up is drawn, they go back to the
// system in one pass of about half a millisecond.
void ReleaseStartupMemory() {
  static bool released = false;
  if (released) return;
  released = true;
  plat::ReleaseHeapReserve();
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything of the game starts: the game shows its alerts from a
  // second process of this program, which only shows one and ends here.
  plat::RunAlertProcess(argc, argv);
  CreateProgramGlobals();
  // The game modes the card table can start, and the editor's deal test.
  RegisterKlondikeMode();
  RegisterMatchingMode();
  RegisterTripeaksMode();
  // At the process's end the screens, game object, fonts and banks go in a
  // known order, before the static objects they refer to.
  std::atexit(ReleaseProgramGlobals);
  RunProgram([] { GameInits(); },
             [](int force) {
               CheckPlayNextSong(force);
               ReleaseStartupMemory();
             });
}
