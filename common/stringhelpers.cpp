/*
 * Splits, cuts, pads and converts strings, rounds and formats numbers, and copies, filters or
 * sorts arrays. The functions keep no state between calls, and results come back by value except
 * where a parameter is a non-const reference, which is changed in place. Several public functions
 * are thin fronts for shared helpers: the splitters for SplitAt, number formatting for
 * SeventeenDigits, money for GroupFromRight, and the float-to-integer conversions for
 * SaturateToInt32.
 */
#include "common/stringhelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Empty pieces between separators are kept, but a separator at the very end adds none: "a,,b"
// gives three pieces, "a," gives one, and an empty text gives an empty array.
TStringArray SplitAt(const std::string& text, char separator, bool dropCarriageReturn) {
  TStringArray out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t sep = text.find(separator, start);
    if (sep == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    size_t end = sep;
    // The check against start keeps an empty piece from looking back into the one before it.
    if (dropCarriageReturn && end > start && text[end - 1] == '\r') --end;
    out.push_back(text.substr(start, end - start));
    start = sep + 1;
  }
  return out;
}

// Casting a double outside the int32 range is undefined in C++, so NaN becomes 0 and values too
// large or small stop at the limits before the cast.
int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Puts sep before every group of digits counted from the right end of digits.
std::string GroupFromRight(const std::string& digits, size_t group, char sep) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // With "1234567" and groups of 3, separators go in where 6 and 3 digits remain, giving
    // "1,234,567"; the test on i keeps "123" from starting with one.
    if (i > 0 && (n - i) % group == 0) out += sep;
    out += digits[i];
  }
  return out;
}

// The value as C's "%#.17lg" writes it, but always with a "." whatever the
// locale: 17 significant digits, trailing zeros kept, exponent form below
// 1e-4 and from 1e17 on.
std::string SeventeenDigits(double value) {
  char buf[64];
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
  std::string s(buf, sci.ptr);
  // The exponent is read from the rounded text, so a value that rounds up to the next power of ten
  // is already counted there.
  const int exponent = std::atoi(s.c_str() + s.find('e') + 1);
  if (exponent < -4 || exponent >= 17) return s;
  // One digit before the point and 16 after make 17, and the exponent moves the point: 1234.5 has
  // exponent 3, so 13 places follow it.
  auto fix = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 16 - exponent);
  std::string f(buf, fix.ptr);
  if (f.find('.') == std::string::npos) f += '.';
  return f;
}

}  // namespace

TStringArray ccSplitStringIntoLines(const std::string& text) { return SplitAt(text, '\n', true); }
TStringArray qmSplitCommaSeperatedStringIntoLines(const std::string& text) { return SplitAt(text, ',', false); }
TStringArray qmSplitEqualSeperatedStringIntoLines(const std::string& text) { return SplitAt(text, '=', false); }
TStringArray qmSplitMinusSeperatedStringIntoLines(const std::string& text) { return SplitAt(text, '-', false); }

std::string ccFirstString(const std::string& text) { return ccFirstStringToSub(text, ","); }

std::string ccFirstStringToSub(const std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  return at == std::string::npos ? text : text.substr(0, at);
}

// Takes the first piece off text: "a,b,c" returns "a" and leaves "b,c". Without a separator the
// whole text is returned and text is left empty.
std::string ccFirstStringToSubChop(std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    std::string all = std::move(text);
    text.clear();
    return all;
  }
  std::string first = text.substr(0, at);
  text = text.substr(at + separator.size());
  return first;
}

// The cut is at the first separator, so "a=b=c" with "=" gives "b=c"; without a separator the
// result is empty.
std::string ccLastStringToSub(const std::string& text, const std::string& separator) {
  const size_t at = text.find(separator);
  return at == std::string::npos ? std::string() : text.substr(at + separator.size());
}

std::string ccAddQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string ccAddSlash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path;
  return path + "/";
}

std::string ccWithDefaultExt(const std::string& file, const std::string& ext) {
  const size_t slash = file.find_last_of("/\\");
  const size_t dot = file.rfind('.');
  // A dot counts only after the last slash, so "maps.v2/level" still gets the extension.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return file;
  return file + ext;
}

