// The recoverable result: a value or the message of what failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/result.h"

namespace {

// The digit check comes before std::stoi because stoi would read "4x" as 4 and throw on empty
// text. Signs and blanks fail too, so only plain digits reach the conversion.
TResult<int> Parse(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Fail("not a number: " + text);
  return std::stoi(text);
}

TEST(Result, CarriesTheValueOrTheMessage) {
  const struct {
    const char* text;
    bool ok;
    int value;
    const char* message;
  } cases[] = {
      {"42", true, 42, ""},
      {"0", true, 0, ""},
      {"", false, -1, "not a number: "},
      {"4x", false, -1, "not a number: 4x"},
  };
  for (const auto& c : cases) {
    TResult<int> r = Parse(c.text);
    EXPECT_EQ(static_cast<bool>(r), c.ok) << c.text;
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    EXPECT_EQ(r.value_or(-1), c.value) << c.text;
    // Each case reads only the side its result holds: the value on success, the message on
    // failure.
    if (c.ok) EXPECT_EQ(*r, c.value);
    else EXPECT_EQ(r.error(), c.message);
  }
}

TEST(Result, HoldsMoveOnlyValuesAndStepsWithoutOne) {
  TResult<std::unique_ptr<int>> owned = std::make_unique<int>(7);
  ASSERT_TRUE(owned);
  EXPECT_EQ(**owned, 7);
  // A unique_ptr cannot be copied, so this works only if value() gives access to the stored
  // pointer itself.
  std::unique_ptr<int> taken = std::move(owned.value());
  EXPECT_EQ(*taken, 7);

  // Without a value type, a default-constructed result means success.
  TResult<> done;
  EXPECT_TRUE(done);
  TResult<> failed = Fail("disk full");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "disk full");
}

}  // namespace
