#include "integration/perturb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "dialogue/console_output.h"
#include "integration/close_approach_log.h"
#include "integration/extrapolation.h"
#include "support/run_binary.h"

namespace zorvant {
namespace {

using testing::read_file;
using testing::TempFolder;

constexpr double kEarthMass = 3.04043264e-06;  // solar masses
constexpr double kEarthRadius = 6378.14 * kAuPerKm;  // AU
constexpr double kEpoch = 2451545.0;           // JD of t = 0
constexpr int kEarthCode = 3;
const std::string kHeaderLine = std::string(" ") + kCloseApproachHeader + "\n";

// One planet in slot 1 (body number 3, the Earth's code) on a circular orbit at 1 AU, and one
// massless body in slot 2 (body number 10) placed relative to it.
class Interaction : public ::testing::Test {
 protected:
  void SetUp() override {
    set_span_independent_constants();
    set_remaining_constants();
    groups::julito.epoch_jd = kEpoch;
    groups::primor[1] = kEarthCode;
    groups::nplaini[kEarthCode] = kEarthCode;
    groups::primor[2] = kAsteroidBody;
    groups::nplaini[kAsteroidBody] = kAsteroidBody;
    approach.fill(kApproaching);
    set_console_out(&console);
    ASSERT_TRUE(close_approach_log().open(clo_name));
  }
  void TearDown() override {
    close_approach_log().close();
    set_console_out(nullptr);
  }

  // The planet (GM in AU^3/yr^2, radius in AU) and the body at rho (AU) from it with relative
  // velocity w (AU/yr); the same state at the start and the middle of the step.
  void place(double gm, double radius, const Vec3& rho, const Vec3& w) {
    const double two_pi = 2.0 * (4.0 * std::atan(1.0));
    groups::pmass[1] = gm;
    groups::pmass[2] = 0.0;
    rplan[1] = radius;
    rplan[2] = 0.0;
    pos[1] = {1.0, 0.0, 0.0};
    vel[1] = {0.0, two_pi, 0.0};
    pos[2] = pos[1] + rho;
    vel[2] = vel[1] + w;
    rhel[1] = norm(pos[1]);
    rhel[2] = norm(pos[2]);
    pos0 = pos;
    vel0 = vel;
  }
  void step(double h) {
    perturb(pos, vel, pos0, vel0, rhel, ntot, npl, rplan, groups::pmass, colpairs, enclist, h, h,
            approach, closelist, remlist);
  }
  std::string clo_text() {
    close_approach_log().close();
    return read_file(clo_name);
  }

