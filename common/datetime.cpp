/*
 * Does calendar arithmetic on a date and time kept as separate fields, and converts them to and
 * from text. Day steps, differences and comparisons go through a day number made by
 * Conv_Date2Julian; Conv_Julian2Date turns one back into a date, so month lengths and leap days
 * are settled in that pair. Smaller units carry upward by Add calling itself. Formatting cuts a
 * pattern into runs of one character and takes names from the tables that Language selects. The
 * setters store values without a range check, and the month translators work on text alone.
 */
#include "common/datetime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <limits>

#include "common/stringhelpers.h"
#include "platform/io/clock.h"

int32_t Language = TDateTime::lngEnglish;

const std::array<std::array<const char*, 12>, 2> txtMonth_Abbrv = {{
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Janv", "F vr", "Mars", "Avr", "Mai", "Juin", "Juil", "Ao t", "Sept", "Oct", "Nov", "D c"},
}};
const std::array<std::array<const char*, 12>, 2> txtMonth_Full = {{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
     "November", "December"},
    {"Janvier", "F vrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao t", "Septembre", "Octobre",
     "Novembre", "D cembre"},
}};
// Both weekday tables start at Sunday because WeekDay returns 0 for it.
const std::array<std::array<const char*, 7>, 2> txtDay_Abbrv = {{
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"},
}};
const std::array<std::array<const char*, 7>, 2> txtDay_Full = {{
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
}};

namespace {

// Values that leave 32 bits wrap like the game's 32-bit integers always did,
// without the undefined behaviour of a signed overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Saturates where Wrap wraps. compare needs this, since a wrapped difference could change sign and
// reverse the order.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Any value other than lngFrench selects the English row.
int32_t LanguageIndex() { return Language == TDateTime::lngFrench ? 1 : 0; }

// Month and weekday names outside their tables give no text.
std::string MonthName(const std::array<std::array<const char*, 12>, 2>& table, int32_t month) {
  if (month < 1 || month > 12) return {};
  return table[LanguageIndex()][month - 1];
}

std::string DayName(const std::array<std::array<const char*, 7>, 2>& table, int32_t day) {
  if (day < 0 || day > 6) return {};
  return table[LanguageIndex()][day];
}

// Summed in 64 bits, so large field values cannot overflow: 1:02:03 gives 3600 + 120 + 3 = 3723.
int64_t SecondsOfDay(const TDateTime& d) {
  return 3600 * static_cast<int64_t>(d.Hour) + 60 * static_cast<int64_t>(d.Minute) + d.Second;
}

}  // namespace

// Units are the capital letters Y, M, D, H, N for minutes and S. The date passed in is not
// altered; the moved copy is returned.
TDateTime TDateTime::Add(const std::string& unit, int32_t amount, const TDateTime& date) {
  TDateTime r = date;
  const int64_t n = amount;
  if (unit == "Y") {
    r.Year = Wrap(r.Year + n);
    return r;
  }
  if (unit == "D") {
    // Going through the day number crosses month ends correctly: 28 February 2000 plus 2 days is 1
    // March 2000. The time of day stays, as the conversion back writes only the date fields.
    Conv_Julian2Date(Wrap(Conv_Date2Julian(r) + n), r);
    return r;
  }
  // The unit picks the field, its size in the next larger unit, and that unit's letter, so one
  // path serves four units.
  int32_t TDateTime::*field;
  int64_t base;
  const char* larger;
  if (unit == "M") {
    field = &TDateTime::Month, base = 12, larger = "Y";
  } else if (unit == "H") {
    field = &TDateTime::Hour, base = 24, larger = "D";
  } else if (unit == "N") {
    field = &TDateTime::Minute, base = 60, larger = "H";
  } else if (unit == "S") {
    field = &TDateTime::Second, base = 60, larger = "N";
  } else {
    // An unknown unit gives the date back unchanged.
    return r;
  }
  // Whole larger units are moved first and the remainder goes into the field. Adding 3700 seconds
  // to 10:00:30 passes 61 minutes up, giving 11:01:30, then adds 40 for 70 seconds; the carry
  // below makes that 11:02:10.
  const int64_t q = n / base;
  if (q != 0) {
    r = Add(larger, static_cast<int32_t>(q), r);
    r.*field = Wrap(r.*field + n % base);
  } else {
    r.*field = Wrap(r.*field + n);
  }
  if (unit == "M") {
    // Months count from 1.
    if (r.Month > 12) {
      // Subtracting 1 first keeps December as 12 instead of carrying it. November plus 3 is 14, so
      // k = 13 / 12 = 1 and the result is month 2 of the next year.
      const int32_t k = (r.Month - 1) / 12;
      r.Month -= 12 * k;
      r = Add("Y", k, r);
    }
  } else {
    const int64_t k = r.*field / base;
    if (k > 0) {
      r.*field = Wrap(r.*field - k * base);
      r = Add(larger, static_cast<int32_t>(k), r);
    }
  }
  return r;
}

