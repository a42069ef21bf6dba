#pragma once
// The text of a layout file, apart from the disk: one card line read or
// written. Numbers are read and written the same whatever the system locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"

inline constexpr const char* LAYOUT_HEADER = "Tarnwick Card Layout";
// A layout holding more cards than this is refused, not read.
inline constexpr int MaxLayoutCards = 1000;
// A coordinate further from the offset than this makes its line invalid, so
// that adding the offset never overflows.
inline constexpr int MaxLayoutCoordinate = 100000;
// Where the games lay a layout out: a card's centre on the 800 x 600 table
// is its file position plus this offset. A card whose centre falls off the
// table could never be seen or clicked, so its layout is damaged, whoever
// reads it (the editor and the level choosers' thumbnails lay the same file
// out elsewhere, but refuse what the games would refuse).
inline constexpr int LayoutPlayOffsetX = 25, LayoutPlayOffsetY = 125;

// Who wrote a layout. The game's own layouts come whole from its generator,
// every line ended with CR LF, so one whose last line has no line end was
// cut; a player's layout keeps the format's leniency there.
enum class TLayoutOrigin { Player, Shipped };

struct TLayoutLine {
  int X = 0, Y = 0;
  float Angle = 0;
};

// One card line: exactly three comma-separated numbers, each with blanks
// (space, tab, CR) allowed around it. X and Y are whole numbers (an optional
// sign, then decimal digits, or "$" and hexadecimal or "%" and binary
// digits), or decimal ones with a fraction, which read as their whole part
// ("12.9" reads 12); the angle is decimal (sign, digits, point, exponent).
// Null for anything else: a missing, empty or extra piece, a piece that is
// not all number, a coordinate written with an exponent ("1e2"), one beyond
// MaxLayoutCoordinate, or an angle that is not finite as a 32-bit float.
std::optional<TLayoutLine> ParseLayoutLine(std::string_view line);

// Whether the games would lay the card out on the table: its centre plus
// (LayoutPlayOffsetX, LayoutPlayOffsetY) inside the 800 x 600 window.
bool IsLayoutCardOnTable(const TLayoutLine& card);

// The cards of a layout file's bytes, in file order. Lines end at LF, at a
// NUL byte or at the end of the file, and CR bytes are dropped wherever they
// stand, so CR LF and LF files read alike; the first line is the header,
// whatever it holds; lines of blanks only are skipped. A player's last line
// needs no line end. Null when the file is damaged: a line that is not a
// card line, a card off the table (IsLayoutCardOnTable), no card at all or
// more than MaxLayoutCards; and for a shipped layout, a last line without its
// line end (the file was cut inside it). A file cut exactly between two lines
// cannot be told from a shorter layout: the format holds no count of its
// cards. The origin has no default: a caller that forgot it would read a
// shipped file with a player's leniency.
std::optional<std::vector<TLayoutLine>> ParseLayoutText(std::string_view bytes, TLayoutOrigin origin);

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