// Positions count from 1. A start before the text uses up part of the count: position -1 with
// count 4 gives the first two characters. The sums are 64-bit, so extreme arguments cannot
// overflow.
std::string ccMid(const std::string& text, int32_t position, int32_t count) {
  if (count < 0) return {};
  int64_t start = static_cast<int64_t>(position) - 1;
  int64_t n = count;
  if (start < 0) {
    n += start;
    start = 0;
  }
  if (n <= 0 || start >= static_cast<int64_t>(text.size())) return {};
  return text.substr(static_cast<size_t>(start), static_cast<size_t>(n));
}

// Whole copies of pad are appended, so a longer pad may overshoot: "ab" to length 5 with "xy"
// gives "abxyxy".
std::string ccPadWithChar(const std::string& text, int32_t length, const std::string& pad) {
  std::string out = text;
  if (pad.empty()) return out;
  while (static_cast<int64_t>(out.size()) < length) out += pad;
  return out;
}

std::string ccPadRightWithChar(const std::string& text, int32_t length, const std::string& pad) {
  std::string out = text;
  // An empty pad would never lengthen the text, and the loop below would not end.
  if (pad.empty()) return out;
  while (static_cast<int64_t>(out.size()) < length) out = pad + out;
  return out;
}

std::string ccPadWithZeros(const std::string& text, int32_t length) { return ccPadRightWithChar(text, length, "0"); }

// Line breaks go from the middle as well ("a\nb" becomes "ab"); then blanks and control characters
// are trimmed from both ends.
std::string qmTrimNewline(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != '\n' && c != '\r') s += c;
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

int32_t qmIsAlphaNum(int32_t code) {
  if (code >= 97 && code <= 122) return 1;
  if (code >= 48 && code <= 57) return 1;
  if (code >= 65 && code <= 90) return 1;
  return 0;
}

std::string qmUseUtf8() { return "utf8::"; }

// Reads leading blanks, one optional sign and digits up to the first other character: "  -12abc"
// gives -12, and no digits give 0.
int32_t ccStringToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > int64_t{1} << 32) v = int64_t{1} << 32;  // saturated below, no overflow
  }
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string ccIntToString(int64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, r.ptr);
}

std::string ccIntToStringWithSign(int32_t n) {
  std::string text = n > 0 ? std::string(1, '+') : std::string();
  text += ccIntToString(n);
  return text;
}

// Digits past the wanted places are cut off, not rounded: 2.999 with 2 decimals gives "2.99".
std::string ccFormatNumber(double value, int32_t decimals, int32_t group, int32_t width) {
  // Negative values are written as "-" in front of the formatted magnitude, so
  // the sign never takes part in the grouping.
  const bool negative = std::signbit(value) && !std::isnan(value) && value != 0.0;
  std::string t = SeventeenDigits(negative ? -value : value);
  const size_t dot = t.find('.');
  int64_t p = dot == std::string::npos ? static_cast<int64_t>(t.size()) : static_cast<int64_t>(dot);
  // No double has more than a few hundred meaningful places; larger counts
  // would only ask for gigabytes of blanks.
  const int64_t d = decimals == 0 ? -1 : std::min(decimals, 400);
  const int64_t keep = std::max<int64_t>(0, p + d + 1);
  t.resize(static_cast<size_t>(keep), ' ');
  if (group > 0) {
    // Works leftwards from the point; the strict comparison avoids a comma in front of the first
    // digit.
    while (p > group) {
      p -= group;
      t.insert(static_cast<size_t>(p), 1, ',');
    }
  }
  if (negative) t.insert(t.begin(), '-');
  if (width != 0) {
    // The width counts the places before the point. For 1234.5 with 2 decimals, groups of 3 and
    // width 10, "1,234.50" is padded to 13 characters.
    const int64_t w = std::clamp<int64_t>(static_cast<int64_t>(width) + d + 1, 0, 1000);
    if (static_cast<int64_t>(t.size()) > w) t = "Error";
    if (static_cast<int64_t>(t.size()) < w)
      t = std::string(static_cast<size_t>(w) - t.size(), ' ') + t;
    else
      t = t.substr(t.size() - static_cast<size_t>(w));
  }
  return t;
}