// Counts from a to b, positive when b is later, and 0 for an unknown unit. Fields smaller than the
// unit are ignored: 31 December to 1 January is 1 by Y and by M, and 10:59 to 11:00 is 1 by H.
int32_t TDateTime::Diff(const std::string& unit, const TDateTime& a, const TDateTime& b) {
  const int64_t days = static_cast<int64_t>(Conv_Date2Julian(b)) - Conv_Date2Julian(a);
  if (unit == "Y") return Wrap(static_cast<int64_t>(b.Year) - a.Year);
  if (unit == "M") return Wrap((static_cast<int64_t>(b.Year) - a.Year) * 12 + (static_cast<int64_t>(b.Month) - a.Month));
  if (unit == "D") return Wrap(days);
  if (unit == "H") return Wrap(days * 24 + (static_cast<int64_t>(b.Hour) - a.Hour));
  if (unit == "N")
    return Wrap(days * 1440 + (60 * static_cast<int64_t>(b.Hour) + b.Minute) -
                (60 * static_cast<int64_t>(a.Hour) + a.Minute));
  if (unit == "S") return Wrap(days * 86400 + SecondsOfDay(b) - SecondsOfDay(a));
  return 0;
}

std::string TDateTime::Get_String(const TDateTime& date, const std::string& pattern) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    size_t j = i;
    while (j < pattern.size() && pattern[j] == pattern[i]) ++j;
    // The position passed is one past the run, counted from 1, so position - count is the run's
    // first character. For the leading DD of a pattern that is 3 - 2 = 1.
    out += Get_String_Parser(pattern, std::string(1, pattern[i]), static_cast<int32_t>(j + 1),
                             static_cast<int32_t>(j - i), date);
    i = j;
  }
  return out;
}

// Turns one run into text. Letters match in capitals only, so a lower-case letter is copied as it
// stands. In English, 5 March 2024 under DD MMM YYYY becomes 05 Mar 2024.
std::string TDateTime::Get_String_Parser(const std::string& pattern, const std::string& letter, int32_t position,
                                         int32_t count, const TDateTime& date) {
  auto number = [&](int32_t value) -> std::string {
    if (count == 1) return ccIntToString(value);
    if (count == 2) return Get_String_Parser_Formater(value, 2);
    // A run length with no meaning gives no text, so HHH vanishes from the output.
    return {};
  };
  if (letter == "Y") {
    if (count == 2) return Get_String_Parser_Formater(date.Year, 2);
    if (count == 4) return Get_String_Parser_Formater(date.Year, 4);
    return {};
  }
  if (letter == "M") {
    if (count == 3) return MonthName(txtMonth_Abbrv, date.Month);
    if (count == 4) return MonthName(txtMonth_Full, date.Month);
    return number(date.Month);
  }
  if (letter == "D") {
    if (count == 3) return DayName(txtDay_Abbrv, WeekDay(date));
    if (count == 4) return DayName(txtDay_Full, WeekDay(date));
    return number(date.Day);
  }
  if (letter == "H") return number(date.Hour);
  if (letter == "N") return number(date.Minute);
  if (letter == "S") return number(date.Second);
  // Any other character: the run itself, as it stands in the pattern.
  return ccMid(pattern, position - count, count);
}

std::string TDateTime::Get_String_Parser_Formater(int32_t value, int32_t width) {
  std::string s = ccIntToString(value);
  if (width <= 0) return {};
  if (static_cast<int32_t>(s.size()) < width) return std::string(width - s.size(), '0') + s;
  // Longer numbers keep their last digits: 2024 at width 2 is 24, while 7 is padded to 07.
  return s.substr(s.size() - static_cast<size_t>(width));
}

