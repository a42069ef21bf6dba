#pragma once
// The application shell: start and stop, the system alert, web links, ending.
#include <string>

namespace plat {

// Starts SDL's event and video subsystems; safe to call twice. False when
// SDL could not start (no display is still fine: the alert then prints).
bool AppInit();
void AppShutdown();

// A modal alert. With no window system it goes to standard error and
// returns at once, so an unattended run never blocks on it.
void Alert(const std::string& title, const std::string& text);
// Opens a web address in the default browser, never through a shell.
// An empty address opens nothing. Returns true when the request was made.
bool OpenURL(const std::string& url);
// Replaces what OpenURL does (tests record the request instead).
void SetOpenURLHandler(bool (*handler)(const std::string&));

// Ends the process with a status, after the game's own clean-up.
[[noreturn]] void EndProcess(int status);

}  // namespace plat
