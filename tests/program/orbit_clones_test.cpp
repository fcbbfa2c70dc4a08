// Orbit files and their clones as a user meets them: zorvant2 approaches --orbit FILE... with and
// without --clones, the refusals of what cannot be taken, and the dialogue started with --orbit.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

const std::string kHeader =
    "designation,name,planet,jd,date_tt,distance_au,distance_km,distance_radii,speed_km_s,"
    "energy_au2_yr2,collision,v_inf_km_s,h_mag,model";
const std::string kCloneHeader =
    ",clones,t_sigma_s,distance_min_km,distance_max_km,impact_probability,impact_probability_sigma,"
    "impact_probability_upper_95,nominal";

std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(ZORVANT2_SOURCE_DIR) / "tests" / "catalogue" / "orbit_files" / name;
}

class OrbitClones : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(apophis)) GTEST_SKIP() << apophis << " is absent";
  }
  BinaryRun zorvant2(const std::vector<std::string>& arguments, const std::string& input = "") {
    return run_zorvant2(folder.path(), input, std::chrono::seconds(300), "",
                        {"ZORVANT2_CACHE=" + (cache / "cache").string()}, arguments);
  }
  BinaryRun survey(const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"approaches", "--orbit", apophis.string(), "--model", "precise",
                                          "--span", "30", "--body", "earth"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return zorvant2(arguments);
  }
  const std::filesystem::path apophis = std::filesystem::path(ZORVANT2_SOURCE_DIR) / ".." / "shared" /
                                        "data" / "sbdb_apophis_orbit199.json";
  TempFolder folder, cache;
};

// Without --clones the CSV is the catalogue survey's; with them each row gets the clones' columns,
// and a run repeats to the bit whatever --jobs.
TEST_F(OrbitClones, TheSurveyOfAnOrbitGetsTheClonesColumnsOnlyWithClonesAndRepeatsToTheBit) {
  const BinaryRun plain = survey({});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  const std::vector<std::string> rows = lines_of(plain.out);
  ASSERT_EQ(rows.size(), 2u) << plain.out;
  EXPECT_EQ(rows[0], kHeader);
  EXPECT_EQ(rows[1].rfind("99942,99942,Earth,2462240.40", 0), 0u) << rows[1];

  const BinaryRun one = survey({"--clones", "40", "--jobs", "1"});
  const BinaryRun many = survey({"--clones", "40", "--jobs", "6"});
  ASSERT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(one.out, many.out);
  const std::vector<std::string> cloned = lines_of(one.out);
  ASSERT_EQ(cloned.size(), 2u) << one.out;
  EXPECT_EQ(cloned[0], kHeader + kCloneHeader);
  EXPECT_EQ(cloned[1].rfind(rows[1] + ",40,", 0), 0u) << cloned[1];
  EXPECT_EQ(cloned[1].substr(cloned[1].size() - 5), ",true");
  const BinaryRun other_seed = survey({"--clones", "40", "--seed", "7"});
  EXPECT_NE(other_seed.out, one.out);
}

// The formats of the catalogue survey serve the orbits too: the clones' columns in the ECSV header
// with their types and units, in the JSON's fields, and its count after the rows.
TEST_F(OrbitClones, TheClonesColumnsAreWrittenInEveryFormat) {
  const BinaryRun ecsv = survey({"--clones", "20", "--format", "ecsv"});
  ASSERT_EQ(ecsv.exit_status, 0) << ecsv.err;
  EXPECT_EQ(ecsv.out.rfind("# %ECSV 1.0\n", 0), 0u) << ecsv.out;
  EXPECT_NE(ecsv.out.find("# - {name: clones, datatype: int64"), std::string::npos) << ecsv.out;
  EXPECT_NE(ecsv.out.find("# - {name: t_sigma_s, unit: s, datatype: float64"), std::string::npos);
  EXPECT_NE(ecsv.out.find("\n" + kHeader + kCloneHeader + "\n"), std::string::npos) << ecsv.out;
  EXPECT_EQ(ecsv.out.substr(ecsv.out.size() - 6), ",True\n") << ecsv.out;  // nominal, astropy's bool
  const BinaryRun json = survey({"--clones", "20", "--format", "json"});
  ASSERT_EQ(json.exit_status, 0) << json.err;
  EXPECT_NE(json.out.find("\"impact_probability_upper_95\",\"nominal\"]"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"count\":\"1\"}"), std::string::npos) << json.out;
}

