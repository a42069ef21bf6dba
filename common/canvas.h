#pragma once
// The logical screen the whole game draws on: 800 x 600 pixels, whatever the
// size of the window or the desktop it is shown on.
inline constexpr int kCanvasWidth = 800;
inline constexpr int kCanvasHeight = 600;
