/*
 * Checks the text and number helpers mostly through tables of input and expected output, with each
 * test covering one family: splitting, cutting, padding, parsing, formatting, rounding and list
 * handling. The tables pin down edge results that callers may depend on, such as decimals that are
 * cut in one helper and rounded in another. Extreme inputs like INT_MIN, NaN and huge counts
 * appear beside ordinary ones to hold the helpers to bounded, defined results. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <memory>
#include <optional>

#include "common/stringhelpers.h"

namespace {

using V = TStringArray;

// The function pointer lets one table drive all the splitters. A separator at the very end closes
// the last part without adding an empty one, while leading and doubled separators do give empty
// parts: "10,20,,1," has four parts, the third empty.
TEST(Split, FollowsTheSeparatorRules) {
  struct Case {
    TStringArray (*split)(const std::string&);
    std::string text;
    V expected;
  };
  const Case cases[] = {
      {ccSplitStringIntoLines, "", {}},
      {ccSplitStringIntoLines, "a\r\nb\r\n", {"a", "b"}},
      {ccSplitStringIntoLines, "a\nb", {"a", "b"}},
      {ccSplitStringIntoLines, "a\rb\nc", {"a\rb", "c"}},  // a lone CR stays
      {ccSplitStringIntoLines, "\n\nx", {"", "", "x"}},
      {qmSplitCommaSeperatedStringIntoLines, "10,20,,1,", {"10", "20", "", "1"}},
      {qmSplitCommaSeperatedStringIntoLines, "a,", {"a"}},
      {qmSplitCommaSeperatedStringIntoLines, ",a", {"", "a"}},
      {qmSplitCommaSeperatedStringIntoLines, " a , b ", {" a ", " b "}},
      {qmSplitEqualSeperatedStringIntoLines, "KEY=1=2", {"KEY", "1", "2"}},
      {qmSplitMinusSeperatedStringIntoLines, "-5", {"", "5"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.split(c.text), c.expected) << c.text;
}

// Without a separator the first part is the whole text and the last part is empty.
TEST(Separators, FirstAndLastPartsCutAtTheFirstOccurrence) {
  EXPECT_EQ(ccFirstStringToSub("ABC=12=3", "="), "ABC");
  EXPECT_EQ(ccLastStringToSub("ABC=12=3", "="), "12=3");
  EXPECT_EQ(ccFirstStringToSub("ABC", "="), "ABC");
  EXPECT_EQ(ccLastStringToSub("ABC", "="), "");
  EXPECT_EQ(ccFirstString("x,y,z"), "x");

  std::string rest = "a::b::c";
  // The chop variant changes its argument, removing the returned part and the separator after it.
  // With no separator left it returns everything and empties the text, so a loop that runs until
  // the text is empty comes to an end.
  EXPECT_EQ(ccFirstStringToSubChop(rest, "::"), "a");
  EXPECT_EQ(rest, "b::c");
  rest = "abc";
  EXPECT_EQ(ccFirstStringToSubChop(rest, "::"), "abc");
  EXPECT_EQ(rest, "");
}

TEST(SmallText, SlashQuotesMidAndPadding) {
  EXPECT_EQ(ccAddSlash("data"), "data/");
  EXPECT_EQ(ccAddSlash("data/"), "data/");
  EXPECT_EQ(ccAddSlash("data\\"), "data\\");
  EXPECT_EQ(ccAddSlash(""), "/");
  EXPECT_EQ(ccAddQuotes("x"), "\"x\"");

  struct Mid {
    int pos, count;
    const char* expected;
  };
  // Positions count from 1, and places before the text use up the count: position 0 with count 3
  // covers places 0, 1 and 2, which yields only "He". The INT_MIN and INT_MAX cases would overflow
  // if position and count were simply added as int.
  for (const Mid& m : {Mid{2, 3, "ell"}, Mid{0, 3, "He"}, Mid{4, 10, "lo"}, Mid{6, 1, ""}, Mid{2, -1, ""},
                       Mid{-5, 3, ""}, Mid{INT_MIN, INT_MAX, ""}, Mid{1, INT_MAX, "Hello"}})
    EXPECT_EQ(ccMid("Hello", m.pos, m.count), m.expected) << m.pos << "," << m.count;

  EXPECT_EQ(ccPadWithZeros("7", 3), "007");
  EXPECT_EQ(ccPadWithZeros("1234", 3), "1234");
  // The pad text is added whole until the length is reached, so a longer pad can overshoot: "ab5"
  // is still below 4, and the next step gives five characters.
  EXPECT_EQ(ccPadRightWithChar("5", 4, "ab"), "abab5");
  EXPECT_EQ(ccPadWithChar("5", 4, "ab"), "5abab");
  EXPECT_EQ(ccPadWithChar("5", 4, ""), "5");  // an empty pad must not hang

  EXPECT_EQ(qmTrimNewline("  ab\ncd \r "), "abcd");
  EXPECT_EQ(qmUseUtf8(), "utf8::");
  for (int c : {'a', 'Z', '5', 'z', '0'}) EXPECT_EQ(qmIsAlphaNum(c), 1) << c;
  // '@' and '[' sit directly before 'A' and after 'Z' in ASCII, which catches a range that is one
  // too wide.
  for (int c : {32, int{'_'}, 0xE9, int{'@'}, int{'['}}) EXPECT_EQ(qmIsAlphaNum(c), 0) << c;
}

TEST(TextToInt, ReadsLeadingDigitsOnly) {
  EXPECT_EQ(ccStringToInt(" 2"), 2);
  EXPECT_EQ(ccStringToInt("-7x"), -7);
  EXPECT_EQ(ccStringToInt("+12"), 12);
  EXPECT_EQ(ccStringToInt("x1"), 0);
  EXPECT_EQ(ccStringToInt(""), 0);
  // Values beyond the int range stop at its ends instead of wrapping.
  EXPECT_EQ(ccStringToInt("99999999999999999999"), INT_MAX);
  EXPECT_EQ(ccStringToInt("-99999999999999999999"), INT_MIN);
}

TEST(NumberText, FormatNumberCutsDecimals) {
  struct Case {
    double value;
    int decimals, group, width;
    const char* expected;
  };
  // Decimals are cut, not rounded. The width covers only the part before the point: width 8 with
  // one decimal gives ten characters, 8 + 1 + 1. A number too wide for its field is replaced by
  // "Error", fitted to that same total.
  const Case cases[] = {
      {4567.891, 2, 3, 0, "4,567.89"},
      {1.005, 2, 0, 0, "1.00"},  // the 17-digit text is 1.0049999999999999
      {5, 0, 0, 0, "5"},
      {1234.5, 1, 3, 8, "   1,234.5"},
      {1234.5, 1, 3, 4, " Error"},
      {1234.5, 1, 3, 2, "rror"},  // w = 4 cuts "Error" from the left
      {1234567, 0, 3, 0, "1,234,567"},
      {123, 0, 3, 0, "123"},
      {0, 2, 0, 0, "0.00"},
      {1234.5, 20, 0, 0, "1234.5000000000000       "},  // more than 17 digits: blanks
      {1e20, 2, 0, 0, "1.00"},                          // exponent form loses its exponent
      {-1234.5, 1, 3, 0, "-1,234.5"},
      {-123, 0, 3, 0, "-123"},  // no separator right after the sign
  };
  for (const auto& c : cases)
    EXPECT_EQ(ccFormatNumber(c.value, c.decimals, c.group, c.width), c.expected) << c.value << " " << c.decimals;
  // Absurd counts stay bounded instead of asking for gigabytes.
  EXPECT_LE(ccFormatNumber(1, INT_MAX, 0, INT_MAX).size(), 1000u);
  // Only the start is fixed, because what follows "nan" is left open.
  EXPECT_EQ(ccFormatNumber(NAN, 1, 3, 0).substr(0, 3), "nan");
}

TEST(NumberText, RoundingToTextAndMoney) {
  EXPECT_EQ(ccRoundFloatToString(3.14159f, 2), "3.14");
  EXPECT_EQ(ccRoundFloatToString(0.125f, 2), "0.13");
  EXPECT_EQ(ccRoundFloatToString(2.5f, 0), "3");
  EXPECT_EQ(ccRoundFloatToString(7, 3), "7.000");
  EXPECT_EQ(ccRoundFloatToString(0.005f, 2), "0.00");  // 0.005f is just below 0.005
  // Halves go upwards here, so -0.125 becomes -0.12, while ccRoundFloat below rounds the same
  // value to -0.13.
  EXPECT_EQ(ccRoundFloatToString(-0.125f, 2), "-0.12");
  EXPECT_EQ(ccRoundFloatToString(1e30f, 2).empty(), false);  // saturates, no overflow

  EXPECT_EQ(ccIntToStringWithSign(3), "+3");
  EXPECT_EQ(ccIntToStringWithSign(0), "0");
  EXPECT_EQ(ccIntToStringWithSign(-3), "-3");

  EXPECT_EQ(qmGetMoneyString(0), "$0");
  EXPECT_EQ(qmGetMoneyString(999), "$999");
  EXPECT_EQ(qmGetMoneyString(1000), "$1,000");
  EXPECT_EQ(qmGetMoneyString(1234567), "$1,234,567");
  EXPECT_EQ(qmGetMoneyString(-100000), "-$100,000");
  // INT_MIN has no positive counterpart in 32 bits, so a plain negation before grouping would
  // overflow.
  EXPECT_EQ(qmGetMoneyString(INT_MIN), "-$2,147,483,648");
}

TEST(Numbers, RoundingClampingAndPercentages) {
  EXPECT_EQ(ccRound(2.5f), 3);
  EXPECT_EQ(ccRound(-2.5f), -2);
  EXPECT_EQ(ccRound(-2.51f), -3);
  EXPECT_EQ(ccRound(0.49f), 0);
  // The largest float below 0.5. Adding 0.5f in float arithmetic gives exactly 1, so rounding that
  // way would return 1.
  EXPECT_EQ(ccRound(0.49999997f), 0);
  EXPECT_EQ(ccRound(1e20f), INT_MAX);
  EXPECT_EQ(ccRound(NAN), 0);

  EXPECT_FLOAT_EQ(ccRoundFloat(0.125f, 2), 0.13f);
  EXPECT_FLOAT_EQ(ccRoundFloat(-0.125f, 2), -0.13f);
  EXPECT_FLOAT_EQ(ccRoundFloat(2.4f, -1), 2.0f);  // negative places: whole numbers

  // A value equal to the limit does not count as zero, yet an exact 0.0 does even when the limit
  // is 0.
  EXPECT_EQ(ccAlmostZero(0.001, 0.001), 0);
  EXPECT_EQ(ccAlmostZero(-0.0009, 0.001), 1);
  EXPECT_EQ(ccAlmostZero(0.0, 0.0), 1);
  EXPECT_EQ(ccAlmostZero(NAN, 0.001), 1);

  // Rounds up to a power of two, with 1 as the smallest result. INT_MAX gives 2^30, since 2^31
  // does not fit in an int.
  for (auto [n, p] : {std::pair{0, 1}, {1, 1}, {3, 4}, {256, 256}, {257, 512}, {INT_MAX, 1 << 30}})
    EXPECT_EQ(ccPow2Size(n), p) << n;

  for (auto [v, c] : {std::pair{-5, 0}, {50, 50}, {150, 100}}) {
    int32_t x = v;
    ccRangeCheck100(x);
    EXPECT_EQ(x, c);
  }
  // 7 percent of 50 is 3.5, and the fraction is dropped.
  EXPECT_EQ(qmGetPercentageValue(50, 7), 3);
  EXPECT_EQ(qmGetPercentageOfValueInValue(200, 50), 25);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(qmGetPercentageOfValueInValue(0, 50), 0);
}

TEST(Lists, IndexesSkipEmptyElementsAndCompareExactly) {
  std::vector<std::optional<std::string>> names = {"Ann", std::nullopt, "Bob"};
  // The empty element is not counted, so "Bob" has index 1 although it sits in slot 2.
  EXPECT_EQ(ccListStringIndex(names, "Bob"), 1);
  EXPECT_EQ(ccListStringIndex(names, "bob"), -1);

  auto a = std::make_shared<int>(1), b = std::make_shared<int>(1);
  std::list<std::shared_ptr<int>> target = {a}, source = {nullptr, b};
  EXPECT_EQ(ccListIndex(target, b.get()), -1);  // identity, not equality
  // The null entry in the source is skipped, which is why the target grows by one only.
  EXPECT_EQ(ccAddLists(&target, &source), 1);
  EXPECT_EQ(target.size(), 2u);
  EXPECT_EQ(ccListIndex(target, b.get()), 1);
  // The list type is spelled out because it cannot be deduced from nullptr.
  EXPECT_EQ(ccAddLists<std::list<std::shared_ptr<int>>>(nullptr, &source), 0);
  std::list<std::shared_ptr<int>> empty;
  EXPECT_EQ(ccAddLists(&target, &empty), 0);
}

TEST(Lists, StringArraySlotsAndSorting) {
  EXPECT_EQ(ccRemoveStringArraySlots({"a", "b", "c", "d", "e"}, 1, 2), (V{"a", "d", "e"}));
  EXPECT_EQ(ccRemoveStringArraySlots({"a", "b"}, 1, 0), (V{"a", "b"}));
  V target = {"x"};
  // An end of -1 means up to the last element. Copied items keep their source index, so slots 0
  // and 1 become empty and the old "x" is gone.
  ccCopyStringArray({"a", "b", "c", "d"}, target, 2, -1);
  EXPECT_EQ(target, (V{"", "", "c", "d"}));
  ccCopyStringArray({"a", "b"}, target, 0, 10);  // bounds kept inside the source
  EXPECT_EQ(target, (V{"a", "b"}));
  ccCopyStringArray({"a", "b"}, target, 2, 1);
  EXPECT_TRUE(target.empty());

  std::vector<int32_t> v = {3, 1, 2};
  // 1 sorts ascending, 0 descending.
  ccSortIntArray(v, 1);
  EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 3}));
  ccSortIntArray(v, 0);
  EXPECT_EQ(v, (std::vector<int32_t>{3, 2, 1}));
}

}  // namespace
