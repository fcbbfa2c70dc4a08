#include "ephemeris/solar_system_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ephemeris/chebyshev.h"
#include "ephemeris/ephemeris_range.h"
#include "ephemeris/swiss_ephemeris.h"
#include "orbits/julian_day.h"

namespace zorvant::ephemeris {
namespace {

// Every body is sampled at the same moments, which the library gives several times faster than
// moments of its own (it reuses what the bodies share). 16-day segments of 19 nodes follow the
// ephemeris to its own precision: the Moon, the fastest, to a few 1e-12 AU in the middle of the
// ephemeris's segments, as the outer planets.
constexpr double kSegmentDays = 16.0;  // longest segment, days
constexpr int kNodes = 19;             // nodes and coefficients per segment and coordinate
constexpr double kMarginDays = 4.0;    // sampled beyond each end of the span asked, days
constexpr int kCoordinates = 3;
constexpr std::size_t kPerSegment = static_cast<std::size_t>(kBodyCount * kCoordinates * kNodes);

#ifndef ZORVANT2_DEFAULT_EPHEMERIS_PATH
#define ZORVANT2_DEFAULT_EPHEMERIS_PATH "/usr/share/libswe/ephe"
#endif

std::string span_text(double first_jd, double last_jd) {
  char text[160];
  std::snprintf(text, sizeof text, "JD %.1f to %.1f (%s to %s)", first_jd, last_jd,
                calendar_text(first_jd).c_str(), calendar_text(last_jd).c_str());
  return text;
}

}  // namespace

std::string default_ephemeris_path() {
  const char* variable = std::getenv(kEphemerisPathVariable);
  if (variable && *variable) return variable;
  return ZORVANT2_DEFAULT_EPHEMERIS_PATH;
}

int SolarSystemTable::coefficient_count() { return kNodes; }

std::optional<SolarSystemTable> SolarSystemTable::build(double first_jd, double last_jd,
                                                        std::string* problem,
                                                        const std::string& ephemeris_path) {
  if (!(std::isfinite(first_jd) && std::isfinite(last_jd) && first_jd <= last_jd)) {
    if (problem) *problem = "The span asked of the ephemeris is not a span of Julian Days";
    return std::nullopt;
  }
  const std::string path = ephemeris_path.empty() ? default_ephemeris_path() : ephemeris_path;
  EphemerisSession session(path);
  const auto range = ephemeris_range(path, first_jd, session, problem);
  if (!range) return std::nullopt;
  if (first_jd < range->first_jd || last_jd > range->last_jd) {
    if (problem)
      *problem = "The ephemeris in " + path + " covers " + range_text(*range) + ": the span " +
                 span_text(first_jd, last_jd) + " lies beyond it";
    return std::nullopt;
  }

  SolarSystemTable table;
  table.first_jd_ = std::max(first_jd - kMarginDays, range->first_jd);
  table.last_jd_ = std::min(last_jd + kMarginDays, range->last_jd);
  const double span = table.last_jd_ - table.first_jd_;
  table.segments_ = std::max(1, static_cast<int>(std::ceil(span / kSegmentDays)));
  table.segment_days_ = span / table.segments_;
  if (!(table.segment_days_ > 0.0)) table.segment_days_ = kSegmentDays;  // a single moment

  const std::vector<double> nodes = lobatto_nodes(kNodes);
  const LobattoFit fit(kNodes);
  table.coefficients_.assign(static_cast<std::size_t>(table.segments_) * kPerSegment, 0.0);
  // The positions at the nodes of one segment, [node][body][coordinate]; its last node is the
  // next segment's first.
  std::vector<double> samples(static_cast<std::size_t>(kNodes * kBodyCount * kCoordinates));
  const auto sample = [&](int node, double jd) {
    for (int b = 0; b < kBodyCount; ++b) {
      BodyState state;
      if (!session.state(static_cast<Body>(b), jd, state, problem)) return false;
      double* at = &samples[static_cast<std::size_t>((node * kBodyCount + b) * kCoordinates)];
      at[0] = state.position.x;
      at[1] = state.position.y;
      at[2] = state.position.z;
    }
    return true;
  };
  if (!sample(0, table.first_jd_)) return std::nullopt;
  for (int s = 0; s < table.segments_; ++s) {
    const double start = table.first_jd_ + s * table.segment_days_;
    const double end = s + 1 == table.segments_ ? table.last_jd_ : start + table.segment_days_;
    if (s > 0)
      std::copy_n(&samples[static_cast<std::size_t>((kNodes - 1) * kBodyCount * kCoordinates)],
                  kBodyCount * kCoordinates, samples.begin());
    for (int j = 1; j < kNodes; ++j) {
      const double jd = j + 1 == kNodes ? end : start + 0.5 * (nodes[static_cast<std::size_t>(j)] + 1.0) * (end - start);
      if (!sample(j, jd)) return std::nullopt;
    }
    double* segment = &table.coefficients_[static_cast<std::size_t>(s) * kPerSegment];
    for (int b = 0; b < kBodyCount; ++b)
      for (int c = 0; c < kCoordinates; ++c)
        fit.fit(&samples[static_cast<std::size_t>(b * kCoordinates + c)], kBodyCount * kCoordinates,
                segment + (b * kCoordinates + c) * kNodes);
  }
  return table;
}

const double* SolarSystemTable::segment_at(double jd, double offset, double& x) const {
  const double position = ((jd - first_jd_) + offset) / segment_days_;
  const int s = std::clamp(static_cast<int>(std::floor(position)), 0, segments_ - 1);
  // The time within the segment from the segment's own start, as the fit placed its nodes: taken
  // from position, which counts up to some 20,000 segments, it would be rounded to 1e-11 days and
  // the bodies would jitter by that much of their motion (1e-12 AU for the Earth).
  const double start = first_jd_ + s * segment_days_;
  x = 2.0 * (((jd - start) + offset) / segment_days_) - 1.0;
  return &coefficients_[static_cast<std::size_t>(s) * kPerSegment];
}

void SolarSystemTable::positions(double jd, std::array<Vec3, kBodyCount>& out) const {
  positions(jd, 0.0, out);
}

void SolarSystemTable::positions(double jd, double offset, std::array<Vec3, kBodyCount>& out) const {
  double x = 0.0;
  const double* c = segment_at(jd, offset, x);
  double t[kNodes];
  chebyshev_polynomials(x, kNodes, t);
  for (int b = 0; b < kBodyCount; ++b) {
    double p[kCoordinates] = {0.0, 0.0, 0.0};
    for (int k = 0; k < kCoordinates; ++k, c += kNodes)
      for (int i = 0; i < kNodes; ++i) p[k] += c[i] * t[i];
    out[static_cast<std::size_t>(b)] = {p[0], p[1], p[2]};
  }
}

void SolarSystemTable::states(double jd, BodyStates& out) const { states(jd, 0.0, out); }

void SolarSystemTable::states(double jd, double offset, BodyStates& out) const {
  double x = 0.0;
  const double* c = segment_at(jd, offset, x);
  double t[kNodes];
  double dt[kNodes];
  chebyshev_polynomials(x, kNodes, t);
  chebyshev_slopes(x, kNodes, t, dt);
  const double per_day = 2.0 / segment_days_;  // dx/dt, 1/day
  for (int b = 0; b < kBodyCount; ++b) {
    double p[kCoordinates] = {0.0, 0.0, 0.0};
    double v[kCoordinates] = {0.0, 0.0, 0.0};
    for (int k = 0; k < kCoordinates; ++k, c += kNodes) {
      for (int i = 0; i < kNodes; ++i) {
        p[k] += c[i] * t[i];
        v[k] += c[i] * dt[i];
      }
    }
    out.position[static_cast<std::size_t>(b)] = {p[0], p[1], p[2]};
    out.velocity[static_cast<std::size_t>(b)] = {per_day * v[0], per_day * v[1], per_day * v[2]};
  }
}

}  // namespace zorvant::ephemeris
