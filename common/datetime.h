#pragma once
// The calendar value: a date and a time of day in six integers, with unit
// arithmetic ("Y", "M", "D", "H", "N", "S"), differences, ordering, the day of
// the week, day numbers and a text form driven by a pattern of those letters
// (it names the screenshots). Nothing here checks ranges: the setters store
// any value and the arithmetic stores whatever comes out.
#include <array>
#include <cstdint>
#include <string>

struct TDateTime {
  int32_t Year = 0;
  int32_t Month = 0;   // 1-12
  int32_t Day = 0;     // 1-31
  int32_t Hour = 0;    // 0-23
  int32_t Minute = 0;  // 0-59
  int32_t Second = 0;  // 0-59

  static constexpr const char* MonthList = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  static constexpr int32_t lngEnglish = 0;
  static constexpr int32_t lngFrench = 1;

  static TDateTime Create() { return TDateTime{}; }
  // date moved by amount units; an unknown unit gives an unchanged copy.
  static TDateTime Add(const std::string& unit, int32_t amount, const TDateTime& date);
  // second minus first in whole units; 0 for an unknown unit. The result wraps
  // like a 32-bit integer (seconds beyond about 68 years).
  static int32_t Diff(const std::string& unit, const TDateTime& first, const TDateTime& second);
  static std::string Get_String(const TDateTime& date, const std::string& pattern);
  // The text of one run of count equal pattern characters that ends just
  // before the 1-based position.
  static std::string Get_String_Parser(const std::string& pattern, const std::string& letter, int32_t position,
                                       int32_t count, const TDateTime& date);
  // The value's digits with zeros in front up to width, or its last width characters.
  static std::string Get_String_Parser_Formater(int32_t value, int32_t width);
  // The day number: consecutive dates, consecutive numbers (every fourth year leap).
  static int32_t Conv_Date2Julian(const TDateTime& date);
  static int32_t Conv_Julian2Date(int32_t dayNumber, TDateTime& date);
  static int32_t WeekDay(const TDateTime& date);  // 0 Sunday to 6 Saturday

  int32_t Copy(TDateTime& target) const {
    target = *this;
    return 0;
  }
  int32_t Set_DateSerial(int32_t year, int32_t month, int32_t day);
  int32_t Set_TimeSerial(int32_t hour, int32_t minute, int32_t second);
  int32_t Set_DateTimeSerial(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second);
  int32_t Set_DateCurrent();
  int32_t Set_TimeCurrent();
  int32_t Set_DateTimeCurrent();
  // From the platform's date text ("05 Mar 2027") and time text ("09:15:00").
  int32_t Set_DateFromText(const std::string& dateText);
  int32_t Set_TimeFromText(const std::string& timeText);
  int32_t Debug_PrintDate() const;
  std::string DebugText() const;  // the line Debug_PrintDate prints
  // Negative, 0 or positive as this value is earlier than, equal to or later than other.
  int32_t compare(const TDateTime& other) const;
  bool operator==(const TDateTime&) const = default;
};

// Which list of the name tables the text form uses; always English in this game.
extern int32_t Language;
extern const std::array<std::array<const char*, 12>, 2> txtMonth_Abbrv;
extern const std::array<std::array<const char*, 12>, 2> txtMonth_Full;
extern const std::array<std::array<const char*, 7>, 2> txtDay_Abbrv;
extern const std::array<std::array<const char*, 7>, 2> txtDay_Full;

// Short month names by the English abbreviation in any case; "" otherwise.
std::string ccMonthToFrench(const std::string& month);
std::string ccMonthToGerman(const std::string& month);
std::string ccMonthToSpanish(const std::string& month);
// The platform's date text with its month translated.
std::string ccCurrentDateToFrench(const std::string& date);
std::string ccCurrentDateToGerman(const std::string& date);
std::string ccCurrentDateToSpanish(const std::string& date);
// "13:05:09" gives "1:05:09pm", "00:00:00" gives "12:00:00am".
std::string ccTimeTo12Hour(const std::string& time);
// Whole minutes and the remaining whole seconds, both negative for a negative time.
int32_t ccMillisecsToMinutes(float ms, int32_t& minutes, int32_t& seconds);
