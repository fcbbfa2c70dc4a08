#include "integration/precise_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "common/constants.h"
#include "integration/model.h"
#include "integration/perturb.h"
#include "integration/precise_approaches.h"
#include "integration/precise_force.h"
#include "integration/precise_start.h"

namespace zorvant {
namespace {

constexpr double kFirstStepDays = 1.0;        // the first step tried; the integrator adapts it
constexpr double kRecordSlack = 1e-6;         // days: an output step this far past the span counts
// Steps end on whole multiples of this, days: a Julian Day of the accepted range (2^21 to 2^22)
// plus such a time is a double exactly, so the table is read at each step's start unrounded.
constexpr double kTimeQuantum = 1.0 / (1 << 30) / 2.0;
constexpr double kSegmentSlack = 1e-7;       // days: a step ending this near a segment's end
                                              // ends there
// AU/day^3: the jump of the field's rate of change at a seam (the bodies' rate jumps weighted by
// GM/d^3 at the asteroid) above which a step ends at the seam rather than crossing it. Most seams
// lie far below it (the Sun's jumps of 1e-15 AU/day weigh 3e-19 at 1 AU); those next to a jump of
// the ephemeris's own segments, or of the Earth or the Moon close by, lie above.
constexpr double kRoughSeam = 1e-16;
constexpr double kCentreZone = 1.0;          // Hill radii: within it the body is the origin
constexpr double kMinimumSemiMajorAxis = 5e-6;  // AU: below it (or hyperbolic) the asteroid leaves,
                                                // as in the design's drift

std::size_t index_of(ephemeris::Body body) { return static_cast<std::size_t>(body); }

// Why the asteroid leaves the run at the end of a step, by the design's removal rules on the
// heliocentric state (near the Sun or heading into it, no longer elliptic, or far away), or
// because its state is no longer a number; Removal::none when it stays. As in the design's model,
// where a body near a planet is not drifted, the orbit about the Sun is not judged within 3 Hill
// radii of a body.
Removal removal_of(const ParticleState& asteroid, const ephemeris::BodyStates& states) {
  const std::size_t sun = index_of(ephemeris::Body::sun);
  const Vec3 r = asteroid.r - states.position[sun];
  const Vec3 v = asteroid.v - states.velocity[sun];
  const double rhel = norm(r);
  if (!std::isfinite(rhel) || !std::isfinite(norm(v))) return Removal::not_a_number;
  if (rhel < kSolarCollisionRadius) return Removal::near_sun;
  for (int k = 0; k < static_cast<int>(kApproachBodies.size()); ++k) {
    const std::size_t b = index_of(kApproachBodies[static_cast<std::size_t>(k)].body);
    const double encounter_zone = logging_radius(states, k) * (kEncounterZone / kLoggedZone);
    if (norm(asteroid.r - states.position[b]) < encounter_zone) return Removal::none;
  }
  const double mu = ephemeris::kBodyGm[sun];
  const double a = 1.0 / (2.0 / rhel - dot(v, v) / mu);
  if (a < 0.0 || std::isinf(a)) return Removal::not_elliptic;  // hyperbolic or parabolic
  if (a < kMinimumSemiMajorAxis) return Removal::near_sun;
  if (a > kEscapeSemiMajorAxis && rhel > kEscapeDistance) return Removal::too_far;
  const Vec3 h = cross(r, v);
  const double e = std::sqrt(std::max(0.0, 1.0 - dot(h, h) / (mu * a)));
  if (a * (1.0 - e) < kSolarCollisionRadius && rhel < kNearSunDistance) return Removal::near_sun;
  return Removal::none;
}

// The trajectory record at t days since the epoch, from the dense output of the last step.
void write_record(TrajectorySink& file, const AsteroidAt& at,
                  const ephemeris::SolarSystemTable& table, double epoch_jd,
                  const PreciseIngredients& ingredients, double t) {
  Vec3 r, v;
  at(t, r, v);
  ephemeris::BodyStates states;
  bodies_at(table, epoch_jd, t, ingredients, states);
  const Vec3 sun = states.position[index_of(ephemeris::Body::sun)];
  const Vec3 earth = ephemeris::icrf_to_ecliptic(states.position[index_of(ephemeris::Body::earth)] - sun);
  const Vec3 asteroid = ephemeris::icrf_to_ecliptic(r - sun);
  file.write_record(epoch_jd + t, earth, norm(earth), asteroid);
}

// The body whose frame the asteroid is integrated in at barycentric r: of the bodies within
// kCentreZone of their Hill radius (the Moon's taken about the Earth), the one that pulls hardest;
// kBarycentre when there is none.
int centre_for(const Vec3& r, const ephemeris::BodyStates& states) {
  int centre = kBarycentre;
  double strongest = 0.0;
  const std::size_t earth = index_of(ephemeris::Body::earth);
  static const double moon_hill_factor =
      std::cbrt(ephemeris::kBodyGm[index_of(ephemeris::Body::moon)] /
                (3.0 * ephemeris::kBodyGm[earth]));
  for (int k = 0; k < static_cast<int>(kApproachBodies.size()); ++k) {
    const ephemeris::Body body = kApproachBodies[static_cast<std::size_t>(k)].body;
    const std::size_t b = index_of(body);
    const double hill =
        body == ephemeris::Body::moon
            ? norm(states.position[b] - states.position[earth]) * moon_hill_factor
            : logging_radius(states, k) / kLoggedZone;
    const double d = norm(r - states.position[b]);
    const double pull = ephemeris::kBodyGm[b] / (d * d);
    if (d < kCentreZone * hill && pull > strongest) {
      strongest = pull;
      centre = static_cast<int>(b);
    }
  }
  return centre;
}

// The first seam of the table that the step from t (days since epoch_jd) may reach, within reach
// days in the direction of time, where the bodies' rates jump enough to matter: the jumps weighted
// by the gradient of each body's pull at the asteroid's barycentric r (GM/d^3), summed, above
// kRoughSeam. The step ends there (days since the epoch), or at t_limit when there is none. The
// bodies meet in position at every seam but their rates jump by the fits' errors: across such a
// kink in its field the integrator loses its order; a step that ends there sees none. A seam of the
// ephemeris's own segments within a grid segment (SolarSystemTable::library_seam), where the Sun and
// the bodies given relative to it jump in position, always ends a step.
double segment_end(const ephemeris::SolarSystemTable& table, double epoch_jd, double t,
                   double direction, double reach, double t_limit, const Vec3& r,
                   const ephemeris::BodyStates& states) {
  const double length = table.segment_days();
  const double origin = ephemeris::SolarSystemTable::kGridOriginJd;
  const double position = (epoch_jd + t - origin) / length;  // segments from the origin
  double k = direction > 0.0 ? std::floor(position) + 1.0 : std::ceil(position) - 1.0;
  if (std::fabs(k - position) * length < kSegmentSlack) k += direction;  // t is on that end
  std::array<double, ephemeris::kBodyCount> weights;
  for (std::size_t b = 0; b < weights.size(); ++b) {
    const double d = norm(r - states.position[b]);
    weights[b] = ephemeris::kBodyGm[b] / (d * d * d);
  }
  for (;; k += direction) {
    // The library's seam within the grid segment before seam k in the direction of time.
    // Backwards, a unit of the last place before it (a moment of the steps' quantum): from the seam
    // on the table gives the later side, and the step that starts at the step's end goes earlier.
    double jump_jd = table.library_seam(static_cast<long long>(direction > 0.0 ? k - 1.0 : k));
    if (direction < 0.0) jump_jd = std::nextafter(jump_jd, 0.0);
    const double jump = jump_jd - epoch_jd;
    if (direction * (jump - t) > kSegmentSlack) {  // NaN when there is none
      if (direction * (jump - t_limit) >= 0.0 || direction * (jump - t) > reach) return t_limit;
      return jump;
    }
    const double seam = (origin + k * length) - epoch_jd;  // the start of grid segment k
    if (direction * (seam - t_limit) >= 0.0 || direction * (seam - t) > reach) return t_limit;
    std::array<double, ephemeris::kBodyCount> jumps;
    table.rate_jumps(static_cast<long long>(k), jumps);
    double weighted = 0.0;
    for (std::size_t b = 0; b < jumps.size(); ++b) weighted += weights[b] * jumps[b];
    if (weighted > kRoughSeam) return seam;
  }
}

}  // namespace

JulianDaySpan precise_run_span(const RunRequest& request) {
  const double end = request.asteroid.epoch + request.span_years * kDaysPerYear;
  return {std::min(request.asteroid.epoch, end), std::max(request.asteroid.epoch, end)};
}

std::optional<ephemeris::SolarSystemTable> precise_table_for(const RunRequest& request,
                                                             std::string* problem) {
  const JulianDaySpan span = precise_run_span(request);
  return ephemeris::SolarSystemTable::build(span.first_jd, span.last_jd, problem);
}

RunResult integrate_precise_run(const RunRequest& request, const RunOutputs& outputs,
                                const ephemeris::SolarSystemTable& table, double tolerance,
                                const PreciseIngredients& ingredients) {
  const double epoch_jd = request.asteroid.epoch;  // t = 0 of the run
  const double span = request.span_years * kDaysPerYear;  // days, signed
  const double direction = span < 0.0 ? -1.0 : 1.0;
  const double output_step = direction * std::fabs(request.grid.output_step) * kDaysPerYear;
  const double t_limit = std::round(
      std::clamp(span, table.first_jd() - epoch_jd, table.last_jd() - epoch_jd) / kTimeQuantum) *
      kTimeQuantum;

  const CartesianState start =
      request.state_start
          ? precise_start(CartesianState{request.state_start->r, request.state_start->v}, epoch_jd, table)
          : precise_start(request.asteroid, table);
  ephemeris::BodyStates states;
  bodies_at(table, epoch_jd, 0.0, ingredients, states);
  PreciseForce force(table, epoch_jd, ingredients);
  if (request.state_start) force.set_non_gravity(request.state_start->non_gravity);
  RadauIntegrator radau(tolerance, kTimeQuantum);
  // Starts (or goes on) in the frame of centre from the barycentric state at t.
  auto begin_in_frame = [&](int centre, double t, Vec3 r, Vec3 v, double first_step) {
    if (centre != kBarycentre) {
      r = r - states.position[static_cast<std::size_t>(centre)];
      v = v - states.velocity[static_cast<std::size_t>(centre)];
    }
    force.set_centre(centre);
    radau.start({t, r, v}, first_step);
  };
  begin_in_frame(centre_for(start.r, states), 0.0, start.r, start.v, direction * kFirstStepDays);
  const ParticleAcceleration acceleration = [&force](double t_start, double offset, const Vec3& r,
                                                      const Vec3& v) {
    return force(t_start, offset, r, v);
  };
  const AsteroidAt at = [&](double t, Vec3& r, Vec3& v) {
    radau.dense(t, r, v);
    if (force.centre() == kBarycentre) return;
    ephemeris::BodyStates bodies;
    bodies_at(table, epoch_jd, t, ingredients, bodies);
    r += bodies.position[static_cast<std::size_t>(force.centre())];
    v += bodies.velocity[static_cast<std::size_t>(force.centre())];
  };
  ApproachFinder finder(table, epoch_jd, ingredients, outputs.approach_reach);
  finder.begin(0.0, start.r, start.v);
  IgnoredApproaches ignored;
  ApproachSink& approaches = outputs.approaches != nullptr ? *outputs.approaches : ignored;

  RunResult result;
  // Makes the records of the output steps up to t (days) reached, within the span (written when
  // there is a file to take them); a grid without an output step has the epoch's record alone.
  auto write_records_to = [&](double t) {
    for (;;) {
      if (result.records > 0 && output_step == 0.0) return;
      const double due = static_cast<double>(result.records) * output_step;
      if (std::fabs(due) > std::fabs(t) + kRecordSlack ||
          std::fabs(due) > std::fabs(span) + kRecordSlack)
        return;
      if (outputs.trajectory != nullptr)
        write_record(*outputs.trajectory, at, table, epoch_jd, ingredients, due);
      ++result.records;
    }
  };
  write_records_to(0.0);

  std::vector<Approach> found;
  while (radau.state().t != t_limit) {
    const double t = radau.state().t;
    Vec3 barycentric = radau.state().r;
    if (force.centre() != kBarycentre)
      barycentric += states.position[static_cast<std::size_t>(force.centre())];
    const double boundary = segment_end(table, epoch_jd, t, direction, std::fabs(radau.next_step()),
                                        t_limit, barycentric, states);
    force.set_velocities(states);  // the bodies at the step's start
    radau.step(acceleration, boundary);
    ++result.steps;
    const StepSpan step{radau.step_start().t, radau.state().t};
    bodies_at(table, epoch_jd, step.t_end, ingredients, states);

    found.clear();
    finder.after_step(step, at, states, found);
    if (std::none_of(found.begin(), found.end(), [](const Approach& a) { return a.collision; })) {
      if (const auto collision = finder.impact(step, at, states)) found.push_back(*collision);
    }
    bool gone = false;
    for (const Approach& approach : found) {
      approaches.approach(approach);
      if ((gone = approach.collision)) break;  // the asteroid ends there: nothing after it
    }
    const double reached = gone ? finder.impact_time() : step.t_end;
    write_records_to(reached);
    result.last_jd = epoch_jd + reached;
    ParticleState end{step.t_end, {}, {}};
    at(step.t_end, end.r, end.v);
    Removal removal = gone ? Removal::inside_planet : removal_of(end, states);
    if (removal == Removal::none && radau.stalled()) removal = Removal::stalled;
    if (removal != Removal::none) {
      result.removal = removal;
      result.removal_jd = result.last_jd;
      break;
    }
    if (outputs.stop != nullptr && outputs.stop->load(std::memory_order_relaxed) != 0) {
      result.outcome = RunOutcome::stopped;
      break;
    }
    if (const int centre = centre_for(end.r, states); centre != force.centre())
      begin_in_frame(centre, end.t, end.r, end.v, radau.next_step());
  }
  if (result.steps == 0) result.last_jd = epoch_jd;
  result.force_evaluations = radau.evaluations();
  result.unconverged_steps = radau.unconverged_steps();
  return result;
}

}  // namespace zorvant
