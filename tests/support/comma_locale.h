#pragma once
// Switches the C and C++ locales to German number conventions (a decimal
// comma) while it lives, so tests can show that numbers are written and read
// the same whatever the player's locale. The machine may have no German
// locale installed: one is compiled into a private folder then.
#include <filesystem>
#include <locale>
#include <string>

namespace testsupport {

class TCommaLocale {
 public:
  TCommaLocale();
  ~TCommaLocale();
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;
  // True when the C library really writes "1,5" now.
  bool CLocaleHasComma() const { return cLocaleHasComma_; }

 private:
  std::string oldC_;
  std::locale oldCpp_;
  std::filesystem::path dir_;
  bool cLocaleHasComma_ = false;
};

}  // namespace testsupport
