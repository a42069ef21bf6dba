#include "table/layoutfile.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest line kept whole; a card line is a few dozen bytes.
constexpr size_t kMaxLineBytes = 4096;

// CR counts as a blank around a piece: the file reader drops it anyway, and a
// line that a caller split at LF alone still ends in it.
bool IsPieceBlank(char c) { return IsBlank(c) || c == '\r'; }

bool IsBlankLine(std::string_view line) {
  for (const char c : line)
    if (!IsPieceBlank(c)) return false;
  return true;
}

std::string_view Trimmed(std::string_view piece) {
  while (!piece.empty() && IsPieceBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsPieceBlank(piece.back())) piece.remove_suffix(1);
  return piece;
}

size_t SkipSign(std::string_view text, size_t i) {
  return i < text.size() && (text[i] == '+' || text[i] == '-') ? i + 1 : i;
}

// Where the whole number at the start of the text ends ("-12", "$1F",
// "%101"); 0 when none starts there.
size_t WholeNumberEnd(std::string_view text) {
  size_t i = SkipSign(text, 0);
  int base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  const size_t digits = i;
  while (i < text.size() && DigitValue(text[i]) < base) ++i;
  return i == digits ? 0 : i;
}

// Where the decimal number at the start of the text ends ("-2.5e1", ".5",
// "33.7000008"); 0 when none starts there. Without `exponent`, the number
// ends before an "e" ("1e2" ends after its "1").
size_t DecimalNumberEnd(std::string_view text, bool exponent = true) {
  size_t i = SkipSign(text, 0);
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (digits == 0) return 0;
  if (exponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = SkipSign(text, i + 1);
    const size_t exponentDigits = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > exponentDigits) i = j;
  }
  return i;
}

// The C locale for number formatting, made once.
locale_t NumericCLocale() {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

std::optional<long long> ReadLayoutInteger(std::string_view piece, long long limit) {
  size_t i = SkipBlanks(piece, 0);
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  int base = 10;
  if (i < piece.size() && piece[i] == '$') base = 16, ++i;
  else if (i < piece.size() && piece[i] == '%') base = 2, ++i;
  long long value = 0;
  for (; i < piece.size() && DigitValue(piece[i]) < base; ++i) {
    value = value * base + DigitValue(piece[i]);
    if (value > limit) return std::nullopt;  // checked each digit, so never overflows
  }
  return negative ? -value : value;
}

std::optional<float> ReadLayoutFloat(std::string_view piece) {
  const size_t start = SkipBlanks(piece, 0);
  size_t i = start;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) ++i;
  const size_t mantissa = i;
  while (i < piece.size() && IsDigit(piece[i])) ++i;
  size_t digits = i - mantissa;
  if (i < piece.size() && piece[i] == '.') {
    const size_t fraction = ++i;
    while (i < piece.size() && IsDigit(piece[i])) ++i;
    digits += i - fraction;
  }
  if (digits == 0) return 0.0f;
  bool negativeExponent = false;
  if (i < piece.size() && (piece[i] == 'e' || piece[i] == 'E')) {
    size_t j = i + 1;
    if (j < piece.size() && (piece[j] == '+' || piece[j] == '-')) negativeExponent = piece[j++] == '-';
    if (j < piece.size() && IsDigit(piece[j])) {
      while (j < piece.size() && IsDigit(piece[j])) ++j;
      i = j;
    } else {
      negativeExponent = false;
    }
  }
  // from_chars takes no leading "+" and never looks at the locale.
  size_t from = start;
  if (piece[from] == '+') ++from;
  double value = 0;
  const auto result = std::from_chars(piece.data() + from, piece.data() + i, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return std::nullopt;  // too large for any float
    value = 0;                                  // too small: it reads as nothing
  } else if (result.ec != std::errc()) {
    return 0.0f;
  }
  const float narrowed = static_cast<float>(value);
  if (!std::isfinite(narrowed)) return std::nullopt;
  return narrowed;
}

