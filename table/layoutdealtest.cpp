/*
 * Holds one program-wide test in a function-local static, so it exists before its first use,
 * whoever calls first.
 */
#include "table/layoutdealtest.h"

namespace {

TLayoutDealTest& InstalledTest() {
  static TLayoutDealTest test;
  return test;
}

}  // namespace

void SetLayoutDealTest(TLayoutDealTest test) { InstalledTest() = std::move(test); }

bool LayoutCanBeDealt(const TCardList& layout) {
  const TLayoutDealTest& test = InstalledTest();
  return test ? test(layout) : true;
}
