#include "catalogue/orbit_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/constants.h"
#include "orbits/clone_sampler.h"

namespace zorvant {
namespace {

std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(ZORVANT2_SOURCE_DIR) / "tests" / "catalogue" / "orbit_files" / name;
}
// JPL's answer for Apophis beside the project, or an empty path when it is absent.
std::filesystem::path apophis_answer() {
  const std::filesystem::path file = std::filesystem::path(ZORVANT2_SOURCE_DIR) / ".." / "shared" /
                                     "data" / "sbdb_apophis_orbit199.json";
  return std::filesystem::exists(file) ? file : std::filesystem::path();
}

double relative_difference(const EclipticState& a, const EclipticState& b) {
  return std::max(norm(a.r - b.r) / norm(b.r), norm(a.v - b.v) / norm(b.v));
}

// The elements of the answer as it prints them (orbit.elements, by name).
constexpr double kA = 0.9224383019077086, kN = 1.112495037603281, kPeriod = 323.596949048484;
constexpr double kMeanAnomaly = 180.429373045644;

TEST(SbdbFile, ApophisIsReadWithItsA2AndCovarianceAndAgreesWithItsOwnAAndMeanMotion) {
  const std::filesystem::path path = apophis_answer();
  if (path.empty()) GTEST_SKIP() << "../shared/data/sbdb_apophis_orbit199.json is absent";
  const TextReading<FileOrbit> read = read_orbit_file(path.string());
  ASSERT_TRUE(read) << read.refusal;
  const FileOrbit& orbit = *read.value;
  EXPECT_EQ(orbit.designation, "99942  ");
  EXPECT_EQ(orbit.absolute_magnitude, 19.7);
  EXPECT_EQ(orbit.set, ElementSet::cometary);
  EXPECT_EQ(orbit.epoch_jd, 2454733.5);
  EXPECT_EQ(orbit.non_gravity.a2, -5.592840054057059E-14);
  ASSERT_EQ(orbit.fitted, std::vector<NonGravityParameter>{NonGravityParameter::a2});
  ASSERT_EQ(orbit.covariance.size(), 49u);
  // Rows in the set's order (q e i node peri tp A2): the file's q-q, tp-tp and q-A2 entries.
  EXPECT_EQ(orbit.covariance[0], 2.250437378457998E-17);
  EXPECT_EQ(orbit.covariance[5 * 7 + 5], 2.501437350446983E-11);
  EXPECT_EQ(orbit.covariance[0 * 7 + 6], 7.744081722922498E-23);

  // Its own a, n and period from q and e with GM = k^2; M from the perihelion passage.
  const double q = orbit.elements[0], e = orbit.elements[1];
  const double a = q / (1.0 - e);
  const double n = kGaussianK / std::sqrt(a * a * a) / kRadiansPerDegree;  // deg/day
  EXPECT_NEAR(a, kA, 1e-15);
  EXPECT_NEAR(n, kN, 2e-15);
  EXPECT_NEAR(360.0 / n, kPeriod, 1e-12);
  const double mean = n * ((orbit.epoch_jd - kModifiedJulianDayOffset) - orbit.elements[5]);
  // The printed M and t_p agree to 2e-10 degrees (16 microseconds of t_p).
  EXPECT_NEAR(mean + 360.0, kMeanAnomaly, 1e-9);
}

// The OEF files composed from the same answer (EQU with the covariance turned by its Jacobian,
// KEP without one) give the answer's state and parameters.
TEST(OefFile, ApophisInEquinoctialAndKeplerianElementsIsTheDatabasesOrbit) {
  const std::filesystem::path path = apophis_answer();
  if (path.empty()) GTEST_SKIP() << "../shared/data/sbdb_apophis_orbit199.json is absent";
  const FileOrbit sbdb = *read_orbit_file(path.string()).value;
  const EclipticState expected = state_of_element_set(sbdb.set, sbdb.elements, sbdb.epoch_jd);
  for (const char* name : {"apophis.eq1", "apophis.ke0"}) {
    const TextReading<FileOrbit> read = read_orbit_file(fixture(name).string());
    ASSERT_TRUE(read) << read.refusal;
    const FileOrbit& orbit = *read.value;
    EXPECT_EQ(orbit.designation, "99942  ") << name;  // "99942 Apophis" in the .ke0
    EXPECT_EQ(orbit.absolute_magnitude, 19.7) << name;
    EXPECT_EQ(orbit.epoch_jd, 2454733.5) << name;
    const EclipticState state = state_of_element_set(orbit.set, orbit.elements, orbit.epoch_jd);
    EXPECT_LT(relative_difference(state, expected), 1e-14) << name;
  }
  const FileOrbit eq1 = *read_orbit_file(fixture("apophis.eq1").string()).value;
  EXPECT_EQ(eq1.set, ElementSet::equinoctial);
  EXPECT_NEAR(eq1.non_gravity.a2, sbdb.non_gravity.a2, 1e-29);
  ASSERT_EQ(eq1.covariance.size(), 49u);
  EXPECT_NEAR(std::sqrt(eq1.covariance[48]), 2.201e-14, 1e-17);  // A2's sigma, AU/day^2
  const FileOrbit ke0 = *read_orbit_file(fixture("apophis.ke0").string()).value;
  EXPECT_EQ(ke0.set, ElementSet::keplerian);
  EXPECT_TRUE(ke0.covariance.empty());
  EXPECT_FALSE(ke0.non_gravity.any());
}

// ESA's .ke1 of Apophis as the NEO Coordination Centre serves it (a solution with A2 fitted): LSP
// names the model, its two parameters and the one fitted (A2), NGR gives the area-to-mass ratio and
// A2 in 1e-10 AU/day^2, COV the 28 values of the 7 x 7 upper triangle in those units; the comment
// lines among the records (RMS, SNR, da/dt) and the COR block are passed over. The square roots of
// the covariance's diagonal are the file's own RMS line.
TEST(OefFile, TheCoordinationCentresApophisIsReadWithItsA2AndItsCovarianceInTheRmsLinesUnits) {
  const TextReading<FileOrbit> read = read_orbit_file(fixture("apophis_esa.ke1").string());
  ASSERT_TRUE(read) << read.refusal;
  const FileOrbit& orbit = *read.value;
  EXPECT_EQ(orbit.designation, "99942  ");
  EXPECT_EQ(orbit.set, ElementSet::keplerian);
  EXPECT_EQ(orbit.epoch_jd, 2400000.5 + 61000.0);
  EXPECT_EQ(orbit.absolute_magnitude, 18.893);
  EXPECT_EQ(orbit.non_gravity.area_to_mass, 0.0);
  EXPECT_DOUBLE_EQ(orbit.non_gravity.a2, -2.90010329254113e-14);  // AU/day^2
  ASSERT_EQ(orbit.fitted.size(), 1u);
  EXPECT_EQ(orbit.fitted[0], NonGravityParameter::a2);
  ASSERT_EQ(orbit.covariance.size(), 49u);
  // The RMS line, A2's in 1e-10 AU/day^2 as NGR gives it.
  const double rms[7] = {1.36838e-10, 1.39518e-09, 1.55237e-07, 7.58900e-06, 8.15478e-06, 9.36391e-07,
                         2.32321e-06 * 1e-10};
  for (std::size_t k = 0; k < 7; ++k)
    EXPECT_NEAR(std::sqrt(orbit.covariance[k * 7 + k]) / rms[k], 1.0, 5e-6) << k;
}

// 1e5 clones of the answer's orbit: their covariance about the nominal is the file's, each entry
// within five of its standard errors, sqrt((C_ii C_jj + C_ij^2) / N).
TEST(SbdbFile, TheClonesCovarianceIsTheFilesWithinItsStatisticalError) {
  const std::filesystem::path path = apophis_answer();
  if (path.empty()) GTEST_SKIP() << "../shared/data/sbdb_apophis_orbit199.json is absent";
  const FileOrbit orbit = *read_orbit_file(path.string()).value;
  std::string problem;
  const auto sampler = CloneSampler::make(fitted_values(orbit), orbit.covariance, &problem);
  ASSERT_TRUE(sampler) << problem;
  EXPECT_EQ(sampler->clipped(), 0);
  constexpr int kClones = 100000;
  constexpr std::size_t n = 7;
  const std::vector<double> nominal = sampler->clone(1, 0);
  std::vector<double> sum(n * n, 0.0);
  for (int k = 1; k <= kClones; ++k) {
    const std::vector<double> c = sampler->clone(1, static_cast<std::uint64_t>(k));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) sum[i * n + j] += (c[i] - nominal[i]) * (c[j] - nominal[j]);
  }
  const std::vector<double>& cov = orbit.covariance;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const double sample = sum[i * n + j] / kClones;
      const double error = std::sqrt((cov[i * n + i] * cov[j * n + j] + cov[i * n + j] * cov[i * n + j]) / kClones);
      EXPECT_NEAR(sample, cov[i * n + j], 5.0 * error) << i << ", " << j;
    }
  // A clone carries the drawn A2 into its non-gravitational parameters.
  const FileOrbit clone = with_fitted_values(orbit, sampler->clone(1, 1));
  EXPECT_EQ(clone.non_gravity.a2, sampler->clone(1, 1)[6]);
  EXPECT_NE(clone.non_gravity.a2, orbit.non_gravity.a2);
}

