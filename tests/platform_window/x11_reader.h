#pragma once
// What another reader of the window's X connection can do to the events on
// it, for the tests of the window's input.
struct SDL_Window;

namespace plat::x11_reader {

// Takes the window's first button release off the connection before SDL
// reads it (as if it had gone to another window); true when there was one.
bool TakeReleaseBeforeSdl(SDL_Window* window);

}  // namespace plat::x11_reader
