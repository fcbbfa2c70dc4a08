// The table against the ephemeris it was sampled from, and the Chebyshev fit it is made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "ephemeris/chebyshev.h"
#include "ephemeris/solar_system_table.h"
#include "ephemeris/swiss_ephemeris.h"

namespace zorvant::ephemeris {
namespace {

TEST(ChebyshevFit, ReproducesAPolynomialOfItsDegreeAndItsSlope) {
  constexpr int kNodes = 19;
  // p(x) = sum a_k x^k with made-up a_k, of degree kNodes - 1.
  const auto p = [](double x, double* slope) {
    double value = 0.0;
    double rate = 0.0;
    for (int k = kNodes - 1; k >= 0; --k) {
      rate = rate * x + value;
      value = value * x + std::sin(1.0 + k);
    }
    *slope = rate;
    return value;
  };
  // At the Lobatto nodes (the transform) and at nodes near them (as the longer series borrow).
  std::vector<double> moved = lobatto_nodes(kNodes);
  for (std::size_t j = 1; j + 1 < moved.size(); ++j) moved[j] += 0.01 * std::sin(3.0 * static_cast<double>(j));
  const std::vector<std::pair<ChebyshevFit, std::vector<double>>> fits = {
      {ChebyshevFit::lobatto(kNodes), lobatto_nodes(kNodes)}, {ChebyshevFit(moved), moved}};
  for (const auto& [fit, nodes] : fits) {
    std::vector<double> values;
    double ignored = 0.0;
    for (double x : nodes) values.push_back(p(x, &ignored));
    double c[kNodes];
    fit.fit(values.data(), 1, c);
    for (double x : {-1.0, -0.731, -0.2, 0.05, 0.5, 0.999, 1.0}) {
      double t[kNodes];
      double dt[kNodes];
      chebyshev_polynomials(x, kNodes, t);
      chebyshev_slopes(x, kNodes, t, dt);
      double value = 0.0;
      double slope = 0.0;
      for (int k = 0; k < kNodes; ++k) {
        value += c[k] * t[k];
        slope += c[k] * dt[k];
      }
      double expected_slope = 0.0;
      EXPECT_NEAR(value, p(x, &expected_slope), 1e-12) << x;
      EXPECT_NEAR(slope, expected_slope, 1e-10) << x;
    }
  }
}

// The table's positions and velocities against direct calls of the ephemeris at random moments of
// 20 years. The ephemeris is itself made of segments that meet with small jumps (tens to hundreds of
// metres, for Pluto km) and carries wiggles of about 1e-12 AU; the table is smooth through both, so
// it follows the ephemeris to that level almost everywhere and within a jump's size next to one.
TEST(SolarSystemTable, FollowsTheEphemeris) {
  constexpr double kFirstJd = 2451545.0;
  constexpr double kLastJd = kFirstJd + 20 * 365.25;
  constexpr int kMoments = 3000;
  constexpr double kMedianAu = 1e-11;        // 1.5 m
  constexpr double kNinetiethAu = 1e-10;     // 15 m
  constexpr double kLargestAu = 2e-7;        // 30 km: the ephemeris's largest jumps (Pluto's)
  constexpr double kVelocityMedian = 2e-7;   // relative: the ephemeris's speeds and the rates of
                                             // its positions differ by about 7e-8
  std::string problem;
  const auto table = SolarSystemTable::build(kFirstJd, kLastJd, &problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_LE(table->first_jd(), kFirstJd);
  EXPECT_GE(table->last_jd(), kLastJd);
  std::mt19937 random(17);
  std::uniform_real_distribution<double> moment(kFirstJd, kLastJd);
  std::vector<std::vector<double>> position_errors(kBodyCount);
  std::vector<std::vector<double>> velocity_errors(kBodyCount);
  {
    EphemerisSession session(default_ephemeris_path());
    BodyStates s;
    for (int i = 0; i < kMoments; ++i) {
      const double jd = moment(random);
      table->states(jd, s);
      for (int b = 0; b < kBodyCount; ++b) {
        BodyState direct;
        ASSERT_TRUE(session.state(static_cast<Body>(b), jd, direct, &problem)) << problem;
        const auto index = static_cast<std::size_t>(b);
        position_errors[index].push_back(norm(s.position[index] - direct.position));
        velocity_errors[index].push_back(norm(s.velocity[index] - direct.velocity) /
                                         norm(direct.velocity));
      }
    }
  }
  const auto quantile = [](std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
  };
  for (std::size_t b = 0; b < kBodyCount; ++b) {
    EXPECT_LT(quantile(position_errors[b], 0.5), kMedianAu) << kBodyName[b];
    EXPECT_LT(quantile(position_errors[b], 0.9), kNinetiethAu) << kBodyName[b];
    EXPECT_LT(quantile(position_errors[b], 1.0), kLargestAu) << kBodyName[b];
    EXPECT_LT(quantile(velocity_errors[b], 0.5), kVelocityMedian) << kBodyName[b];
  }
}

// The jumps of the rates that the table reports at its seams are those its states show either side
// of them, and none where a body's segment goes on through the seam.
TEST(SolarSystemTable, RateJumpsAreWhatTheStatesShowAtTheSeams) {
  constexpr double kAside = 1e-12;           // days either side of a seam
  constexpr double kRoundingAuPerDay = 1e-13;  // the accelerations move a body by 1e-14 in 2e-12 days
  std::string problem;
  const auto table = SolarSystemTable::build(2451545.0 + 1000.0, 2451545.0 + 1400.0, &problem);
  ASSERT_TRUE(table) << problem;
  const auto first = static_cast<long long>(std::ceil((table->first_jd() - SolarSystemTable::kGridOriginJd) /
                                                      table->segment_days())) + 1;
  for (long long k = first; k < first + 16; ++k) {
    const double seam = SolarSystemTable::kGridOriginJd + static_cast<double>(k) * table->segment_days();
    std::array<double, kBodyCount> jumps;
    table->rate_jumps(k, jumps);
    BodyStates before, after;
    table->states(seam, -kAside, before);
    table->states(seam, kAside, after);
    for (std::size_t b = 0; b < kBodyCount; ++b) {
      EXPECT_NEAR(jumps[b], norm(after.velocity[b] - before.velocity[b]), kRoundingAuPerDay) << kBodyName[b] << ' ' << k;
      const double length = SolarSystemTable::segment_days(static_cast<Body>(b));
      if (std::fmod(static_cast<double>(k) * table->segment_days(), length) != 0.0) {
        EXPECT_EQ(jumps[b], 0.0) << kBodyName[b] << ' ' << k;
      }
    }
  }
}

// The jumps are kept by the table once asked for: threads asking for the same seams at once, and
// again afterwards, get the bits of a table that computes them anew; seams outside the table have
// none.
TEST(SolarSystemTable, RateJumpsKeptForEveryThreadAreTheComputedOnes) {
  constexpr double kFirstJd = 2451545.0 + 1000.0;
  constexpr int kThreads = 4;
  std::string problem;
  const auto table = SolarSystemTable::build(kFirstJd, kFirstJd + 400.0, &problem);
  const auto fresh = SolarSystemTable::build(kFirstJd, kFirstJd + 400.0, &problem);
  ASSERT_TRUE(table && fresh) << problem;
  const auto seam_of = [&](double jd) {
    return static_cast<long long>(std::floor((jd - SolarSystemTable::kGridOriginJd) / table->segment_days()));
  };
  const long long first = seam_of(table->first_jd()) - 2;
  const long long last = seam_of(table->last_jd()) + 2;
  std::vector<std::vector<std::array<double, kBodyCount>>> seen(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        for (int pass = 0; pass < 2; ++pass) {
          for (long long k = first; k <= last; ++k) {
            std::array<double, kBodyCount> jumps;
            table->rate_jumps(k, jumps);
            seen[static_cast<std::size_t>(i)].push_back(jumps);
          }
        }
      });
    }
  }
  for (const auto& thread_seen : seen) {
    for (std::size_t n = 0; n < thread_seen.size(); ++n) {
      const long long k = first + static_cast<long long>(n) % (last - first + 1);
      std::array<double, kBodyCount> expected;
      fresh->rate_jumps(k, expected);
      EXPECT_EQ(thread_seen[n], expected) << k;
    }
  }
  std::array<double, kBodyCount> outside;
  table->rate_jumps(last + 1000, outside);
  const std::array<double, kBodyCount> none{};
  EXPECT_EQ(outside, none);
}