// A small KEP file with a 6 x 6 covariance: the base that the bad cases below break one way each.
const char* const kKeplerianFile =
    "format  = 'OEF2.0'\n"
    "rectype = 'ML'\n"
    "refsys  = ECLM J2000\n"
    "END_OF_HEADER\n"
    "2004MN4\n"
    " KEP   0.92 0.19 3.3 204.4 126.4 180.4\n"
    " MJD     54733.000000000 TDT\n"
    " MAG  19.700  0.250\n"
    " LSP   0  0    6\n"
    " COV  1e-18 0 0\n"
    " COV  0 0 0\n"
    " COV  1e-16 0 0\n"
    " COV  0 0 1e-12\n"
    " COV  0 0 0\n"
    " COV  1e-10 0 0\n"
    " COV  1e-10 5e-11 1e-10\n"
    " NOR  5.0 1.0 2.0\n"
    "! EIG  1e-9 2e-9\n"
    " APR  0.5 0.25\n";

std::string with(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(OefFile, TheBaseOfTheBadCasesIsRead) {
  const TextReading<FileOrbit> read = read_oef(kKeplerianFile, "k.ke1");
  ASSERT_TRUE(read) << read.refusal;
  EXPECT_EQ(read.value->designation, "2004MN4");
  EXPECT_EQ(read.value->covariance.size(), 36u);
  EXPECT_EQ(read.value->covariance[5 * 6 + 4], 5e-11);  // the upper triangle mirrored
}

struct BadFile {
  std::string text;
  const char* refusal;
};

TEST(OefFile, EachBadFileIsRefusedInOneLineThatNamesItsLine) {
  const std::string base = kKeplerianFile;
  const BadFile cases[] = {
      {with(base, "'ML'", "'1L'"), "k.ke1: line 2: rectype '1L' (one line per orbit) is not read, only 'ML'"},
      {with(base, "ECLM J2000", "EQUM J2000"),
       "k.ke1: line 3: a reference system other than ECLM J2000: \"EQUM J2000\""},
      {with(base, "'OEF2.0'", "OEF1.1"), "k.ke1: line 1: a format other than OEF2.0: \"OEF1.1\""},
      {with(base, "END_OF_HEADER", "! no end"),
       "k.ke1: line 5: a header line that is not \"key = value\": \"2004MN4\""},
      {"format = OEF2.0\n! nothing more\n", "k.ke1: no END_OF_HEADER line"},
      {with(base, "refsys  = ", "refsys   "),
       "k.ke1: line 3: a header line that is not \"key = value\": \"refsys   ECLM J2000\""},
      {with(base, "2004MN4\n", ""), "k.ke1: line 5: a record where the object's name belongs"},
      {with(base, " KEP ", " ATT "),
       "k.ke1: line 6: a record \"ATT\" that is not read (orbits are read from KEP, EQU, COM or CAR)"},
      {with(base, " 180.4\n", "\n"), "k.ke1: line 6: KEP needs 6 values, has 5"},
      {with(base, " 180.4\n", " 180.4 7\n"), "k.ke1: line 6: KEP has more than 6 values"},
      {with(base, " 0.19 ", " 0.19x "), "k.ke1: line 6: a value that is not a number: \"0.19x\""},
      {with(base, " 0.19 ", " 1.5 "), "k.ke1: line 6: an eccentricity outside [0, 1)"},
      {with(base, " MJD ", " KEP   0.92 0.19 3.3 204.4 126.4 180.4\n MJD "),
       "k.ke1: line 7: a second element record: one orbit is read a file"},
      {with(base, " MJD     54733.000000000 TDT\n", ""), "k.ke1: no MJD epoch record"},
      {with(base, " TDT", " UTC"), "k.ke1: line 7: an epoch whose time scale is not TDT"},
      {with(base, " LSP   0  0    6", " LSP   2  1    7  1"), "k.ke1: line 9: a comet model (LSP model 2) is not read"},
      {with(base, " LSP   0  0    6", " LSP   1  2    6  2"),
       "k.ke1: line 9: LSP dimension 6 with 1 codes of fitted parameters where 0 belong"},
      {with(base, " LSP   0  0    6", " LSP   0  1    6"),
       "k.ke1: line 9: non-gravitational parameters without a model (LSP 0)"},
      {with(base, " LSP   0  0    6", " LSP   1  1    7  5"),
       "k.ke1: line 9: an unknown non-gravitational parameter code \"5\""},
      {with(base, " LSP   0  0    6", " LSP   1  2    7  2\n NGR 0 -2.9e-4"),
       "k.ke1: line 11: COV gives 21 values where 7 parameters need 28"},
      {with(base, " LSP   0  0    6", " LSP   1  2    7  2"),
       "k.ke1: line 9: fitted non-gravitational parameters without an NGR record"},
      {with(base, " COV  1e-10 5e-11 1e-10\n", " COV  1e-10 5e-11\n"), "k.ke1: line 10: COV gives 20 values where 6 parameters need 21"},
      {with(base, " COV  1e-18 0 0\n", " COV  1e-18 1e-16 0\n"),
       "k.ke1: line 10: a covariance that is not positive semi-definite (an eigenvalue of its "
       "correlation matrix is -9.000000)"},
      {with(base, "1e-10 5e-11 1e-10", "1e-10 5e-11 -1e-10"), "k.ke1: line 10: a negative variance in row 6 of the covariance"},
  };
  for (const BadFile& c : cases) {
    const TextReading<FileOrbit> read = read_oef(c.text, "k.ke1");
    EXPECT_FALSE(read) << c.refusal;
    EXPECT_EQ(read.refusal, c.refusal);
  }
}

TEST(OefFile, AFileWithoutCovarianceIsAnOrbitWithoutUncertainty) {
  std::string text = kKeplerianFile;
  text = text.substr(0, text.find(" COV"));
  const TextReading<FileOrbit> read = read_oef(text, "k.ke0");
  ASSERT_TRUE(read) << read.refusal;
  EXPECT_TRUE(read.value->covariance.empty());
}

// A small answer of the database: cometary elements, A2 with the inverse-square g(r), and a
// covariance with its labels in the database's order.
const char* const kAnswer = R"({
  "object": {"des": "2004 MN4"},
  "phys_par": [{"name": "H", "value": "19.7"}],
  "orbit": {
    "epoch": "2454733.5",
    "elements": [
      {"name": "e", "label": "e", "value": ".19"}, {"name": "a", "label": "a", "value": ".92"},
      {"name": "q", "label": "q", "value": ".7452"}, {"name": "i", "label": "i", "value": "3.3"},
      {"name": "om", "label": "node", "value": "204.4"}, {"name": "w", "label": "peri", "value": "126.4"},
      {"name": "ma", "label": "M", "value": "180.4"}, {"name": "tp", "label": "tp", "value": "2454894.9"}],
    "model_pars": [
      {"name": "A2", "kind": "EST", "value": "-5.5E-14"}, {"name": "ALN", "kind": "SET", "value": "1."},
      {"name": "NK", "kind": "SET", "value": "0."}, {"name": "NM", "kind": "SET", "value": "2."},
      {"name": "R0", "kind": "SET", "value": "1."}],
    "covariance": {
      "epoch": "2454733.5",
      "labels": ["e", "q", "tp", "node", "peri", "i", "A2"],
      "data": [["1E-16", "0", "0", "0", "0", "0", "0"], ["0", "4E-16", "0", "0", "0", "0", "0"],
               ["0", "0", "1E-10", "0", "0", "0", "0"], ["0", "0", "0", "1E-9", "0", "0", "0"],
               ["0", "0", "0", "0", "1E-9", "0", "0"], ["0", "0", "0", "0", "0", "1E-12", "0"],
               ["0", "0", "0", "0", "0", "0", "4E-28"]]
    }
  }
})";

