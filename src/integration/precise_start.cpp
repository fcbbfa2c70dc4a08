#include "integration/precise_start.h"

#include <cmath>

#include "common/constants.h"
#include "orbits/kepler.h"

namespace zorvant {

double precise_semi_major_axis(const Astelem& asteroid) {
  const double n = asteroid.mean_motion_deg_per_day * kRadiansPerDegree;  // rad/day
  if (!(n > 0.0)) return asteroid.a;  // no mean motion (NaN), or none that gives an orbit
  return std::cbrt((kMpcGaussK / n) * (kMpcGaussK / n));
}

CartesianState heliocentric_ecliptic_state(const Astelem& asteroid) {
  const double a = precise_semi_major_axis(asteroid);
  const double e = asteroid.e;
  const double ecc = solve_kepler(e, asteroid.M * kRadiansPerDegree).E;
  const double n = std::sqrt(kMpcSunGm / (a * a * a));  // rad/day
  const double root = std::sqrt(1.0 - e * e);
  const double c = std::cos(ecc), s = std::sin(ecc);
  // In the orbit's plane, x towards the perihelion.
  const double x = a * (c - e), y = a * root * s;
  const double speed = n * a / (1.0 - e * c);
  const double vx = -speed * s, vy = speed * root * c;
  const double w = asteroid.peri * kRadiansPerDegree;
  const double node = asteroid.node * kRadiansPerDegree;
  const double i = asteroid.i * kRadiansPerDegree;
  const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(i), si = std::sin(i);
  const Vec3 p{cw * cn - sw * sn * ci, cw * sn + sw * cn * ci, sw * si};   // towards the perihelion
  const Vec3 q{-sw * cn - cw * sn * ci, -sw * sn + cw * cn * ci, cw * si}; // 90 degrees on
  return {x * p + y * q, vx * p + vy * q};
}

CartesianState precise_start(const Astelem& asteroid, const ephemeris::SolarSystemTable& table) {
  const CartesianState helio = heliocentric_ecliptic_state(asteroid);
  ephemeris::BodyStates bodies;
  table.states(asteroid.epoch, bodies);
  const auto sun = static_cast<std::size_t>(ephemeris::Body::sun);
  return {ephemeris::ecliptic_to_icrf(helio.r) + bodies.position[sun],
          ephemeris::ecliptic_to_icrf(helio.v) + bodies.velocity[sun]};
}

}  // namespace zorvant
