#pragma once
// The asteroid record: what the catalogue search or the hand entry obtained.
#include <limits>
#include <string>

namespace zorvant {

constexpr int kDesigWidth = 7;      // designation field, characters
constexpr int kNameWidth = 28;      // name field, characters
constexpr int kFileNameWidth = 50;  // file name fields, characters
constexpr double kNoAsteroidYet = -999999.875;  // semi-major axis marking "nothing obtained", AU

struct Astelem {
  std::string desig = std::string(kDesigWidth, ' ');   // 7 characters, blank-padded
  std::string astname = std::string(kNameWidth, ' ');  // 28 characters, blank-padded
  double a = kNoAsteroidYet;  // semi-major axis, AU
  double e = 0.0;             // eccentricity
  double i = 0.0;             // inclination to the ecliptic, degrees
  double node = 0.0;          // longitude of the ascending node, degrees
  double peri = 0.0;          // argument of perihelion, degrees
  double M = 0.0;             // mean anomaly at the epoch, degrees
  double epoch = 0.0;         // Julian Date of the elements: t = 0 of every run (julito)
  // The catalogue's mean daily motion n, degrees/day, when its line has one; NaN otherwise (hand
  // entry). Only the precise model reads it (a from n); the design's model takes a as it stands.
  double mean_motion_deg_per_day = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace zorvant