int32_t TDateTime::Conv_Date2Julian(const TDateTime& date) {
  const int64_t Y = date.Year, M = date.Month, D = date.Day;
  // No term corrects for centuries, so every fourth year has a leap day. (M - 9) / 7 relies on
  // truncation toward zero: it is -1 for January and February and 0 from March on, which places
  // the leap day after February. 1 January 2000 gives 2451558.
  return Wrap(367 * Y - (7 * (Y + 5001 + (M - 9) / 7)) / 4 + (275 * M) / 9 + D + 1729777);
}

// Undoes Conv_Date2Julian, using the same leap rule; changing one without the other would make day
// steps drift.
int32_t TDateTime::Conv_Julian2Date(int32_t dayNumber, TDateTime& date) {
  int64_t b = static_cast<int64_t>(dayNumber) + 1402;
  // Removes whole blocks of 1461 days, four years each, leaving b between 1 and 1461 for ordinary
  // dates.
  const int64_t a = (b - 1) / 1461;
  b -= 1461 * a;
  // The year inside the block, 0 to 3. The second term matters only on the block's last day, where
  // 1460 / 365 would give 4.
  const int64_t c = (b - 1) / 365 - b / 1461;
  const int64_t e = b - 365 * c + 30;
  const int64_t f = (80 * e) / 2447;
  date.Day = Wrap(e - (2447 * f) / 80);
  const int64_t g = f / 11;
  date.Month = Wrap(f + 2 - 12 * g);
  date.Year = Wrap(4 * a + c + g - 4716);
  return 0;
}

int32_t TDateTime::WeekDay(const TDateTime& date) {
  // January and February count as months 13 and 14 of the year before, so a leap day falls at the
  // end of the counted year. 1 January 2000 uses m 13 and y 1999: 1 + 28 + 1999 + 499 - 19 + 4 =
  // 2512, and 2512 % 7 = 6, Saturday.
  int64_t m = date.Month, y = date.Year;
  if (date.Month < 3) {
    m += 12;
    y -= 1;
  }
  return static_cast<int32_t>((date.Day + (13 * m - 27) / 5 + y + y / 4 - y / 100 + y / 400) % 7);
}

int32_t TDateTime::Set_DateSerial(int32_t year, int32_t month, int32_t day) {
  Year = year;
  Month = month;
  Day = day;
  return 0;
}

int32_t TDateTime::Set_TimeSerial(int32_t hour, int32_t minute, int32_t second) {
  Hour = hour;
  Minute = minute;
  Second = second;
  return 0;
}

int32_t TDateTime::Set_DateTimeSerial(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                      int32_t second) {
  Set_TimeSerial(hour, minute, second);
  return Set_DateSerial(year, month, day);
}

int32_t TDateTime::Set_DateFromText(const std::string& d) {
  // Expects fixed columns: day in characters 1 and 2, month abbreviation in 4 to 6, year in the
  // last four.
  Day = ccStringToInt(ccMid(d, 1, 2));
  const std::string abbreviation = ccUpper(ccMid(d, 4, 3));
  const size_t at = std::string(MonthList).find(abbreviation);
  const int32_t p = at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1;
  // Needs MonthList to hold three letters a month without gaps: FEB is found at 3, so p = 4 and 4
  // / 3 + 1 = 2. An abbreviation not found leaves p at 0 and gives month 1.
  Month = p / 3 + 1;
  Year = ccStringToInt(d.size() >= 4 ? d.substr(d.size() - 4) : d);
  return 0;
}

int32_t TDateTime::Set_TimeFromText(const std::string& t) {
  Hour = ccStringToInt(ccMid(t, 1, 2));
  Minute = ccStringToInt(ccMid(t, 4, 2));
  // Seconds start at the seventh character; shorter text passes an empty string on.
  Second = ccStringToInt(t.size() > 6 ? t.substr(6) : std::string());
  return 0;
}

int32_t TDateTime::Set_DateCurrent() { return Set_DateFromText(plat::CurrentDate()); }
int32_t TDateTime::Set_TimeCurrent() { return Set_TimeFromText(plat::CurrentTime()); }

int32_t TDateTime::Set_DateTimeCurrent() {
  Set_DateCurrent();
  return Set_TimeCurrent();
}

