// The plot's title line of the span: the calendar dates of the first and last points, the step.
#include "dialogue/span_title.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvant {
namespace {

TEST(SpanTitle, DatesOfTheFirstAndLastPointsAndTheOutputStep) {
  struct Case {
    double first_jd, last_jd, step;
    const char* title;
  };
  const Case cases[] = {
      {2458666.5, 2465971.5, 0.05, "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS"},
      // backwards: the first point is the later date
      {2458666.5, 2455014.0, 0.1, "2019-07-02 TO 2009-07-01, OUTPUT STEP 0.1 YEARS"},
      {2458666.5, 2458666.5, 0.01, "2019-07-02 TO 2019-07-02, OUTPUT STEP 0.01 YEARS"},  // T = 0
      {2451545.0, 2816787.5, 2.0, "2000-01-01 TO 3000-01-01, OUTPUT STEP 2. YEARS"},
      {2299159.5, 2299160.5, 0.005, "1582-10-04 TO 1582-10-15, OUTPUT STEP 0.005 YEARS"},
  };
  for (const Case& c : cases) EXPECT_EQ(span_title(c.first_jd, c.last_jd, c.step), c.title);
  EXPECT_EQ(span_title(std::nan(""), std::nan(""), 0.05), "");  // no point read
}

}  // namespace
}  // namespace zorvant
