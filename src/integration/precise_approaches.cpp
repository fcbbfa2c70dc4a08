#include "integration/precise_approaches.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/constants.h"
#include "integration/perturb.h"
#include "integration/precise_force.h"
#include "orbits/pericentre_passage.h"

namespace zorvant {
namespace {

constexpr double kDenseSampleZone = 0.05;  // AU: within this of a body a step is looked at in parts
constexpr int kStepParts = 4;              // the parts, so that no minimum and maximum of the
                                           // Moon's distance fall between two looks
constexpr int kMaxRootIterations = 200;
// Bounds of what changes within a step, for the test of whether a minimum can reach a distance:
// a body's logging radius (its distance from the Sun; Mercury's changes by a fifth at most in the
// longest steps) and the asteroid's speed relative to a body (a step is a small part of an orbit).
constexpr double kLoggingRadiusChange = 1.5;
constexpr double kSpeedChangeInAStep = 2.0;

std::size_t index_of(ephemeris::Body body) { return static_cast<std::size_t>(body); }

// kLoggedZone times the Hill radius per AU from the Sun of the body whose Hill sphere holds
// approach body k's approaches (the Earth with the Moon for both), computed once: the run asks for
// it at every step.
std::array<double, kApproachBodies.size()> logged_zone_factors() {
  std::array<double, kApproachBodies.size()> factors{};
  const double sun_gm = ephemeris::kBodyGm[index_of(ephemeris::Body::sun)];
  for (std::size_t k = 0; k < factors.size(); ++k) {
    const ephemeris::Body body = kApproachBodies[k].body;
    const ephemeris::Body hill = body == ephemeris::Body::moon ? ephemeris::Body::earth : body;
    double gm = ephemeris::kBodyGm[index_of(hill)];
    if (hill == ephemeris::Body::earth) gm += ephemeris::kBodyGm[index_of(ephemeris::Body::moon)];
    factors[k] = kLoggedZone * std::cbrt(gm / (3.0 * sun_gm));
  }
  return factors;
}

}  // namespace

double logging_radius(const ephemeris::BodyStates& states, int k) {
  static const std::array<double, kApproachBodies.size()> factors = logged_zone_factors();
  const ephemeris::Body body = kApproachBodies[static_cast<std::size_t>(k)].body;
  const ephemeris::Body hill = body == ephemeris::Body::moon ? ephemeris::Body::earth : body;
  const double rhel =
      norm(states.position[index_of(hill)] - states.position[index_of(ephemeris::Body::sun)]);
  return factors[static_cast<std::size_t>(k)] * rhel;
}

ApproachFinder::Sample ApproachFinder::sample(double t, const Vec3& r, const Vec3& v,
                                              const ephemeris::BodyStates& states) const {
  Sample s;
  s.t = t;
  for (std::size_t k = 0; k < kApproachBodies.size(); ++k) {
    const std::size_t b = index_of(kApproachBodies[k].body);
    const Vec3 rho = r - states.position[b];
    const Vec3 w = v - states.velocity[b];
    s.radial[k] = dot(rho, w);
    s.distance[k] = norm(rho);
    s.speed[k] = norm(w);
  }
  return s;
}

void ApproachFinder::begin(double t, const Vec3& r, const Vec3& v) {
  ephemeris::BodyStates states;
  bodies_at(table_, epoch_jd_, t, ingredients_, states);
  last_ = sample(t, r, v, states);
}

Approach ApproachFinder::approach_at(double t, const Vec3& r, const Vec3& v,
                                     const ephemeris::BodyStates& states, int k) const {
  const ApproachBody& body = kApproachBodies[static_cast<std::size_t>(k)];
  const std::size_t b = index_of(body.body);
  const Vec3 rho = r - states.position[b];
  const Vec3 w = v - states.velocity[b];
  const double distance = norm(rho);
  const double speed = norm(w);  // AU/day
  Approach found;
  found.t_years = t / kDaysPerYear;
  found.distance_au = distance;
  found.planet_radius_au = ephemeris::kBodyRadiusKm[b] * kAuPerKm;
  found.speed_km_s = speed * kKmPerAu / kSecondsPerDay;
  found.energy = (speed * speed / 2.0 - ephemeris::kBodyGm[b] / distance) * kDaysPerYear * kDaysPerYear;
  found.planet_code = body.code;
  found.collision = distance < found.planet_radius_au;
  found.within_logging_radius = distance <= logging_radius(states, k);
  found.body_centred_r = rho;
  found.body_centred_v = w;
  found.body_velocity = states.velocity[b] - states.velocity[index_of(ephemeris::Body::sun)];
  return found;
}

template <class F>
double ApproachFinder::crossing(const F& f, double t_negative, double t_positive) {
  // Regula falsi with the Illinois change: the end that stays has its value halved.
  double lo = t_negative, hi = t_positive;
  double f_lo = f(lo), f_hi = f(hi);
  int kept = 0;  // -1: lo moved last, +1: hi moved last
  double t = 0.5 * (lo + hi);
  for (int iteration = 0; iteration < kMaxRootIterations; ++iteration) {
    if (std::fabs(hi - lo) <= kApproachTimeTolerance) return 0.5 * (lo + hi);
    t = f_hi - f_lo != 0.0 ? (lo * f_hi - hi * f_lo) / (f_hi - f_lo) : 0.5 * (lo + hi);
    if (!(std::min(lo, hi) < t && t < std::max(lo, hi))) t = 0.5 * (lo + hi);
    const double value = f(t);
    if (value == 0.0) return t;
    if (value < 0.0) {
      lo = t;
      f_lo = value;
      if (kept == -1) f_hi /= 2.0;
      kept = -1;
    } else {
      hi = t;
      f_hi = value;
      if (kept == 1) f_lo /= 2.0;
      kept = 1;
    }
  }
  return t;
}

bool ApproachFinder::may_reach(const Sample& earlier, const Sample& later, int k,
                               const ephemeris::BodyStates& states_at_end) const {
  if (reach_.everything()) return true;
  const std::size_t b = index_of(kApproachBodies[static_cast<std::size_t>(k)].body);
  double reach = std::min(reach_.distance_au, kApproachSearchRadius);
  if (reach_.logging_radius)
    reach = std::min(reach, kLoggingRadiusChange * logging_radius(states_at_end, k));
  reach = std::max(reach, ephemeris::kBodyRadiusKm[b] * kAuPerKm);
  // A minimum d within the reach R at a moment between the looks, dt apart, leaves each look no
  // farther than R plus the way covered at the relative speed V since or until then: the two
  // looks' distances add up to at most 2 R + V dt. V: twice the larger of the looks' speeds (the
  // Sun's pull changes the speed by far less within one step) and the body's escape speed at R,
  // the most that falling towards it can add; for the Earth and the Moon, the escape speeds of
  // both at their surfaces (a fall towards either while the other is the one approached).
  double escape = std::sqrt(2.0 * ephemeris::kBodyGm[b] / reach);
  if (b == index_of(ephemeris::Body::earth) || b == index_of(ephemeris::Body::moon)) {
    for (const ephemeris::Body body : {ephemeris::Body::earth, ephemeris::Body::moon}) {
      const std::size_t i = index_of(body);
      escape += std::sqrt(2.0 * ephemeris::kBodyGm[i] / (ephemeris::kBodyRadiusKm[i] * kAuPerKm));
    }
  }
  const double speed = kSpeedChangeInAStep * std::max(earlier.speed[k], later.speed[k]) + escape;
  const double dt = std::fabs(later.t - earlier.t);
  return earlier.distance[k] + later.distance[k] <= 2.0 * reach + speed * dt;
}

double ApproachFinder::root(const AsteroidAt& at, int k, double t_before,
                            double t_after) const {
  const std::size_t b = index_of(kApproachBodies[static_cast<std::size_t>(k)].body);
  ephemeris::BodyStates states;
  auto radial = [&](double t) {
    Vec3 r, v;
    at(t, r, v);
    bodies_at(table_, epoch_jd_, t, ingredients_, states);
    return dot(r - states.position[b], v - states.velocity[b]);
  };
  return crossing(radial, t_before, t_after);
}

std::optional<Approach> ApproachFinder::impact(const StepSpan& step, const AsteroidAt& at,
                                               const ephemeris::BodyStates& states_at_end) {
  Vec3 end_r, end_v;
  at(step.t_end, end_r, end_v);
  for (std::size_t k = 0; k < kApproachBodies.size(); ++k) {
    const std::size_t b = index_of(kApproachBodies[k].body);
    const double radius = ephemeris::kBodyRadiusKm[b] * kAuPerKm;
    if (!(norm(end_r - states_at_end.position[b]) < radius)) continue;
    // The moment of reaching the surface: the distance less the radius changes sign.
    ephemeris::BodyStates states;
    auto above_surface = [&](double t) {
      Vec3 r, v;
      at(t, r, v);
      bodies_at(table_, epoch_jd_, t, ingredients_, states);
      return radius - norm(r - states.position[b]);
    };
    const double t = crossing(above_surface, step.t_start, step.t_end);
    Vec3 r, v;
    at(t, r, v);
    bodies_at(table_, epoch_jd_, t, ingredients_, states);
    // The conic about the body, in the units of the design's model (AU, years).
    const double gm = ephemeris::kBodyGm[b] * kDaysPerYear * kDaysPerYear;
    const PericentrePassage conic = pericentre_passage(
        gm, r - states.position[b], kDaysPerYear * (v - states.velocity[b]));
    Approach found = approach_at(t, r, v, states, static_cast<int>(k));
    found.t_years = t / kDaysPerYear - conic.time_since;
    found.distance_au = conic.distance;
    found.speed_km_s = std::sqrt(2.0 * (conic.energy + gm / conic.distance)) / kKmPerSecInAuPerYear;
    found.energy = conic.energy;
    found.collision = true;
    found.within_logging_radius = true;
    impact_time_ = t;
    return found;
  }
  return std::nullopt;
}

void ApproachFinder::after_step(const StepSpan& step, const AsteroidAt& at,
                                const ephemeris::BodyStates& states_at_end,
                                std::vector<Approach>& found) {
  Vec3 end_r, end_v;
  at(step.t_end, end_r, end_v);
  const Sample end = sample(step.t_end, end_r, end_v, states_at_end);
  std::vector<Sample> looks = {last_};
  bool near = false;
  for (std::size_t k = 0; k < kApproachBodies.size(); ++k)
    near = near || std::min(last_.distance[k], end.distance[k]) < kDenseSampleZone;
  if (near) {
    ephemeris::BodyStates states;
    for (int part = 1; part < kStepParts; ++part) {
      const double t = last_.t + (step.t_end - step.t_start) * part / kStepParts;
      Vec3 r, v;
      at(t, r, v);
      bodies_at(table_, epoch_jd_, t, ingredients_, states);
      looks.push_back(sample(t, r, v, states));
    }
  }
  looks.push_back(end);

  const std::size_t first_new = found.size();
  const bool forward = step.t_end > step.t_start;
  for (std::size_t j = 0; j + 1 < looks.size(); ++j) {
    const Sample& earlier = forward ? looks[j] : looks[j + 1];
    const Sample& later = forward ? looks[j + 1] : looks[j];
    for (std::size_t k = 0; k < kApproachBodies.size(); ++k) {
      if (!(earlier.radial[k] < 0.0 && later.radial[k] >= 0.0)) continue;
      const int body = static_cast<int>(k);
      if (!may_reach(earlier, later, body, states_at_end)) continue;
      const double t = root(at, body, earlier.t, later.t);
      Vec3 r, v;
      at(t, r, v);
      ephemeris::BodyStates states;
      bodies_at(table_, epoch_jd_, t, ingredients_, states);
      const Approach approach = approach_at(t, r, v, states, body);
      if (approach.distance_au <= kApproachSearchRadius) found.push_back(approach);
      if (approach.collision) impact_time_ = t;
    }
  }
  // In the order of the integration, as the design's model reports them.
  std::sort(found.begin() + static_cast<std::ptrdiff_t>(first_new), found.end(),
            [forward](const Approach& x, const Approach& y) {
              return forward ? x.t_years < y.t_years : x.t_years > y.t_years;
            });
  last_ = end;
}

}  // namespace zorvant
