#pragma once
// The text of a layout file, apart from the disk: one card line read or
// written. Numbers are read and written the same whatever the system locale.
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* LAYOUT_HEADER = "Tarnwick Card Layout";
// A layout holding more cards than this is refused, not read.
inline constexpr int MaxLayoutCards = 1000;
// A coordinate further from the offset than this makes its line invalid, so
// that adding the offset never overflows and nothing absurd reaches the
// collision layer or a thumbnail.
inline constexpr int MaxLayoutCoordinate = 100000;

struct TLayoutLine {
  int X = 0, Y = 0;
  float Angle = 0;
};

// One card line: X, Y and the angle are the first three comma-separated
// pieces. Null for a line that makes no card: fewer than three pieces, a
// number too large, a coordinate beyond MaxLayoutCoordinate or an angle that
// is not finite as a 32-bit float.
std::optional<TLayoutLine> ParseLayoutLine(std::string_view line);

// The leading whole number of a piece: blanks skipped, an optional sign, "$"
// for hexadecimal or "%" for binary digits, then digits up to the first other
// character; no digits read 0. Null when the magnitude exceeds `limit`.
std::optional<long long> ReadLayoutInteger(std::string_view piece, long long limit);
// The leading decimal floating-point number after blanks (0 when there is
// none), narrowed to 32 bits; null when that is not finite.
std::optional<float> ReadLayoutFloat(std::string_view piece);

// A float as "%#.9g" of the value widened to 64 bits ("12.5000000"), in
// any locale.
std::string FormatLayoutFloat(float value);
// "X,Y,ANGLE" without the line end: whole numbers in plain decimal and the
// angle as "%#.9g" of the value widened to 64 bits.
std::string FormatLayoutLine(int x, int y, float angle);
// A float position relative to an offset, truncated toward zero (held inside
// the 32-bit range; NaN gives 0).
int LayoutCoordinate(float value, int offset);