TEST_F(OrbitClones, WhatCannotBeTakenIsRefusedInOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const std::string file = apophis.string(), ke0 = fixture("apophis.ke0").string();
  const std::vector<Case> cases = {
      {{"approaches", "--span", "30", "--model", "precise", "--clones", "5"},
       "zorvant2: --clones needs an orbit file with its covariance (--orbit FILE)\n"},
      {{"approaches", "--span", "30", "--model", "design", "--orbit", file, "--clones", "5"},
       "zorvant2: --clones needs --model precise: the design model runs an orbit's nominal alone\n"},
      {{"approaches", "--span", "30", "--orbit", file, "--catalogue", "nea.dat"},
       "zorvant2 approaches: --orbit runs orbit files instead of a catalogue: give --orbit or "
       "--catalogue, not both\n"},
      {{"approaches", "--span", "30", "--model", "precise", "--orbit", ke0, "--clones", "5"},
       "zorvant2 approaches: " + ke0 +
           ": the file gives no covariance: an orbit without uncertainty has no clones (leave out "
           "--clones)\n"},
      {{"approaches", "--span", "10", "--model", "precise", "--orbit", "far.ke0"}, ""},
      {{"approaches", "--span", "30", "--model", "precise", "--orbit", ke0, "--clones", "5", "--impacts", ke0},
       "zorvant2: --impacts " + ke0 + " is the orbit file " + ke0 + "; name another file\n"},
      {{"approaches", "--span", "30", "--orbit", file, "--bplane", "b.png"},
       "zorvant2: --bplane needs --clones N\n"},
      {{"--orbit", file, ke0}, "zorvant2: the dialogue runs one orbit file: give --orbit once "
                               "(zorvant2 approaches takes several)\n"},
      {{"--orbit", ke0, "--model", "precise", "--clones", "5"},
       "zorvant2: " + ke0 +
           ": the file gives no covariance: an orbit without uncertainty has no clones (leave out "
           "--clones)\n"},
  };
  // An epoch beyond the ephemeris (MJD 2000000, the year 7334).
  std::string far = read_file(fixture("apophis.ke0"));
  far.replace(far.find(" MJD "), far.find(" TDT") - far.find(" MJD "), " MJD     2000000.000000000");
  write_file(folder / "far.ke0", far);
  for (const Case& c : cases) {
    const BinaryRun run = zorvant2(c.arguments);
    EXPECT_EQ(run.exit_status, 2) << c.arguments.back();
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    if (!c.line.empty()) {
      EXPECT_EQ(run.err, c.line);
    }
    EXPECT_EQ(run.out, "") << c.arguments.back();
  }
}