std::optional<TLayoutLine> ParseLayoutLine(std::string_view line) {
  const size_t first = line.find(',');
  const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
  if (second == std::string_view::npos || line.find(',', second + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view xPiece = Trimmed(line.substr(0, first));
  const std::string_view yPiece = Trimmed(line.substr(first + 1, second - first - 1));
  const std::string_view anglePiece = Trimmed(line.substr(second + 1));
  // An end of 0 is no number at all, and an empty piece is no number.
  auto all = [](size_t end, std::string_view piece) { return end > 0 && end == piece.size(); };
  // A coordinate written with a fraction is still a number: it reads as its
  // whole part, as it always has. One with an exponent is not: its whole
  // part would be the digits before the "e", far from what it says.
  auto coordinate = [&](std::string_view piece) {
    return all(WholeNumberEnd(piece), piece) || all(DecimalNumberEnd(piece, false), piece);
  };
  if (!coordinate(xPiece) || !coordinate(yPiece) || !all(DecimalNumberEnd(anglePiece), anglePiece))
    return std::nullopt;
  const auto x = ReadLayoutInteger(xPiece, MaxLayoutCoordinate);
  const auto y = ReadLayoutInteger(yPiece, MaxLayoutCoordinate);
  const auto angle = ReadLayoutFloat(anglePiece);
  if (!x || !y || !angle) return std::nullopt;
  return TLayoutLine{static_cast<int>(*x), static_cast<int>(*y), *angle};
}

bool IsLayoutCardOnTable(const TLayoutLine& card) {
  // Coordinates are held within MaxLayoutCoordinate: the sums cannot overflow.
  const int x = LayoutPlayOffsetX + card.X, y = LayoutPlayOffsetY + card.Y;
  return x >= 0 && x < kCanvasWidth && y >= 0 && y < kCanvasHeight;
}

std::optional<std::vector<TLayoutLine>> ParseLayoutText(std::string_view bytes, TLayoutOrigin origin) {
  // The generator ends every line, the last included: a shipped file that
  // does not end in a line end was cut inside its last line.
  if (origin == TLayoutOrigin::Shipped && (bytes.empty() || (bytes.back() != '\n' && bytes.back() != '\0')))
    return std::nullopt;
  std::vector<TLayoutLine> cards;
  std::string line;
  bool header = true;
  bool overlong = false;  // more than blanks stood after the kept start
  // False when the line cannot be part of a layout.
  auto endLine = [&]() {
    bool taken = true;
    if (!header && (overlong || !IsBlankLine(line))) {
      const auto card = overlong ? std::nullopt : ParseLayoutLine(line);
      taken = card && IsLayoutCardOnTable(*card);
      if (taken) cards.push_back(*card);
    }
    header = overlong = false;
    line.clear();
    return taken;
  };
  // Reading stops at the first damaged line or as soon as the file proves too
  // long, and only the start of a long line is kept: a card line is a few
  // dozen bytes, and what stands after the kept start may only be blanks.
  for (const char c : bytes) {
    if (c == '\n' || c == '\0') {
      if (!endLine() || cards.size() > static_cast<size_t>(MaxLayoutCards)) return std::nullopt;
    } else if (c == '\r') {
      continue;
    } else if (line.size() < kMaxLineBytes) {
      line += c;
    } else if (!IsBlank(c)) {
      overlong = true;
    }
  }
  // A player's last line needs no line end: it is read as any other.
  if (!endLine() || cards.size() > static_cast<size_t>(MaxLayoutCards)) return std::nullopt;
  // No card at all is no level: it would be won before it was dealt.
  if (cards.empty()) return std::nullopt;
  return cards;
}

std::string FormatLayoutFloat(float value) {
  char number[64];
  const locale_t previous = uselocale(NumericCLocale());
  std::snprintf(number, sizeof number, "%#.9g", static_cast<double>(value));
  uselocale(previous);
  return number;
}

std::string FormatLayoutLine(int x, int y, float angle) {
  return std::to_string(x) + "," + std::to_string(y) + "," + FormatLayoutFloat(angle);
}

int LayoutCoordinate(float value, int offset) {
  const double relative = static_cast<double>(value) - offset;
  if (std::isnan(relative)) return 0;
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(relative < lo ? lo : relative > hi ? hi : relative));
}
