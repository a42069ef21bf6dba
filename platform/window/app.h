#pragma once
// The application shell: start and stop, the system alert, web links, ending.
#include <string>
#include <vector>

namespace plat {

// Starts SDL's event and video subsystems; safe to call twice. False when
// SDL could not start. From then on SIGTERM and SIGINT (SDL's handlers) and
// SIGHUP (a closed terminal; a session's end sends it right after SIGTERM)
// are quit requests (259), read with the window system's events, and the
// game ends by its quit path; a SIGHUP ignored as the program started
// (nohup) stays ignored. No window system is still fine (the alert then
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
// (the window's close box, SIGTERM, SIGHUP) closes it and returns with the
// request still queued; one already queued shows no box.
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
// ended, the compositor and its XWayland with the session). Nothing can be
// drawn or read from it then, and a wait on it would never end, so the
// program has to end. The handler set here runs once, from within the call
// that met the loss. On the main thread (onMainThread true) it is to do the
// game's own clean-up and end the process (EndProcess); from then on closing
// an X window and AppShutdown leave the window system alone. On another
// thread the game's state is the main thread's, which may be anywhere: the
// handler is only to note the loss (the log) and return. When it returns, or
// without a handler, the process ends at once with status 1 (its locks go
// with it). Under SDL's Wayland driver, which turns a broken connection into
// a quit request, the loss is met where the event queue takes that request.
void SetDisplayLostHandler(void (*handler)(bool onMainThread));
// True once the window system's connection was lost.
bool DisplayLost();

// Requests the X server refused (protocol errors: a window gone as XWayland
// ends, a bad value), a line each, oldest first, since the last call. Such
// an error ends nothing: the call that met it goes on, on any thread. Past
// the first 20 of a run, one line says the rest are not logged.
std::vector<std::string> TakeWindowSystemErrors();

}  // namespace plat
