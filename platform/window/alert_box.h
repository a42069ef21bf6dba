#pragma once
// Internal: the alert's own box, for where the system's message box cannot
// be shown (under SDL's Wayland driver that box needs a helper program the
// system may not have). It needs nothing but a window: its picture is drawn
// here, pixel by pixel, with the built-in font.
#include <cstdint>
#include <string>
#include <vector>

namespace plat::detail {

struct TAlertBoxRect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool Holds(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
};

// The box's picture: its size, its pixels (0xAARRGGBB, rows top first) and
// where its OK button is.
struct TAlertBoxPicture {
  int W = 0, H = 0;
  std::vector<uint32_t> Pixels;
  TAlertBoxRect Button;
  std::vector<std::string> Lines;  // the text as wrapped, heading excluded
};

// The text in lines of at most `columns` characters (UTF-8 counted by code
// point): broken at its own line ends and between words, a word longer than
// a line cut at the line's end. Spaces at a break are dropped.
std::vector<std::string> WrapAlertText(const std::string& text, int columns);

// The box for an alert: the title as a heading, the text wrapped under it,
// an OK button below. Characters the built-in font lacks show as '?'.
TAlertBoxPicture DrawAlertBox(const std::string& title, const std::string& text);

// How the box ended: the player dismissed it (OK, Return, Escape, the close
// box) or a quit request came (SIGTERM, SIGINT); no window could be shown;
// or the compositor's connection broke under SDL's Wayland driver (a lost X
// connection ends the process in Xlib's handler instead).
enum class TAlertBoxEnd { Dismissed, NotShown, WindowSystemLost };

// Shows the box in a window of its own, on SDL's video (which must be
// running), until it ends.
TAlertBoxEnd ShowAlertBox(const std::string& title, const std::string& text);

}  // namespace plat::detail
