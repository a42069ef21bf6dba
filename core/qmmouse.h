#pragma once
// The click tracker read by all card handling: how many logic ticks each
// button has been held, right clicks (Control + left counts as right), double
// clicks of the left button (500 ms of real time, within a 30-pixel square)
// and drags that start only after the mouse has moved a few pixels from the
// point where the left button went down (DragStartX, DragStartY).
class QMMouse {
 public:
  int MBL = 0;
  int MBR = 0;
  int MBLDC = 0;
  int x = 0;
  int y = 0;
  float DoubleClickTime = 500.0f;
  float DoubleClickCounter = 0.0f;
  int DoubleClickX = -1;
  int DoubleClickY = -1;
  int DoubleClickSquare = 30;
  int _milliCounter = 0;
  int DraggingPixels = 4;
  int DragStartX = -1;
  int DragStartY = -1;
  int IsDragging = 0;

  int LeftClick() const { return MBL; }
  int RightClick() const { return MBR; }
  int DoubleClick() const { return MBLDC; }
  int Drag();
  // Advances the state by one logic tick from Game.Mouse and the Control keys.
  int UpdateMouseClicks();
};

extern QMMouse qmouse;
