// Numbers are written and read the same way whatever the player's locale:
// these run with a locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <string>

#include "common/datetime.h"
#include "common/gameclock.h"
#include "common/stringhelpers.h"
#include "common/valuelist.h"
#include "tests/support/comma_locale.h"

namespace {

// Switches the C and C++ locales to German number conventions for one test.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override { cLocaleHasComma_ = locale_.CLocaleHasComma(); }
  testsupport::TCommaLocale locale_;
  bool cLocaleHasComma_ = false;
};

TEST_F(CommaLocale, FormattingAndParsingKeepThePoint) {
  if (!cLocaleHasComma_) ADD_FAILURE() << "could not switch the C library to a decimal comma";
  EXPECT_EQ(ccFormatNumber(1234.5, 1, 3, 8), "   1,234.5");
  EXPECT_EQ(ccFormatNumber(1.005, 2, 0, 0), "1.00");
  EXPECT_EQ(ccRoundFloatToString(0.125f, 2), "0.13");
  EXPECT_EQ(qmGetMoneyString(1234567), "$1,234,567");
  EXPECT_EQ(qmTimeGetSecondsString(12345), "12.34");
  EXPECT_EQ(ccIntToString(1234567), "1234567");
  EXPECT_EQ(ccStringToInt(" 1234"), 1234);
  EXPECT_EQ(TDateTime::Get_String(TDateTime{2027, 3, 5, 9, 5, 7}, "DD MMM YYYY"), "05 Mar 2027");
  TValueList list;
  list.ReadText("Big=1234567\n");
  EXPECT_EQ(list.GetValueByName("Big")->value, 1234567);
}

}  // namespace
