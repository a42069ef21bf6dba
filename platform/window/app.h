#pragma once
// The application shell: start and stop, the system alert, web links, ending.
#include <string>

namespace plat {

// Starts SDL's event and video subsystems; safe to call twice. False when
// SDL could not start. No window system is still fine (the alert then
// prints), but video then stays off: SDL's drivers that show nothing
// (offscreen, dummy) are taken only when SDL_VIDEODRIVER names them.
bool AppInit();
void AppShutdown();
// Why no window can be shown here (the displays DISPLAY and WAYLAND_DISPLAY
// name have no server, or none is named), starting the shell when needed;
// "" when one can.
std::string WhyNoWindowSystem();

// A modal alert, always on standard error too. With no window system it
// returns at once, so an unattended run never blocks on it. A quit request
// (the window's close box, SIGTERM) closes it and returns with the request
// still queued; one already queued shows no box.
void Alert(const std::string& title, const std::string& text);
// Called first thing in main with the program's arguments. Alerts are shown
// from a second process of the program, which is started with a private
// argument: in that process this shows the alert and ends the process. In
// the game it lets Alert start such processes; a program that does not call
// it shows its alerts in its own process.
void RunAlertProcess(int argc, char** argv);
// Opens a web address in the default browser, never through a shell.
// An empty address opens nothing. Returns true when the request was made.
bool OpenURL(const std::string& url);
// Replaces what OpenURL does (tests record the request instead).
void SetOpenURLHandler(bool (*handler)(const std::string&));

// Ends the process with a status, after the game's own clean-up.
[[noreturn]] void EndProcess(int status);

// The window system can close the game's connection under it (the X server
// ended, the session closed). Nothing can be drawn or read from it then, and
// a wait on it would never end, so the program has to end. The handler set
// here runs once, on the main thread, from within the call that met the
// loss; it is to do the game's own clean-up and end the process
// (EndProcess). From then on closing the window and AppShutdown leave the
// window system alone. Without a handler, when it returns, or when the loss
// is met on another thread, the process ends at once with status 1.
void SetDisplayLostHandler(void (*handler)());
// True once the window system's connection was lost.
bool DisplayLost();

}  // namespace plat