// The library's Sun jumps where two of its own segments meet (once every 365.26 days), and the
// Earth and the Moon with it: the table finds those seams, jumps there as the library does and
// follows it on both sides, where a fit through the jump missed it by up to 0.95 km.
TEST(SolarSystemTable, FollowsTheLibrarysJumpsAtItsSeams) {
  constexpr double kFirstJd = 2458700.0;
  constexpr double kLastJd = kFirstJd + 3.0 * 365.25;
  constexpr double kYearOfSeamsDays = 365.26;  // apart, within a day
  constexpr double kSmallestJumpAu = 1e-9;     // the Sun's jumps are 0.2-1.1 km
  constexpr double kFollowedAu = 1e-11;
  const Body followed[] = {Body::sun, Body::earth, Body::moon};
  std::string problem;
  const auto table = SolarSystemTable::build(kFirstJd, kLastJd, &problem);
  ASSERT_TRUE(table) << problem;
  std::vector<double> seams;
  const auto first = static_cast<long long>(
      std::floor((table->first_jd() - SolarSystemTable::kGridOriginJd) / table->segment_days()));
  for (long long k = first; table->segment_days() * static_cast<double>(k) <
                            table->last_jd() - SolarSystemTable::kGridOriginJd;
       ++k)
    if (const double seam = table->library_seam(k); !std::isnan(seam)) seams.push_back(seam);
  ASSERT_EQ(seams.size(), 3u);
  EXPECT_NEAR(seams[1] - seams[0], kYearOfSeamsDays, 1.0);
  EXPECT_NEAR(seams[2] - seams[1], kYearOfSeamsDays, 1.0);
  EphemerisSession session(default_ephemeris_path());
  for (const double seam : seams) {
    for (const double aside : {-0.5, -1e-6, 1e-6, 0.5}) {  // days
      BodyStates states;
      table->states(seam, aside, states);
      for (Body body : followed) {
        BodyState library;
        ASSERT_TRUE(session.state(body, seam + aside, library, &problem)) << problem;
        EXPECT_LT(norm(states.position[static_cast<std::size_t>(body)] - library.position), kFollowedAu)
            << kBodyName[static_cast<int>(body)] << " at JD " << seam << " " << aside;
      }
    }
    BodyStates before, after;
    table->states(seam, -1e-6, before);
    table->states(seam, 1e-6, after);
    EXPECT_GT(norm(after.position[0] - before.position[0]), kSmallestJumpAu) << seam;
  }
}

TEST(SolarSystemTable, PositionsAreTheStatesPositions) {
  std::string problem;
  const auto table = SolarSystemTable::build(2460000.5, 2460100.5, &problem);
  ASSERT_TRUE(table) << problem;
  BodyStates s;
  std::array<Vec3, kBodyCount> p;
  for (double jd : {table->first_jd(), 2460031.25, table->first_jd() + table->segment_days(),
                    table->last_jd()}) {
    table->states(jd, s);
    table->positions(jd, p);
    for (std::size_t b = 0; b < kBodyCount; ++b) EXPECT_EQ(norm(p[b] - s.position[b]), 0.0);
  }
}

}  // namespace
}  // namespace zorvant::ephemeris
