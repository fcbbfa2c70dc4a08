#pragma once
// The plot's title line above the asteroid's name: the calendar dates of the path's first and last
// points and the output step, so that a picture says what it shows.
#include <string>

namespace zorvant {

// "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS": first_jd and last_jd, Julian Days (TT), as
// calendar dates; output_step_years, Julian years, in the console's number form. "" when either
// Julian Day is not a finite number (no point read).
std::string span_title(double first_jd, double last_jd, double output_step_years);

}  // namespace zorvant
