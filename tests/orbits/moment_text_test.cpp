// Moments as the command line gives them: dates, dates and times, Julian Days, and what is refused.
#include "orbits/moment_text.h"

#include <gtest/gtest.h>

#include "orbits/julian_day.h"

namespace zorvant {
namespace {

TEST(ReadMoment, DatesTimesAndJulianDays) {
  struct Case {
    const char* text;
    double jd;
  };
  const Case cases[] = {
      {"2029-04-13", 2462239.5},
      {"2029-04-13T21:46", 2462239.5 + (21 * 60 + 46) / 1440.0},
      {"2029-04-13 21:46", 2462239.5 + (21 * 60 + 46) / 1440.0},  // as the survey's date_tt writes it
      {"2029-04-13T21:46:30", 2462239.5 + (21 * 3600 + 46 * 60 + 30) / 86400.0},
      {"2000-01-01T12:00", 2451545.0},
      {"2024-02-29", 2460369.5},
      {"1582-10-15", 2299160.5},  // the first Gregorian day
      {"1582-10-04", 2299159.5},  // the last Julian one, the day before
      {"1000-01-01", 2086307.5},  // Julian calendar
      {"0000-01-01", kEarliestWrittenJd},
      {"9999-12-31T23:59:59", kLatestWrittenJd - 1.0 / 86400.0},
      {"2462240.5", 2462240.5},
      {"2462240", 2462240.0},
      {"2462240.", 2462240.0},
      {"2462240.415912954", 2462240.415912954},
      {"1721057.5", kEarliestWrittenJd},
  };
  for (const Case& c : cases) {
    const TextReading<double> moment = read_moment(c.text);
    ASSERT_TRUE(moment) << c.text << ": " << moment.refusal;
    EXPECT_DOUBLE_EQ(*moment.value, c.jd) << c.text;
    EXPECT_EQ(moment.refusal, "") << c.text;
  }
  // The bounds of the Julian Days that can be written are those of the years 0000 and 10000.
  EXPECT_EQ(julian_day_of_date(0, 1, 1), kEarliestWrittenJd);
  EXPECT_EQ(julian_day_of_date(10000, 1, 1), kLatestWrittenJd);
}

TEST(ReadMoment, RefusesWithOneLineThatSaysWhy) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  constexpr const char* kForms =
      "write a date (2029-04-13), a date and time (2029-04-13T21:46) or a Julian Day (2462240.5)";
  const std::string not_a_moment = std::string(" is not a moment; ") + kForms;
  const Case cases[] = {
      {"", "no moment given; write a date (2029-04-13), a date and time (2029-04-13T21:46) or a "
           "Julian Day (2462240.5)"},
      {"2029-13-01", "\"2029-13-01\": there is no month 13 (01 to 12)"},
      {"2029-00-10", "\"2029-00-10\": there is no month 00 (01 to 12)"},
      {"2029-01-32", "\"2029-01-32\": January 2029 has the days 01 to 31"},
      {"2029-02-30", "\"2029-02-30\": February 2029 has the days 01 to 28"},
      {"2029-02-29", "\"2029-02-29\": February 2029 has the days 01 to 28"},
      {"2100-02-29", "\"2100-02-29\": February 2100 has the days 01 to 28"},
      {"2029-04-31", "\"2029-04-31\": April 2029 has the days 01 to 30"},
      {"2029-04-00", "\"2029-04-00\": April 2029 has the days 01 to 30"},
      {"1582-10-10", "\"1582-10-10\": 1582-10-05 to 1582-10-14 do not exist (the Julian "
                     "1582-10-04 is followed by the Gregorian 1582-10-15)"},
      {"2029-04-13T24:00", "\"2029-04-13T24:00\": the hours run from 00 to 23"},
      {"2029-04-13T21:60", "\"2029-04-13T21:60\": the minutes run from 00 to 59"},
      {"2029-04-13T21:46:60", "\"2029-04-13T21:46:60\": the seconds run from 00 to 59"},
      {"2029", "\"2029\" is not a Julian Day of the years 0000 to 9999 (1721057.5 to below "
               "5373484.5); a date is written 2029-04-13"},
      {"5373484.5", "\"5373484.5\" is not a Julian Day of the years 0000 to 9999 (1721057.5 to "
                    "below 5373484.5); a date is written 2029-04-13"},
  };
  for (const Case& c : cases) {
    const TextReading<double> moment = read_moment(c.text);
    EXPECT_FALSE(moment) << c.text;
    EXPECT_EQ(moment.refusal, c.refusal) << c.text;
  }
  // Forms that are none of the three.
  const char* const garbage[] = {
      "tomorrow", "2029-4-13", "29-04-13", "2029/04/13", "2029-04-13T21", "2029-04-13T21:4",
      "2029-04-13T21:46:3", "2029-04-13t21:46", "2029-04-13T21:46Z", "2029-04-13 ", " 2029-04-13",
      "2029-04-13x", "2462240.5 ", "2462240.5d", "+2462240.5", "-2462240.5", "0x2592F0",
      "2.4622405e6", ".5", "2462240..5", "2462240.5.1", "inf", "nan", "-2029-04-13",
      "2029-04-13T21:46:30.5", "2029-04-13T-1:46"};
  for (const char* text : garbage) {
    const TextReading<double> moment = read_moment(text);
    EXPECT_FALSE(moment) << text;
    EXPECT_EQ(moment.refusal, "\"" + std::string(text) + "\"" + not_a_moment) << text;
  }
}

TEST(ReadMoment, ARefusalIsOneShortLineWhateverWasTyped) {
  const std::string long_text = "2029-04-13T21:46" + std::string(100, 'x');
  const TextReading<double> long_moment = read_moment(long_text);
  EXPECT_EQ(long_moment.refusal, "\"2029-04-13T21:46xxxxxxxxxxxxxxxxxxxxxxxx...\"" +
                                     std::string(" is not a moment; write a date (2029-04-13), a "
                                                 "date and time (2029-04-13T21:46) or a Julian "
                                                 "Day (2462240.5)"));
  const TextReading<double> with_newline = read_moment("2029-04-13\n");
  EXPECT_FALSE(with_newline);
  EXPECT_EQ(with_newline.refusal.find('\n'), std::string::npos);
  EXPECT_EQ(with_newline.refusal.rfind("\"2029-04-13?\" is not a moment", 0), 0u);
}

}  // namespace
}  // namespace zorvant