  TempFolder folder;
  std::string clo_name = (folder / "K02A29A.clo").string();
  std::ostringstream console;
  SlotVectors pos{}, vel{}, pos0{}, vel0{};
  SlotValues rhel{}, rplan{};
  int ntot = 2, npl = 1;
  IntList colpairs, enclist, closelist, remlist;
  SlotInts approach{};
};

struct LoggedCase {
  const char* what;
  double gm;          // AU^3/yr^2
  double radius;      // AU
  double rho;         // pericentre distance, AU, along the ecliptic pole
  double w;           // speed at pericentre, AU/yr, along the Sun-planet line
  const char* record;
};

// A body starting at the pericentre of its planet-centred orbit is evaluated after the first
// substep (h/10), since approach flags start approaching: JDclose = epoch + 365.25 (2 h / 10).
TEST_F(Interaction, ClosestApproachesAreLoggedWithTheirCaps) {
  const double earth_gm = kGaussK2 * kEarthMass;
  const LoggedCase cases[] = {
      {"plain", earth_gm, kEarthRadius, 3 * kEarthRadius, 2.0,
       "    2451545.04       3.0      9.48      1.0616    3"},
      {"150 km/s", earth_gm, kEarthRadius, 3 * kEarthRadius, 150 * kKmPerSecInAuPerYear,
       "    2451545.04       3.0     99.99     99.9990    3"},
      {"deep well", 1.0, 1e-3, 2.5e-3, 20.5,
       "    2451545.04       2.5     97.18    -99.9990    3"},
  };
  constexpr double h = 0.0005;  // years
  std::string expected = kHeaderLine;
  for (const auto& c : cases) {
    approach.fill(kApproaching);
    place(c.gm, c.radius, Vec3{0, 0, c.rho}, Vec3{c.w, 0, 0});
    step(h);
    expected += std::string(c.record) + "\n";
    EXPECT_EQ(enclist.count, 1) << c.what;
    EXPECT_EQ(colpairs.count, 0) << c.what;
  }
  EXPECT_EQ(clo_text(), expected);
  EXPECT_EQ(console.str(), "");
}

TEST_F(Interaction, PericentreInsideThePlanetIsACollision) {
  place(kGaussK2 * kEarthMass, kEarthRadius, Vec3{0, 0, 0.5 * kEarthRadius}, Vec3{4.0, 0, 0});
  // Where the body is one substep (h/10) after the start.
  EncounterState y = {pos0[1].x, pos0[1].y, pos0[1].z, vel0[1].x, vel0[1].y, vel0[1].z,
                      pos0[2].x, pos0[2].y, pos0[2].z, vel0[2].x, vel0[2].y, vel0[2].z};
  double tau = 0.0, dist = 0.0;
  groups::a.planet_gm = groups::pmass[1];
  sextra(12, 0.0005 / 10, kEncounterTolerance, tau, y, dist);
  step(0.0005);
  const std::string lines = " IMMINENT COLLISION WITH PLANET  3\n PLEASE, EVACUATE THE PLANET\n";
  EXPECT_EQ(console.str(), lines);
  EXPECT_EQ(clo_text(), kHeaderLine + "    2451545.04       0.5     18.96      2.3696    3\n" + lines);
  ASSERT_EQ(colpairs.count, 2);
  EXPECT_EQ(colpairs.item[0], 1);
  EXPECT_EQ(colpairs.item[1], 2);
  // The body keeps the state of the moment of the collision, one substep after the start.
  EXPECT_EQ(enclist.count, 1);
  EXPECT_EQ(enclist.item[0], kAsteroidBody);
  EXPECT_EQ(pos[2].x, y[6]);
  EXPECT_EQ(pos[2].z, y[8]);
  EXPECT_EQ(rhel[2], norm(pos[2]));
  EXPECT_EQ(approach[kAsteroidBody], kApproaching);
}

TEST_F(Interaction, SecondCollisionOfTheSameBodyIsDropped) {
  // Two Earth-like planets one Earth radius apart, the body half-way between them: it collides with
  // both, but only the first collision's result is kept.
  const double gm = kGaussK2 * kEarthMass;
  place(gm, kEarthRadius, Vec3{0, 0, 0.5 * kEarthRadius}, Vec3{4.0, 0, 0});
  npl = 2;
  ntot = 3;
  pos[3] = pos[2];
  vel[3] = vel[2];
  rhel[3] = rhel[2];
  pos[2] = pos[1] + Vec3{0, 0, kEarthRadius};
  vel[2] = vel[1];
  rhel[2] = norm(pos[2]);
  groups::pmass[2] = gm;
  groups::pmass[3] = 0.0;
  rplan[2] = kEarthRadius;
  rplan[3] = 0.0;
  groups::primor[2] = kEarthCode;
  groups::primor[3] = kAsteroidBody;
  pos0 = pos;
  vel0 = vel;
  step(0.0005);
  const std::string lines = " IMMINENT COLLISION WITH PLANET  3\n PLEASE, EVACUATE THE PLANET\n";
  EXPECT_EQ(console.str(), lines + lines);
  ASSERT_EQ(colpairs.count, 2);
  EXPECT_EQ(colpairs.item[0], 1);
  EXPECT_EQ(colpairs.item[1], 3);
  EXPECT_EQ(enclist.count, 1);
}

TEST_F(Interaction, ApproachBeyondTheLoggedZoneIsIntegratedButNotLogged) {
  const double gm = kGaussK2 * kEarthMass;
  const double hill = hill_radius(gm, 1.0);
  place(gm, kEarthRadius, Vec3{0, 0, 2.2 * hill}, Vec3{0.5, 0, 0});
  step(0.005);
  EXPECT_EQ(enclist.count, 1);
  EXPECT_EQ(closelist.count, 0);  // it ends the step more than 2 Hill radii away
  EXPECT_EQ(clo_text(), kHeaderLine);
}

// Which bodies are integrated as encounters: the middle-of-step test against |vr| |h| + 3 R_H and
// the start-of-step test against 3 R_H, both strict.
TEST_F(Interaction, EncounterZoneTests) {
  const double gm = kGaussK2 * kEarthMass;
  const double hill = hill_radius(gm, 1.0);
  constexpr double h = 0.005;  // years
  // vr: the body's speed away from the planet along the ecliptic pole, AU/yr.
  struct Case { const char* what; double middle, start, vr; bool encounter; };
  const Case cases[] = {
      {"far at both", 3.3 * hill, 3.3 * hill, 0.0, false},
      {"start inside", 3.3 * hill, 2.99 * hill, 0.0, true},
      {"could come close", 3.3 * hill, 3.3 * hill, -0.4 * hill / h, true},
      {"as fast receding", 3.3 * hill, 3.3 * hill, 0.4 * hill / h, true},  // |vr| counts
      {"slow", 3.3 * hill, 3.3 * hill, 0.2 * hill / h, false},
  };
  for (const auto& c : cases) {
    place(gm, kEarthRadius, Vec3{0, 0, c.start}, Vec3{0, 0, 0});
    pos[2] = pos[1] + Vec3{0, 0, c.middle};
    vel[2] = vel[1] + Vec3{0, 0, c.vr};
    const Vec3 before = vel[2];
    step(h);
    EXPECT_EQ(enclist.count, c.encounter ? 1 : 0) << c.what;
    if (!c.encounter) {
      // The ordinary kick: the planet's pull on the body less its pull on the Sun, over h.
      const Vec3 d = pos[1] - pos[2];
      const double D = norm(d);
      const Vec3 expected = before + h * (gm / (D * D * D) * d - gm * pos[1]);
      EXPECT_NEAR(vel[2].z, expected.z, 1e-12) << c.what;
      EXPECT_NEAR(vel[2].x, expected.x, 1e-12) << c.what;
    }
  }
  EXPECT_EQ(clo_text(), kHeaderLine);
}

TEST_F(Interaction, RemovedSlotsAreSkippedAndNotANumberEnds) {
  place(kGaussK2 * kEarthMass, kEarthRadius, Vec3{0, 0, 1e-3}, Vec3{1.0, 0, 0});
  remlist.append(2);
  const Vec3 before = vel[2];
  step(0.005);
  EXPECT_EQ(enclist.count, 0);
  EXPECT_EQ(vel[2].x, before.x);

  // A body whose state is not a number completes the step (not a number) and nothing is logged.
  remlist.clear();
  pos0[2] = pos[2] = Vec3{std::nan(""), 0, 0};
  step(0.005);
  EXPECT_TRUE(std::isnan(vel[2].x));
  EXPECT_EQ(clo_text(), kHeaderLine);
}

TEST_F(Interaction, BackwardStepLogsTheApproachBehindInTime) {
  // The same pass forwards and, mirrored, backwards: moving away from the planet forwards in time
  // is approaching it backwards. Both logs show the same pericentre, speed and energy.
  const double gm = kGaussK2 * kEarthMass;
  const Vec3 offset{2.0 * 0.0001, 0, 3 * kEarthRadius};  // AU from the planet
  place(gm, kEarthRadius, Vec3{-offset.x, 0, offset.z}, Vec3{2.0, 0, 0});
  step(0.0005);
  approach.fill(kApproaching);
  place(gm, kEarthRadius, offset, Vec3{2.0, 0, 0});
  step(-0.0005);
  const std::string text = clo_text();
  const std::size_t first = kHeaderLine.size(), second = first + 52;
  ASSERT_EQ(text.size(), second + 52) << text;
  EXPECT_EQ(text.substr(second + 14, 37), text.substr(first + 14, 37)) << text;
  EXPECT_LT(std::stod(text.substr(second, 14)), kEpoch);
  EXPECT_GT(std::stod(text.substr(first, 14)), kEpoch);
}

TEST(CloseApproachLog, EveryRunAppendsItsHeader) {
  TempFolder folder;
  const auto name = (folder / "00433  .clo").string();
  CloseApproachLog log;
  ASSERT_TRUE(log.open(name));
  log.write_record(2451545.004999, 12345.67, 99.98999786376953, -99.9990005493164, 3);
  log.close();
  ASSERT_TRUE(log.open(name));
  log.close();
  const std::string record = "    2451545.00   12345.7     99.99    -99.9990    3\n";
  EXPECT_EQ(record.size(), 52u);
  EXPECT_EQ(kHeaderLine.size(), 55u);
  EXPECT_EQ(read_file(name), kHeaderLine + record + kHeaderLine);
}

}  // namespace
}  // namespace zorvant
