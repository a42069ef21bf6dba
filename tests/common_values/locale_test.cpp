// Numbers are written and read the same way whatever the player's locale:
// these run with a locale whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#include "common/datetime.h"
#include "common/gameclock.h"
#include "common/stringhelpers.h"
#include "common/valuelist.h"

namespace {

namespace fs = std::filesystem;

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Switches the C and C++ locales to German number conventions for one test.
// The machine may have no German locale installed: one is compiled into a
// private folder then.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    oldC_ = std::setlocale(LC_ALL, nullptr);
    oldCpp_ = std::locale();
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      dir_ = fs::temp_directory_path() / ("tarnwick_locale_" + std::to_string(::getpid()));
      fs::create_directories(dir_);
      const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      if (std::system(cmd.c_str()) == 0) {
        setenv("LOCPATH", dir_.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
      }
    }
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    cLocaleHasComma_ = std::string(buf) == "1,5";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
    if (!dir_.empty()) {
      unsetenv("LOCPATH");
      fs::remove_all(dir_);
    }
  }
  std::string oldC_;
  std::locale oldCpp_;
  fs::path dir_;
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
