#pragma once
// Every test program runs in an environment of its own, made once before any
// test runs (the shared test main does it), so that the suite gives the same
// answer from a bare shell as from a terminal of a desktop session, and
// nothing a test starts (SDL, a sound server, the game, a helper) reaches the
// session of the user who runs it:
//   - HOME is a fresh private folder, and XDG_DATA_HOME, XDG_CONFIG_HOME,
//     XDG_CACHE_HOME and XDG_STATE_HOME are unset, so they lie below it;
//   - XDG_RUNTIME_DIR is a fresh folder of mode 0700, where no compositor
//     listens (libwayland looks for "wayland-0" there when WAYLAND_DISPLAY is
//     unset) and no sound server or session bus has its socket;
//   - DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, XAUTHORITY, SDL_VIDEODRIVER
//     and SDL_AUDIODRIVER are unset: a test that needs X starts its own server
//     (test_display.h);
//   - DBUS_SESSION_BUS_ADDRESS names a socket in the private runtime folder
//     that nothing listens on: no session bus is reached, none is launched
//     through X, and a PulseAudio a test starts, finding no bus, runs on
//     without one instead of ending because the session's own server holds
//     org.PulseAudio1 there;
//   - every PULSE_* and PIPEWIRE_* variable is unset, and the private HOME's
//     PulseAudio client settings say "autospawn = no", so that no client
//     starts a sound server of its own behind a test.
// The folders are removed when the program ends.
#include <string>

namespace testsupport {

// Seals this process's environment as above; false (with the reason on
// standard error) when the private folders cannot be made.
bool SealEnvironment();

}  // namespace testsupport
