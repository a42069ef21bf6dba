/*
 * The constructor saves both global locales, switches the C one by name and the C++ one through
 * the facet below, then probes the C result with snprintf. The destructor puts both back.
 */
#include "tests/support/comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The size 3 repeats leftwards: 1234567 prints as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TCommaLocale::TCommaLocale() : oldC_(std::setlocale(LC_ALL, nullptr)), oldCpp_(std::locale()) {
  namespace fs = std::filesystem;
  // A null return means the locale could not be set; dir_ is filled just in that case, which tells
  // the destructor to clean up.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    dir_ = fs::temp_directory_path() / ("tarnwick_locale_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      setenv("LOCPATH", dir_.c_str(), 1);
      std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
  }
  // The new locale owns the facet and frees it.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  cLocaleHasComma_ = std::string(buf) == "1,5";
}

TCommaLocale::~TCommaLocale() {
  std::setlocale(LC_ALL, oldC_.c_str());
  std::locale::global(oldCpp_);
  if (!dir_.empty()) {
    unsetenv("LOCPATH");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

}  // namespace testsupport