std::string ccRoundFloatToString(float value, int32_t places) {
  // Beyond 18 places the scale no longer fits a 64-bit integer.
  const int32_t scalePlaces = std::min(places, 18);
  int64_t m = 1;
  if (scalePlaces < 0) {
    // A negative count of places scales everything to 0, so the result is "0".
    m = 0;
  } else {
    for (int32_t i = 0; i < scalePlaces; ++i) m *= 10;
  }
  // Halves go up, also below zero: -2.5 with 0 places becomes -2.
  const double scaled = std::floor(static_cast<double>(value) * static_cast<double>(m) + 0.5);
  // Stays 0 for values that are not finite. The lower limit below is one above the minimum so that
  // negating it cannot overflow.
  int64_t n = 0;
  if (std::isfinite(scaled))
    n = scaled >= 9.2e18 ? std::numeric_limits<int64_t>::max()
        : scaled <= -9.2e18 ? std::numeric_limits<int64_t>::min() + 1
                            : static_cast<int64_t>(scaled);
  // The sign stays in front of the padded digits.
  const bool negative = n < 0;
  std::string s = ccIntToString(negative ? -n : n);
  while (static_cast<int64_t>(s.size()) <= places) s = "0" + s;
  // The padding above leaves at least one digit before the point: 0.05 with 2 places is 5, then
  // "005", then "0.05".
  if (places > 0) s = s.substr(0, s.size() - places) + "." + s.substr(s.size() - places);
  return negative ? "-" + s : s;
}

std::string qmGetMoneyString(int32_t amount) {
  // Widened first, because the lowest int32 has no positive counterpart in 32 bits.
  const int64_t a = amount;
  const std::string digits = GroupFromRight(ccIntToString(a < 0 ? -a : a), 3, ',');
  return a < 0 ? "-$" + digits : "$" + digits;
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2, unlike ccRoundFloat.
int32_t ccRound(float x) { return SaturateToInt32(std::floor(static_cast<double>(x) + 0.5)); }

float ccRoundFloat(float x, int32_t places) {
  // A negative count of places is taken as 0 (whole numbers), not as a
  // division by zero.
  const float m = static_cast<float>(std::trunc(std::pow(10.0, std::max(places, 0))));
  const float sign = x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f);
  const float product = x * m;
  // Half a unit is added away from zero before truncating, so -2.5 with 0 places gives -3.
  const float r = product + 0.5f * sign;
  return std::trunc(r) / m;
}

int32_t ccAlmostZero(double value, double epsilon) {
  // Tested first so that an exact zero passes even with an epsilon of 0; a value exactly epsilon
  // away does not count as almost zero.
  if (value == 0.0) return 1;
  return (value <= -epsilon || value >= epsilon) ? 0 : 1;
}

// Gives the smallest power of two not below n: 5 gives 8, 8 stays 8, and anything below 1 gives 1.
int32_t ccPow2Size(int32_t n) {
  // Above 2^30 the next power of two does not fit: the largest one is given.
  int32_t p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

void ccRangeCheck100(int32_t& v) { v = std::clamp(v, 0, 100); }

int32_t qmGetPercentageValue(float percent, float value) { return SaturateToInt32(percent / 100.0f * value); }

int32_t qmGetPercentageOfValueInValue(float total, float part) {
  if (total == 0.0f) return 0;  // no share of nothing
  return SaturateToInt32(part / total * 100.0f);
}

// Slots keep their index: copying 2 to 3 gives four slots with the first two empty. A last of -1
// means up to the end. Since target is cleared first, source must be a different array.
void ccCopyStringArray(const TStringArray& source, TStringArray& target, int32_t first, int32_t last) {
  const int64_t size = static_cast<int64_t>(source.size());
  int64_t l = last == -1 ? size - 1 : std::min<int64_t>(last, size - 1);
  const int64_t f = std::max<int64_t>(first, 0);
  target.clear();
  if (f > l) return;
  target.resize(static_cast<size_t>(l + 1));
  for (int64_t i = f; i <= l; ++i) target[static_cast<size_t>(i)] = source[static_cast<size_t>(i)];
}

// Both ends are included, and bounds beyond the array simply match nothing there.
TStringArray ccRemoveStringArraySlots(const TStringArray& array, int32_t first, int32_t last) {
  TStringArray out;
  for (size_t i = 0; i < array.size(); ++i) {
    const int64_t k = static_cast<int64_t>(i);
    if (k >= first && k <= last) continue;
    out.push_back(array[i]);
  }
  return out;
}

void ccSortIntArray(std::vector<int32_t>& array, int32_t ascending) {
  if (ascending)
    std::sort(array.begin(), array.end());
  else
    std::sort(array.begin(), array.end(), std::greater<int32_t>());
}

// Only the ASCII letters change, whatever the locale; other bytes, such as those of UTF-8
// sequences, pass through.
std::string ccUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string ccLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}