TEST(SbdbFile, TheSmallAnswerIsReadInTheSetsOrder) {
  const TextReading<FileOrbit> read = read_sbdb(kAnswer, "a.json");
  ASSERT_TRUE(read) << read.refusal;
  const FileOrbit& orbit = *read.value;
  EXPECT_EQ(orbit.designation, "2004 MN");
  EXPECT_EQ(orbit.elements, (ElementValues{0.7452, 0.19, 3.3, 204.4, 126.4, 2454894.9 - 2400000.5}));
  EXPECT_EQ(orbit.covariance[0], 4e-16);       // q first
  EXPECT_EQ(orbit.covariance[1 * 7 + 1], 1e-16);  // then e
  EXPECT_EQ(orbit.covariance[5 * 7 + 5], 1e-10);  // tp last of the six
  // Without a covariance: the cometary elements alone.
  const std::string bare = std::string(kAnswer).substr(0, std::string(kAnswer).find(",\n    \"covariance\"")) + "}}";
  const TextReading<FileOrbit> without = read_sbdb(bare, "a.json");
  ASSERT_TRUE(without) << without.refusal;
  EXPECT_TRUE(without.value->covariance.empty());
  EXPECT_EQ(without.value->non_gravity.a2, -5.5e-14);
  // A covariance at another epoch with its own elements: the orbit is taken there.
  const std::string elsewhere = with(with(kAnswer, R"("epoch": "2454733.5",
      "labels")", R"("epoch": "2455000.5", "elements": [{"label": "e", "value": ".2"},
      {"label": "q", "value": ".75"}, {"label": "i", "value": "3.3"}, {"label": "node", "value": "204.4"},
      {"label": "peri", "value": "126.4"}, {"label": "tp", "value": "2455100.5"}],
      "labels")"), "", "");
  const TextReading<FileOrbit> moved = read_sbdb(elsewhere, "a.json");
  ASSERT_TRUE(moved) << moved.refusal;
  EXPECT_EQ(moved.value->epoch_jd, 2455000.5);
  EXPECT_EQ(moved.value->elements[1], 0.2);
}

TEST(SbdbFile, EachBadAnswerIsRefusedInOneLineThatNamesItsField) {
  const std::string base = kAnswer;
  const BadFile cases[] = {
      {"{ not json", "a.json: not a JSON answer of the small-body database"},
      {with(base, R"("des": "2004 MN4")", R"("fullname": "x")"), "a.json: object.des: missing"},
      {with(base, R"("epoch": "2454733.5",
    "elements")", R"("epoch": 2454733.5,
    "elements")"), "a.json: orbit.epoch: not a number in a string"},
      {with(base, R"("NM", "kind": "SET", "value": "2.")", R"("NM", "kind": "SET", "value": "2.5")"),
       "a.json: orbit.model_pars[3]: a g(r) other than (1 AU/r)^2: NM = 2.5"},
      {with(base, R"({"name": "A2", "kind": "EST", "value": "-5.5E-14"})",
            R"({"name": "DT", "kind": "EST", "value": "10."})"),
       "a.json: orbit.model_pars[0]: DT is not read (only A1, A2, A3 with g(r) = (1 AU/r)^2)"},
      {with(base, R"({"name": "A2", "kind": "EST", "value": "-5.5E-14"})",
            R"({"name": "AMRAT", "kind": "EST", "value": "1E-3"})"),
       "a.json: orbit.model_pars[0]: AMRAT is not read (only A1, A2, A3 with g(r) = (1 AU/r)^2)"},
      {with(base, R"("epoch": "2454733.5",
      "labels")", R"("epoch": "2455000.5",
      "labels")"),
       "a.json: orbit.covariance: its epoch differs from the orbit's and it gives no elements of its own"},
      {with(base, R"(["e", "q", "tp", "node")", R"(["e", "q", "tp", "om")"), "a.json: orbit.covariance.labels: no label node"},
      {with(base, R"("peri", "i", "A2"])", R"("peri", "i", "S0"])"),
       "a.json: orbit.covariance.labels: a label \"S0\" that is not read"},
      {with(base, R"("peri", "i", "A2"])", R"("peri", "i", "tp"])"),
       "a.json: orbit.covariance.labels: the label \"tp\" given twice"},
      {with(base, R"({"name": "A2", "kind": "EST", "value": "-5.5E-14"}, )", ""),
       "a.json: orbit.covariance.labels: a label \"A2\" without its estimated value in orbit.model_pars"},
      {with(base, R"(["1E-16", "0", "0", "0", "0", "0", "0"])", R"(["1E-16", "1E-16", "0", "0", "0", "0", "0"])"),
       "a.json: orbit.covariance.data: a covariance that is not symmetric (row 1, column 2)"},
      {with(base, R"(["1E-16", "0", "0", "0", "0", "0", "0"], )", ""), "a.json: orbit.covariance.data: 6 rows for 7 labels"},
      {with(base, R"("value": ".19")", R"("value": "1.19")"),
       "a.json: orbit.elements: an eccentricity outside [0, 1): only elliptic orbits are followed"},
      {with(base, R"("value": "3.3")", R"("value": "3.3.3")"),
       "a.json: orbit.elements[3].value: not a number: \"3.3.3\""},
  };
  for (const BadFile& c : cases) {
    const TextReading<FileOrbit> read = read_sbdb(c.text, "a.json");
    EXPECT_FALSE(read) << c.refusal;
    EXPECT_EQ(read.refusal, c.refusal);
  }
}

// Every cut of a good file is read or refused in one line: never a crash or a hang.
TEST(OrbitFile, EveryTruncatedFileIsReadOrRefusedInOneLine) {
  std::ifstream eq1(fixture("apophis.eq1"));
  const std::string oef((std::istreambuf_iterator<char>(eq1)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(oef.empty());
  const std::string json = kAnswer;
  for (const std::string* text : {&oef, &json}) {
    for (std::size_t length = 0; length <= text->size(); ++length) {
      const std::string cut = text->substr(0, length);
      const TextReading<FileOrbit> read = text == &oef ? read_oef(cut, "f") : read_sbdb(cut, "f");
      if (read) continue;
      EXPECT_EQ(read.refusal.rfind("f: ", 0), 0u) << length;
      EXPECT_EQ(read.refusal.find('\n'), std::string::npos) << length;
    }
  }
}

TEST(OrbitFile, AFileThatCannotBeOpenedIsNamed) {
  const TextReading<FileOrbit> read = read_orbit_file("/nonexistent/x.eq1");
  EXPECT_FALSE(read);
  EXPECT_EQ(read.refusal, "/nonexistent/x.eq1: cannot be read: No such file or directory");
}

}  // namespace
}  // namespace zorvant
