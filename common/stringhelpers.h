#pragma once
// Text and number helpers used everywhere: splitting lines and fields,
// padding, number formatting and rounding, small list and array operations.
// Every conversion between numbers and text here ignores the system locale:
// a decimal point is always ".", and no grouping is added unless asked for.
#include <cstdint>
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;

// --- Splitting -------------------------------------------------------------
// An empty text gives no element, a separator at the very end adds no empty
// last element, and nothing is trimmed.
TStringArray ccSplitStringIntoLines(const std::string& text);  // LF, with CR LF
TStringArray qmSplitCommaSeperatedStringIntoLines(const std::string& text);
TStringArray qmSplitEqualSeperatedStringIntoLines(const std::string& text);
TStringArray qmSplitMinusSeperatedStringIntoLines(const std::string& text);

// --- Before and after a separator ------------------------------------------
std::string ccFirstString(const std::string& text);  // before the first ","
std::string ccFirstStringToSub(const std::string& text, const std::string& separator);
// Returns the part before the separator and leaves what follows it in text.
std::string ccFirstStringToSubChop(std::string& text, const std::string& separator);
// The text after the FIRST occurrence of the separator; "" when absent.
std::string ccLastStringToSub(const std::string& text, const std::string& separator);

// --- Padding, quoting and small operations ---------------------------------
std::string ccAddQuotes(const std::string& text);
std::string ccAddSlash(const std::string& path);
// The file name with ext added when its own name (after the last "/" or
// "\\") has no "." in it.
std::string ccWithDefaultExt(const std::string& file, const std::string& ext);
// position is 1-based; a position below 1 eats into count.
std::string ccMid(const std::string& text, int32_t position, int32_t count);
// The pad is added whole, so the result may pass length; an empty pad adds nothing.
std::string ccPadWithChar(const std::string& text, int32_t length, const std::string& pad);
std::string ccPadRightWithChar(const std::string& text, int32_t length, const std::string& pad);
std::string ccPadWithZeros(const std::string& text, int32_t length);
std::string qmTrimNewline(const std::string& text);
// ASCII case mapping, whatever the locale: lookup keys (images, sounds, ini,
// texts) are upper-cased, pak names lower-cased; UTF-8 bytes pass unchanged.
std::string ccUpper(std::string text);
std::string ccLower(std::string text);
int32_t qmIsAlphaNum(int32_t code);
std::string qmUseUtf8();

// --- Locale-independent conversions ----------------------------------------
// Leading blanks, an optional sign, then digits; 0 when there are none.
// Values beyond 32 bits saturate.
int32_t ccStringToInt(const std::string& text);
// Decimal text of an integer.
std::string ccIntToString(int64_t n);

// --- Number formatting ------------------------------------------------------
std::string ccIntToStringWithSign(int32_t n);
// Fixed decimals cut (not rounded) from the 17-digit text of the value, with
// optional thousands-style groups and right alignment in width + decimals + 1
// characters ("Error" when the number does not fit).
std::string ccFormatNumber(double value, int32_t decimals, int32_t group, int32_t width);
std::string ccRoundFloatToString(float value, int32_t places);
std::string qmGetMoneyString(int32_t amount);

// --- Numbers ------------------------------------------------------------------
int32_t ccRound(float x);  // floor(x + 0.5): halves go up
float ccRoundFloat(float x, int32_t places);  // halves away from zero
int32_t ccAlmostZero(double value, double epsilon);
int32_t ccPow2Size(int32_t n);
void ccRangeCheck100(int32_t& v);
int32_t qmGetPercentageValue(float percent, float value);
int32_t qmGetPercentageOfValueInValue(float total, float part);

// --- Lists and string arrays -----------------------------------------------
// The lists hold pointer-like elements (shared_ptr, raw pointers, optional):
// an empty element is "none" and is skipped, as the game's lists allow.
template <class List>
int32_t ccAddLists(List* target, const List* source) {
  if (!target || !source || source->empty()) return 0;
  for (const auto& e : *source)
    if (e) target->push_back(e);
  return 1;
}

// Position, among the elements that are not none, of this very object.
template <class List, class T>
int32_t ccListIndex(const List& list, const T* object) {
  int32_t i = 0;
  for (const auto& e : list) {
    if (!e) continue;
    if (&*e == object) return i;
    ++i;
  }
  return -1;
}

// Position, among the elements that are not none, of the first one whose text
// equals text.
template <class List>
int32_t ccListStringIndex(const List& list, const std::string& text) {
  int32_t i = 0;
  for (const auto& e : list) {
    if (!e) continue;
    if (*e == text) return i;
    ++i;
  }
  return -1;
}

// target becomes last + 1 elements: empty before first, source's from first to
// last (last -1 = the source's end). Bounds are clamped to the source.
void ccCopyStringArray(const TStringArray& source, TStringArray& target, int32_t first, int32_t last);
TStringArray ccRemoveStringArraySlots(const TStringArray& array, int32_t first, int32_t last);
void ccSortIntArray(std::vector<int32_t>& array, int32_t ascending);
