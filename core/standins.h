#pragma once
// STAND-INS. The types below belong to the widgets layer, which does not have
// them yet: the framework's loading bar and a screen's button menu. Each keeps
// only the operations the program core calls, with the same names, so that
// the real ones can replace them without touching the core's logic. Remove
// each one when its real type lands.
#include <memory>
#include <string>

// STAND-IN for the framework's loading screen that `MoveBar` steps.
struct TLoadingScreen {
  int Steps = 0;
  int Progress() {
    ++Steps;
    return 0;
  }
  int Draw() { return 0; }
};

// STAND-IN for the widgets' button menu of a screen.
struct TMenu {
  int Manage(float, float) { return 1; }
  int ManageNoSound(float, float) { return 0; }
  int Draw(float, float) { return 0; }
  int Kill() { return 0; }
};
