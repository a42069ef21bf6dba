// The alert's own box: its text wrapped to the box, and its picture.
#include "platform/window/alert_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat::detail {
namespace {

TEST(AlertBox, WrapsBetweenWordsAtItsOwnLineEndsAndCutsWordsLongerThanALine) {
  struct Case {
    std::string text;
    int columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"Tarnwick is already running.", 40, {"Tarnwick is already running."}},
      {"one two three", 7, {"one two", "three"}},
      {"one  two   three", 7, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
      {"first\r\n\r\nthird", 20, {"first", "", "third"}},
      {"tab\tand space", 20, {"tab and space"}},
      // Counted by character, not by byte.
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 3, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
      // Bytes that are no UTF-8 count one character each.
      {"\xFF\xFE", 1, {"\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapAlertText(c.text, c.columns), c.lines) << c.text;
}

TEST(AlertBox, DrawsItsTextInTheBoxAboveAnOkButton) {
  const TAlertBoxPicture box = DrawAlertBox("Tarnwick", "Tarnwick is already running.");
  ASSERT_EQ(box.Pixels.size(), static_cast<size_t>(box.W) * static_cast<size_t>(box.H));
  EXPECT_EQ(box.Lines, std::vector<std::string>{"Tarnwick is already running."});
  EXPECT_GT(box.Button.X, 0);
  EXPECT_LT(box.Button.X + box.Button.W, box.W);
  EXPECT_LT(box.Button.Y + box.Button.H, box.H);

  // The text is in the picture: another text, or another title, draws
  // another one; a character the font lacks is drawn as '?'.
  EXPECT_NE(DrawAlertBox("Tarnwick", "Tarnwick is already runninq.").Pixels, box.Pixels);
  EXPECT_NE(DrawAlertBox("Tarnwicc", "Tarnwick is already running.").Pixels, box.Pixels);
  EXPECT_EQ(DrawAlertBox("T", "caf\xC3\xA9").Pixels, DrawAlertBox("T", "caf?").Pixels);

  // A long text is wrapped to the box's width, not drawn past it; the box
  // grows downwards, its button below the last line.
  const std::string longText(300, 'x');
  const TAlertBoxPicture tall = DrawAlertBox("Tarnwick", longText + " " + longText);
  EXPECT_GT(tall.Lines.size(), 10u);
  EXPECT_GT(tall.H, box.H);
  EXPECT_LT(tall.W, 1000);
  const uint32_t background = tall.Pixels[0];
  for (int y = 0; y < tall.H; ++y)
    for (int x = tall.W - 8; x < tall.W; ++x)
      ASSERT_EQ(tall.Pixels[static_cast<size_t>(y) * static_cast<size_t>(tall.W) + static_cast<size_t>(x)], background)
          << "drawn at the box's right edge, row " << y;
}

}  // namespace
}  // namespace plat::detail
