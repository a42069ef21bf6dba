#pragma once
// Polled input: a key and mouse state the platform keeps up to date itself
// while it is on, for blocking prompts, fades and waits. Every function here
// pumps the system's event queue first, so a busy wait still sees input.
namespace plat {

void EnablePolledInput();   // starts from a cleared state when it was off
void DisablePolledInput();
bool PolledInputEnabled();

int PolledKeyHit(int key);    // presses since the last call (clears them)
bool PolledKeyDown(int key);
int PolledGetChar();          // next typed character code point, 0 when none
void PolledFlushKeys();

int PolledMouseHit(int button);   // 1 left, 2 right, 3 middle; clears the count
bool PolledMouseDown(int button);
int PolledMouseX();
int PolledMouseY();
void PolledFlushMouse();

}  // namespace plat
