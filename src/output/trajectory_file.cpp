#include "output/trajectory_file.h"

#include <cerrno>
#include <charconv>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "common/console_output.h"
#include "common/fixed_width_fields.h"

namespace zorvant {
namespace {

constexpr int kFieldWidth = 14;     // columns of every record field
constexpr int kJdDecimals = 3;      // decimals of the Julian Day
constexpr int kSignificant = 6;     // significant digits of X, Y, Z and DELTA
constexpr int kValuesPerRecord = 5; // JD, X, Y, Z, DELTA

// Single precision of a read value; beyond the float range the value becomes infinite.
float single_precision(double value) {
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// A number in free form, also with a signed exponent that has no letter before it ("0.1-100").
bool parse_number(std::string_view token, double& value) {
  const char* begin = token.data();
  const char* end = begin + token.size();
  if (!token.empty() && token[0] == '+') ++begin;  // from_chars takes no plus sign
  auto [stop, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) {  // beyond the double range: what strtod makes of it
    const std::string digits(begin, stop);
    value = std::strtod(digits.c_str(), nullptr);
    error = std::errc();
  }
  if (error != std::errc() || stop == begin) return false;
  if (stop == end) return true;
  if ((*stop != '+' && *stop != '-') || stop + 1 == end) return false;
  int exponent = 0;
  const auto [exponent_stop, exponent_error] = std::from_chars(stop + 1, end, exponent);
  if (exponent_error != std::errc() || exponent_stop != end) return false;
  const std::string with_letter =
      std::string(begin, stop) + "e" + (*stop == '-' ? "-" : "") + std::to_string(exponent);
  value = std::strtod(with_letter.c_str(), nullptr);
  return true;
}

// X, Y, Z or DELTA in the exponent form; a value too large for its two exponent digits (an
// infinite one too) does not fit the form and is written as asterisks over the field, as any value
// that does not fit its column. A value that is not a number stays "NaN"; a value too small for two
// exponent digits keeps its three in the place of the E.
std::string place_field(double value) {
  const std::string field = exponent_field(value, kFieldWidth, kSignificant);
  const bool three_digit_exponent_up =
      field.find('E') == std::string::npos && field.find('+') != std::string::npos;
  if (std::isinf(value) || three_digit_exponent_up) return std::string(kFieldWidth, '*');
  return field;
}

}  // namespace

std::string trajectory_record(double jd, double x, double y, double z, double delta) {
  return fixed_field(jd, kFieldWidth, kJdDecimals) + place_field(x) + place_field(y) +
         place_field(z) + place_field(delta);
}

bool TrajectoryFile::create(const std::string& name) {
  return claim(name) == OutputTextFile::Claim::claimed && begin();
}

bool TrajectoryFile::begin() { return file_.begin(std::string(kTrajectoryHeader) + "\n"); }

void TrajectoryFile::write_record(double jd, const Vec3& earth, double earth_rhel,
                                  const Vec3& asteroid) {
  const EarthFramePlace place = earth_frame_place(earth, earth_rhel, asteroid);
  file_.put(trajectory_record(jd, place.x, place.y, place.z, place.delta) + "\n");
}

bool read_trajectory(const std::string& name, PlotData& plot) {
  plot = PlotData{};
  std::ifstream in(name);
  if (!in) {
    report_file_failure("CANNOT READ THE TRAJECTORY FILE", name, errno);
    return false;
  }
  std::string line;
  std::getline(in, line);  // the header
  double values[kValuesPerRecord];
  int have = 0;
  while (plot.npts < kPlotCapacity && std::getline(in, line)) {
    std::size_t at = 0;
    while (have < kValuesPerRecord) {
      while (at < line.size() && is_separator(line[at])) ++at;
      if (at >= line.size()) break;
      std::size_t end = at;
      while (end < line.size() && !is_separator(line[end])) ++end;
      // Anything that is not a number ends the reading, as the end of the file does.
      if (!parse_number(std::string_view(line).substr(at, end - at), values[have])) return true;
      ++have;
      at = end;
    }
    if (have < kValuesPerRecord) continue;  // the record goes on in the next line
    have = 0;                               // the rest of this line is dropped
    const float x = single_precision(values[1]);
    const float y = single_precision(values[2]);
    const float z = single_precision(values[3]);
    plot.x.push_back(x);
    plot.y.push_back(y);
    plot.z.push_back(z);
    if (plot.npts == 0) plot.first_jd = values[0];
    plot.last_jd = values[0];
    ++plot.npts;
    // Points beyond every scale are kept for the plot to clip, but give the window no extent.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (std::fabs(1.0f + x) > plot.xymax) plot.xymax = std::fabs(1.0f + x);
    if (std::fabs(y) > plot.xymax) plot.xymax = std::fabs(y);
  }
  return true;
}

}  // namespace zorvant
