#include "table/layoutfile.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

#include "common/stringhelpers.h"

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
  const TStringArray pieces = qmSplitCommaSeperatedStringIntoLines(std::string(line));
  if (pieces.size() < 3) return std::nullopt;
  const auto x = ReadLayoutInteger(pieces[0], MaxLayoutCoordinate);
  const auto y = ReadLayoutInteger(pieces[1], MaxLayoutCoordinate);
  const auto angle = ReadLayoutFloat(pieces[2]);
  if (!x || !y || !angle) return std::nullopt;
  return TLayoutLine{static_cast<int>(*x), static_cast<int>(*y), *angle};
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
