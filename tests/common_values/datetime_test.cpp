/*
 * Checks the calendar type and the free functions that turn dates and times into text. Dates are
 * plain fields that may hold impossible values, and arithmetic goes through a day number in which
 * every fourth year is a leap year, so results differ from the civil calendar around 1900 and
 * 2100. Formatting reads the shared Language setting, so a test that changes it has to put it
 * back. The current time is tested through a replaceable clock source.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/datetime.h"
#include "platform/io/clock.h"

namespace {

// Fields are stored as given, without checks, which lets the tests write 31 February, month -1 or
// -5 seconds as expected values.
TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  TDateTime t;
  t.Set_DateTimeSerial(y, m, d, h, n, s);
  return t;
}

// Sunday counts as 0, so Saturday 1 January 2000 is 6; the day name tables are indexed the same
// way.
TEST(DateTime, WeekDays) {
  EXPECT_EQ(TDateTime::WeekDay(D(2000, 1, 1)), 6);
  EXPECT_EQ(TDateTime::WeekDay(D(2026, 12, 14)), 1);
  EXPECT_EQ(TDateTime::WeekDay(D(2027, 3, 5)), 5);
}

TEST(DateTime, AddingUnitsCarriesUpward) {
  struct Case {
    const char* unit;
    int amount;
    TDateTime from, to;
  };
  // Overflow moves up one unit at a time: 30 + 75 = 105 seconds leave 45 and carry a minute, 59 +
  // 1 minutes leave 0 and carry an hour, so 10:59:30 becomes 11:00:45. Likewise 20 + 30 = 50 hours
  // make two days and 2 hours. Unit letters are case-sensitive, and an unknown one such as "W" or
  // "y" returns the date unchanged.
  const Case cases[] = {
      {"M", 1, D(2023, 11, 15), D(2023, 12, 15)},
      {"M", 2, D(2023, 11, 15), D(2024, 1, 15)},
      {"M", 13, D(2023, 12, 15), D(2025, 1, 15)},
      {"M", 12, D(2023, 12, 10), D(2024, 12, 10)},
      {"M", 1, D(2023, 1, 31), D(2023, 2, 31)},  // the day is not adjusted
      {"Y", 1, D(2024, 2, 29), D(2025, 2, 29)},
      {"D", 1, D(2024, 2, 28), D(2024, 2, 29)},
      {"D", -1, D(2023, 3, 1), D(2023, 2, 28)},
      {"D", 1, D(2100, 2, 28), D(2100, 2, 29)},  // every fourth year is a leap year here
      {"D", 1, D(1900, 2, 28), D(1900, 2, 29)},
      {"D", 1, D(2000, 2, 28), D(2000, 2, 29)},
      {"D", 1, D(2023, 12, 31, 7), D(2024, 1, 1, 7)},
      {"S", 75, D(2024, 5, 5, 10, 59, 30), D(2024, 5, 5, 11, 0, 45)},
      {"H", 30, D(2024, 12, 31, 20), D(2025, 1, 2, 2)},
      {"N", 60 * 24 * 3 + 1, D(2024, 1, 1), D(2024, 1, 4, 0, 1)},
      {"S", -10, D(2024, 1, 1, 12, 0, 5), D(2024, 1, 1, 12, 0, -5)},  // no borrow
      {"W", 5, D(2024, 1, 1), D(2024, 1, 1)},
      {"y", 5, D(2024, 1, 1), D(2024, 1, 1)},
  };
  for (const auto& c : cases) {
    const TDateTime before = c.from;
    EXPECT_EQ(TDateTime::Add(c.unit, c.amount, c.from), c.to) << c.unit << c.amount << " " << c.from.DebugText();
    // Add returns a new value; the date passed in must stay as it was.
    EXPECT_EQ(c.from, before);
  }
  // Day numbers of 31 February: 3 March in a common year, 2 March in a leap year.
  EXPECT_EQ(TDateTime::Conv_Date2Julian(D(2023, 2, 31)), TDateTime::Conv_Date2Julian(D(2023, 3, 3)));
  EXPECT_EQ(TDateTime::Conv_Date2Julian(D(2024, 2, 31)), TDateTime::Conv_Date2Julian(D(2024, 3, 2)));
}

TEST(DateTime, DayNumbersFollowTheFourYearRuleAndRoundTrip) {
  // Civil day numbers plus 13 between March 1900 and February 2100.
  EXPECT_EQ(TDateTime::Conv_Date2Julian(D(2000, 1, 1)), 2451545 + 13);
  // Across 1900 and 2100 the count holds a 29 February the civil calendar lacks.
  EXPECT_EQ(TDateTime::Conv_Date2Julian(D(1900, 3, 1)) - TDateTime::Conv_Date2Julian(D(1900, 2, 28)), 2);
  EXPECT_EQ(TDateTime::Conv_Date2Julian(D(2100, 3, 1)) - TDateTime::Conv_Date2Julian(D(2100, 2, 28)), 2);
  // Steps of 97 days give roughly 11,300 samples over three thousand years without visiting every
  // day. The assertion stops at the first mismatch, because one wrong rule would otherwise fail
  // thousands of times.
  for (int j = TDateTime::Conv_Date2Julian(D(1, 1, 1)); j < TDateTime::Conv_Date2Julian(D(3000, 1, 1)); j += 97) {
    TDateTime d;
    TDateTime::Conv_Julian2Date(j, d);
    ASSERT_EQ(TDateTime::Conv_Date2Julian(d), j) << d.DebugText();
  }
  TDateTime kept = D(1, 1, 1, 5, 6, 7);
  TDateTime::Conv_Julian2Date(TDateTime::Conv_Date2Julian(D(2024, 7, 9)), kept);
  EXPECT_EQ(kept, D(2024, 7, 9, 5, 6, 7));  // the time fields are left alone
}

TEST(DateTime, DifferencesAndOrdering) {
  EXPECT_EQ(TDateTime::Diff("D", D(2024, 1, 1), D(2024, 3, 1)), 60);
  // Months and years are counted from their own fields, ignoring the day: (2024 - 2023) * 12 + 1 -
  // 11 = 2, although barely a month has passed. Days and smaller units measure real distance, so
  // two seconds across midnight are 2.
  EXPECT_EQ(TDateTime::Diff("M", D(2023, 11, 30), D(2024, 1, 1)), 2);
  EXPECT_EQ(TDateTime::Diff("Y", D(2023, 11, 30), D(2024, 1, 1)), 1);
  EXPECT_EQ(TDateTime::Diff("S", D(2024, 1, 1, 23, 59, 59), D(2024, 1, 2, 0, 0, 1)), 2);
  EXPECT_EQ(TDateTime::Diff("N", D(2024, 1, 1, 23, 59), D(2024, 1, 2, 0, 1)), 2);
  EXPECT_EQ(TDateTime::Diff("H", D(2024, 1, 1, 23), D(2024, 1, 2, 1)), 2);
  EXPECT_EQ(TDateTime::Diff("Q", D(2024, 1, 1), D(2025, 1, 1)), 0);
  // Seconds beyond 68 years wrap like a 32-bit count instead of faulting.
  const int64_t days = TDateTime::Diff("D", D(1900, 3, 1), D(2099, 3, 1));
  // The span is 72,684 days or 6,279,897,600 seconds; less 2^32 that leaves 1,984,930,304. The
  // expected value is multiplied in 64 bits and then narrowed, so the test itself does not
  // overflow.
  EXPECT_EQ(TDateTime::Diff("S", D(1900, 3, 1), D(2099, 3, 1)),
            static_cast<int32_t>(static_cast<uint32_t>(days * 86400)));

  EXPECT_LT(D(2024, 1, 1, 9).compare(D(2024, 1, 1, 10)), 0);
  // Larger units decide first: a later day wins even against 23:59:59 on the day before.
  EXPECT_GT(D(2024, 1, 2).compare(D(2024, 1, 1, 23, 59, 59)), 0);
  EXPECT_EQ(D(2024, 1, 1, 9, 8, 7).compare(D(2024, 1, 1, 9, 8, 7)), 0);
}

TEST(DateTime, PatternsAndNameTables) {
  const TDateTime t = D(2027, 3, 5, 9, 5, 7);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // A run of one capital letter is a field and its length picks the form: D is 5, DD is 05, DDD is
  // Fri, DDDD is Friday. Runs with no form, such as Y or MMMMM, vanish, and lower-case letters are
  // copied, so "screenshot.png" survives. M means month and N minute.
  for (const Case& c : {Case{"D/M/YY H:N:S", "5/3/27 9:5:7"}, Case{"DD.MM.YYYY HH:NN:SS", "05.03.2027 09:05:07"},
                        Case{"DDDD", "Friday"}, Case{"DDD", "Fri"}, Case{"MMM", "Mar"}, Case{"MMMM", "March"},
                        Case{"MMMMM", ""}, Case{"hh:nn", "hh:nn"}, Case{"Y", ""}, Case{"YYY", ""}, Case{"", ""},
                        Case{"YYYY-MM-DD HHNNSS screenshot.png", "2027-03-05 090507 screenshot.png"}})
    EXPECT_EQ(TDateTime::Get_String(t, c.pattern), c.text) << c.pattern;
  EXPECT_EQ(TDateTime::Get_String(TDateTime::Create(), "YYYY-MM-DD"), "0000-00-00");
  EXPECT_EQ(TDateTime::Get_String(TDateTime::Create(), "MMM"), "");  // no month 0
  // A month outside the table must give an empty text instead of indexing before its start.
  EXPECT_EQ(TDateTime::Get_String(D(2024, -1, 1), "MMMM"), "");
  // The number is fitted to the width from the right: 2026 in two places keeps "26", and 7 in four
  // places gains zeros.
  EXPECT_EQ(TDateTime::Get_String_Parser_Formater(2026, 2), "26");
  EXPECT_EQ(TDateTime::Get_String_Parser_Formater(7, 4), "0007");

  // Language is shared by everything that formats dates, so it goes back to English further down,
  // before the English checks. Accented letters appear as blanks in these tables.
  Language = TDateTime::lngFrench;
  EXPECT_EQ(TDateTime::Get_String(D(2024, 2, 4), "DDDD DD MMMM YYYY"), "Dimanche 04 F vrier 2024");
  EXPECT_EQ(TDateTime::Get_String(D(2024, 12, 4), "DDD MMM"), "Mer D c");
  Language = TDateTime::lngEnglish;
  EXPECT_EQ(TDateTime::Get_String(D(2024, 2, 4), "DDDD DD MMMM YYYY"), "Sunday 04 February 2024");
  for (int m = 0; m < 12; ++m) {
    EXPECT_EQ(std::string(txtMonth_Abbrv[0][m]), std::string(txtMonth_Full[0][m]).substr(0, 3));
    // The first index is the language, 0 for English and 1 for French; ccMonthToFrench must agree
    // with the table for all twelve months.
    EXPECT_EQ(ccMonthToFrench(txtMonth_Abbrv[0][m]), txtMonth_Abbrv[1][m]);
  }
  EXPECT_STREQ(txtDay_Full[1][6], "Samedi");
  EXPECT_STREQ(txtMonth_Full[1][7], "Ao t");
}

TEST(DateTime, CurrentDateTextsAndTranslations) {
  TDateTime t;
  t.Set_DateFromText("05 Mar 2027");
  EXPECT_EQ(t, D(2027, 3, 5));
  t.Set_DateFromText("05 Xyz 2027");
  // An unknown month name falls back to January and is not reported.
  EXPECT_EQ(t.Month, 1);
  t.Set_DateFromText("");  // not the platform's form: meaningless, but no fault
  t.Set_TimeFromText("09:15:07");
  // Packs three fields into one number: 9 * 10000 + 15 * 100 + 7 = 91507.
  EXPECT_EQ(t.Hour * 10000 + t.Minute * 100 + t.Second, 91507);

  EXPECT_EQ(ccCurrentDateToGerman("01 Mar 2025"), "01 M rz 2025");
  EXPECT_EQ(ccCurrentDateToFrench("01 Aug 2025"), "01 Ao t 2025");
  EXPECT_EQ(ccCurrentDateToSpanish("01 Dec 2025"), "01 Dic 2025");
  // Text too short to hold a month name comes back unchanged, whereas ccMonthToSpanish answers an
  // unknown name with an empty text.
  EXPECT_EQ(ccCurrentDateToSpanish("x"), "x");
  for (const char* m : {"jan", "Jan", "JAN"}) EXPECT_EQ(ccMonthToSpanish(m), "Ene");
  EXPECT_EQ(ccMonthToSpanish("Janv"), "");
  EXPECT_EQ(ccMonthToFrench("feb"), "F vr");

  // Hour 0 is shown as 12am and hour 12 as 12pm, hours from 13 lose 12, and a leading zero is
  // dropped. Empty text counts as hour 0.
  for (auto [in, out] : {std::pair{"00:30:00", "12:30:00am"}, {"09:15:00", "9:15:00am"}, {"12:00:00", "12:00:00pm"},
                         {"13:05:09", "1:05:09pm"}, {"12:30:00", "12:30:00pm"}, {"00:00:00", "12:00:00am"},
                         {"", "12am"}})
    EXPECT_EQ(ccTimeTo12Hour(in), out) << in;

  int32_t m = -1, s = -1;
  ccMillisecsToMinutes(90500, m, s);
  // Minutes and seconds are joined as m * 100 + s, so 1 minute 30 is 130. Fractions are cut
  // towards zero, and for negative times both parts are negative.
  EXPECT_EQ(m * 100 + s, 130);
  ccMillisecsToMinutes(-90500, m, s);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(s, -30);
  ccMillisecsToMinutes(59999, m, s);
  EXPECT_EQ(m * 100 + s, 59);
  ccMillisecsToMinutes(60000, m, s);
  EXPECT_EQ(m * 100 + s, 100);
  ccMillisecsToMinutes(INFINITY, m, s);  // no overflow
  ccMillisecsToMinutes(NAN, m, s);
}

TEST(DateTime, CurrentValueComesFromTheLocalClock) {
  // The fixed time is in place only while the current date is taken, and is removed before the
  // check. Its single digits also show the zero padding.
  plat::SetLocalTimeSource([] { return plat::TLocalTime{2026, 12, 14, 3, 6, 16}; });
  TDateTime now;
  now.Set_DateTimeCurrent();
  plat::SetLocalTimeSource(nullptr);
  EXPECT_EQ(TDateTime::Get_String(now, "YYYY-MM-DD HHNNSS screenshot.png"), "2026-12-14 030616 screenshot.png");
}

TEST(DateTime, DebugLine) {
  EXPECT_EQ(D(2024, 3, 5, 9, 5, 7).DebugText(), "2024/3/5  9:5:7");
}

}  // namespace
