// Word wrap measured in the built-in font: the widths the cases need are
// taken from the font itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/wordwrap.h"
#include "platform/gfx/draw.h"

namespace {

using Lines = std::vector<std::string>;

// Measures in whichever font is current, so a test must choose its font before calling this.
int W(const std::string& s) { return plat::TextWidth(s); }

TEST(WordWrap, BlanksWordsAndWidths) {
  plat::SetImageFont(nullptr);
  const int wide = 10000;
  struct Case {
    const char* name;
    Lines in;
    int width;
    Lines out;
  };
  // Built after SetImageFont because some limits come from W. The width limit is inclusive: "ab
  // cd" fits at exactly its own width and breaks at one pixel less. A word wider than the limit is
  // not cut but gets a line to itself, and as the first word it causes no empty line before it.
  const std::vector<Case> cases = {
      {"two blanks count as one", {"ab  cd"}, wide, {"ab cd"}},
      {"three blanks drop the rest", {"ab   cd"}, wide, {"ab"}},
      {"four blanks too", {"ab    cd ef"}, wide, {"ab"}},
      {"empty line stays", {"ab", "", "cd"}, wide, {"ab", "", "cd"}},
      {"trailing blank vanishes", {"ab "}, wide, {"ab"}},
      {"leading blank survives", {" ab cd"}, wide, {" ab cd"}},
      {"line feed is part of a word", {"ab\ncd ef"}, wide, {"ab\ncd ef"}},
      {"equal width still fits", {"ab cd ef"}, W("ab cd"), {"ab cd", "ef"}},
      {"one pixel less breaks", {"ab cd ef"}, W("ab cd") - 1, {"ab", "cd", "ef"}},
      {"long word stands alone", {"a verylongwordindeed b"}, W("a b"), {"a", "verylongwordindeed", "b"}},
      {"first word never measured alone", {"verylongwordindeed"}, 1, {"verylongwordindeed"}},
      {"no input", {}, wide, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ccWordWrapArray(c.in, c.width, nullptr, 1.0f), c.out) << c.name;
}

// The limit is compared with the text width times the scale, so at scale 2 the same text needs
// twice the limit to stay on one line.
TEST(WordWrap, ScaleMultipliesTheMeasure) {
  plat::SetImageFont(nullptr);
  const Lines in = {"ab cd"};
  EXPECT_EQ(ccWordWrapArray(in, W("ab cd"), nullptr, 1.0f), Lines{"ab cd"});
  EXPECT_EQ(ccWordWrapArray(in, W("ab cd"), nullptr, 2.0f), (Lines{"ab", "cd"}));
  EXPECT_EQ(ccWordWrapArray(in, 2 * W("ab cd"), nullptr, 2.0f), Lines{"ab cd"});
}

// The line number counts output lines from 1, not input lines.
TEST(WordWrap, SpecialSwitchesWidthFromTheGivenLine) {
  plat::SetImageFont(nullptr);
  // Ten equal words make the switch easy to follow: two narrow lines take 2 + 2 words, the third
  // line takes 4 at the wide limit, and the last 2 are left for the fourth. Without a switch the
  // same words fill five lines of two.
  const Lines in = {"aa aa aa aa aa aa aa aa aa aa"};
  const int narrow = W("aa aa"), wide = W("aa aa aa aa");
  // Lines 1 and 2 narrow, from line 3 on wide, switching within the input line.
  EXPECT_EQ(ccWordWrapArraySpecial(in, narrow, wide, 3, nullptr, 1.0f),
            (Lines{"aa aa", "aa aa", "aa aa aa aa", "aa aa"}));
  // Line number 1 (or less): the first width throughout.
  EXPECT_EQ(ccWordWrapArraySpecial(in, narrow, wide, 1, nullptr, 1.0f),
            (Lines{"aa aa", "aa aa", "aa aa", "aa aa", "aa aa"}));
  // Empty lines count as output lines.
  EXPECT_EQ(ccWordWrapArraySpecial({"", "aa aa aa aa"}, narrow, wide, 2, nullptr, 1.0f),
            (Lines{"", "aa aa aa aa"}));
}

}  // namespace
