#pragma once
// What another reader of the window's X connection can do to the events on
// it, for the tests of the window's input, and requests made on it that the
// server refuses, for the tests of its error handling.
struct SDL_Window;

namespace plat::x11_reader {

// Takes the window's first button release off the connection before SDL
// reads it (as if it had gone to another window); true when there was one.
bool TakeReleaseBeforeSdl(SDL_Window* window);

// The window's X window; 0 where it is no X window.
unsigned long XWindowOf(SDL_Window* window);
// A window made on the window's connection and destroyed: requests on it
// are refused (BadWindow).
unsigned long GoneWindow(SDL_Window* window);
// Asks the server for an X window's attributes and waits for the answer;
// true when it gave them.
bool AskAttributes(SDL_Window* window, unsigned long xWindow);
// Asks for an X window to be mapped and sends the request on its way, with
// no wait for the server.
void SendMap(SDL_Window* window, unsigned long xWindow);
// Sends nothing more, then reads the connection for as long as it lasts: on
// a lost connection, Xlib's handler for that ends the wait.
void ReadUntilLost(SDL_Window* window);

}  // namespace plat::x11_reader