std::string TDateTime::DebugText() const {
  return ccIntToString(Year) + "/" + ccIntToString(Month) + "/" + ccIntToString(Day) + "  " + ccIntToString(Hour) +
         ":" + ccIntToString(Minute) + ":" + ccIntToString(Second);
}

int32_t TDateTime::Debug_PrintDate() const {
  std::cout << DebugText() << "\n";
  return 0;
}

// Only the sign is meaningful to a caller: the size is in days when the dates differ and in
// seconds when they are equal.
int32_t TDateTime::compare(const TDateTime& other) const {
  const int64_t d = static_cast<int64_t>(Conv_Date2Julian(*this)) - Conv_Date2Julian(other);
  if (d != 0) return ClampToInt32(d);
  return ClampToInt32(SecondsOfDay(*this) - SecondsOfDay(other));
}

namespace {

// Matches the English three-letter abbreviation in any letter case. Other text gives -1, which
// Translate turns into an empty string.
int MonthIndex(const std::string& month) {
  static const char* keys[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string key = ccUpper(month);
  for (int i = 0; i < 12; ++i)
    if (key == keys[i]) return i;
  return -1;
}

std::string Translate(const std::string& month, const std::array<const char*, 12>& names) {
  const int i = MonthIndex(month);
  return i < 0 ? std::string() : names[i];
}

const std::array<const char*, 12> kGermanMonths = {"Jan", "Feb", "M rz", "April", "Mai", "Juni",
                                                   "Juli", "Aug", "Sept", "Okt", "Nov", "Dez"};
const std::array<const char*, 12> kSpanishMonths = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                                    "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// Splits by column, as in 05 Mar 2024: three characters, the month, then five more. The translated
// month may be longer than three letters, so the result can be longer too.
std::string TranslateDate(const std::string& date, std::string (*month)(const std::string&)) {
  return ccMid(date, 1, 3) + month(ccMid(date, 4, 3)) + ccMid(date, 7, 5);
}

}  // namespace

std::string ccMonthToFrench(const std::string& month) { return Translate(month, txtMonth_Abbrv[1]); }
std::string ccMonthToGerman(const std::string& month) { return Translate(month, kGermanMonths); }
std::string ccMonthToSpanish(const std::string& month) { return Translate(month, kSpanishMonths); }

std::string ccCurrentDateToFrench(const std::string& date) { return TranslateDate(date, ccMonthToFrench); }
std::string ccCurrentDateToGerman(const std::string& date) { return TranslateDate(date, ccMonthToGerman); }
std::string ccCurrentDateToSpanish(const std::string& date) { return TranslateDate(date, ccMonthToSpanish); }

std::string ccTimeTo12Hour(const std::string& time) {
  int32_t h = ccStringToInt(ccMid(time, 1, 2));
  std::string suffix = "am";
  // Subtracting before the test for 0 makes one rule cover noon and midnight: 12:30 becomes
  // 12:30pm, 00:15 becomes 12:15am and 13:05 becomes 1:05pm.
  if (h >= 12) {
    suffix = "pm";
    h -= 12;
  }
  if (h == 0) h = 12;
  return ccIntToString(h) + (time.size() > 2 ? time.substr(2) : std::string()) + suffix;
}

int32_t ccMillisecsToMinutes(float ms, int32_t& minutes, int32_t& seconds) {
  double s = static_cast<double>(ms) / 1000.0;
  // Also true for a value that is not a number, which is set to 0 two lines on. Working on the
  // magnitude makes both results round toward zero: -61500 becomes 61.5 seconds, then -1 minute
  // and -1 second.
  const bool negative = !(s >= 0);
  if (negative) s = std::fabs(s);
  if (std::isnan(s)) s = 0;  // not a time at all: no minutes, no seconds
  s = std::min(s, 1.0e15);   // beyond any clock; keeps the conversions defined
  const double m = std::floor(s / 60.0);
  minutes = ClampToInt32(static_cast<int64_t>(std::min(m, 4.0e18)));
  seconds = ClampToInt32(static_cast<int64_t>(std::floor(s - 60.0 * m)));
  if (negative) {
    // Both values are 0 or more here, so negating them cannot overflow.
    minutes = -minutes;
    seconds = -seconds;
  }
  return 0;
}