TEST_F(OrbitClones, TheDesignModelRunsTheNominalAndSaysTheNonGravitationalParametersAreNotApplied) {
  const BinaryRun run = zorvant2({"approaches", "--orbit", apophis.string(), "--span", "30", "--model", "design"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.err.find(": the orbit's non-gravitational parameters are not applied in the design model"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\n99942,99942,Earth,2462240.4"), std::string::npos) << run.out;
}

TEST_F(OrbitClones, TheImpactsFileAndTwoOrbitsInOneSurvey) {
  const BinaryRun run = zorvant2({"approaches", "--orbit", apophis.string(), fixture("apophis.eq1").string(),
                                  "--model", "precise", "--span", "30", "--body", "earth", "--clones", "8",
                                  "--impacts", "impacts.csv", "--bplane", "plane.png"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(read_file(folder / "impacts.csv"), "orbit,clone,body,jd,date_tt\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "plane.png")) << run.err;
  EXPECT_EQ(count_of(run.out, ",Earth,2462240.4"), 2) << run.out;
}

// --shard I/N takes the orbit files whose place in the list (from 0) modulo N is I, as it takes a
// catalogue's lines: the shards' rows together are the whole's, the header with shard 0, and a shard
// that holds no file writes no row.
TEST_F(OrbitClones, TheShardsOfTheOrbitFilesConcatenateIntoTheWhole) {
  const std::vector<std::string> files = {apophis.string(), fixture("apophis.eq1").string(),
                                          apophis.string()};
  const auto sharded = [&](const std::vector<std::string>& shard) {
    std::vector<std::string> arguments = {"approaches", "--orbit"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    for (const char* more : {"--model", "precise", "--span", "30", "--body", "earth", "--clones", "4"})
      arguments.emplace_back(more);
    arguments.insert(arguments.end(), shard.begin(), shard.end());
    return zorvant2(arguments);
  };
  const BinaryRun whole = sharded({});
  const BinaryRun first = sharded({"--shard", "0/2"});
  const BinaryRun second = sharded({"--shard", "1/2"});
  const BinaryRun none = sharded({"--shard", "3/4"});
  for (const BinaryRun* run : {&whole, &first, &second, &none}) ASSERT_EQ(run->exit_status, 0) << run->err;
  ASSERT_EQ(lines_of(whole.out).size(), 4u) << whole.out;
  EXPECT_EQ(lines_of(first.out).size(), 3u) << first.out;
  // The rows of the whole, shard by shard (rows 1 and 3 are the first file's, row 2 the second's).
  const std::vector<std::string> rows = lines_of(whole.out);
  EXPECT_EQ(first.out, rows[0] + "\n" + rows[1] + "\n" + rows[3] + "\n");
  EXPECT_EQ(second.out, rows[2] + "\n");
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("orbits run: 0"), std::string::npos) << none.err;
}

// A signal in the middle of the clones writes no row of the orbit and no statistics from a part of
// them; the CSV holds its header.
TEST_F(OrbitClones, ASignalAmongTheClonesWritesNoRowOfThatOrbit) {
  write_file(folder / "in", "");
  const int child = start_zorvant2(folder.path(), (folder / "in").string(), (folder / "out").string(),
                                   (folder / "err").string(), "", {"ZORVANT2_CACHE=" + (cache / "cache").string()},
                                   {"approaches", "--orbit", apophis.string(), "--model", "precise", "--span",
                                    "30", "--clones", "100000", "--jobs", "2"});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(child, SIGINT);
  const BinaryRun run = wait_for_run(child, std::chrono::seconds(120), (folder / "out").string(),
                                     (folder / "err").string(), false);
  EXPECT_EQ(run.exit_status, 130) << run.err;
  EXPECT_EQ(run.out, kHeader + kCloneHeader + "\n");
  EXPECT_NE(run.err.find("zorvant2 approaches: stopped by SIGINT after 0 of 1 orbits\n"), std::string::npos)
      << run.err;
}

// The dialogue starts with the orbit, lists the clones' spread under each approach, and keeps the
// nominal's files; a new NEA goes back to the catalogue question.
TEST_F(OrbitClones, TheDialogueStartsWithTheOrbitAndListsTheClonesSpread) {
  const BinaryRun run = zorvant2({"--orbit", apophis.string(), "--model", "precise", "--clones", "30",
                                  "--bplane", "plane.png"},
                                 "25\n0.1\nN\n6\n");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_NE(run.out.find(" T=0 CORRESPONDS TO JD=  2454733.5"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" 2029-04-13 21:46 2462240.40"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n   +-"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" 30 CLONES, IMPACT P 0 (<"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "99942  .xyz"));
  EXPECT_TRUE(std::filesystem::exists(folder / "plane.png"));
  // Answer 6 asks for an asteroid of the catalogue again.
  EXPECT_NE(run.out.rfind("NEA"), std::string::npos);
}

}  // namespace
}  // namespace zorvant::testing
