#include "core/qmmouse.h"

#include <cstdlib>

#include "core/game.h"
#include "core/keys.h"
#include "platform/io/clock.h"
#include "platform/window/keycodes.h"

QMMouse qmouse;

int QMMouse::Drag() {
  if (IsDragging) return 1;
  if (LeftClick() > 0 && DragStartX == -1) {
    DragStartX = x;
    DragStartY = y;
    return 0;
  }
  if (LeftClick() > 1 && std::abs(DragStartX - x) + std::abs(DragStartY - y) > DraggingPixels) {
    IsDragging = 1;
    return 1;
  }
  return 0;
}

int QMMouse::UpdateMouseClicks() {
  int b1 = 0, b2 = 0;
  if (Game) {
    x = Game->Mouse.x;
    y = Game->Mouse.y;
    b1 = Game->Mouse.b1;
    b2 = Game->Mouse.b2;
  }

  int elapsed = plat::MilliSecs() - _milliCounter;
  if (elapsed > 1000) elapsed = 0;
  _milliCounter = plat::MilliSecs();

  const bool control = KeyDown(plat::kKeyLeftControl) || KeyDown(plat::kKeyRightControl);
  if (b2 == 1 || (b1 == 1 && control))
    MBR += 1;
  else
    MBR = 0;

  if (b1 && !control) {
    MBL += 1;
    // A drag is measured from where the button went down, and the card it
    // lifts is the one pressed there.
    if (MBL == 1) {
      DragStartX = x;
      DragStartY = y;
    }
  } else {
    MBL = 0;
    DragStartX = -1;
    DragStartY = -1;
    IsDragging = 0;
  }

  // The time since the last tick passed before this tick's press: it runs
  // down the window of the press before, and a press seen now opens a whole
  // window of its own. On a busy machine ticks come late, and a late tick
  // must neither eat into the window of the press it sees nor be left out of
  // the time between two presses.
  if (DoubleClickCounter > 0) DoubleClickCounter -= static_cast<float>(elapsed);
  if (MBL == 1) {
    if (DoubleClickCounter > 0 && DoubleClickX - DoubleClickSquare < x && x < DoubleClickX + DoubleClickSquare &&
        DoubleClickY - DoubleClickSquare < y && y < DoubleClickY + DoubleClickSquare) {
      MBLDC = 1;
      DoubleClickCounter = 0;
    }
    DoubleClickX = x;
    DoubleClickY = y;
    DoubleClickCounter = DoubleClickTime;
  } else {
    MBLDC = 0;
  }
  return 0;
}
