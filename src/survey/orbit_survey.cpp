#include "survey/orbit_survey.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "catalogue/orbit_for_run.h"
#include "common/constants.h"
#include "common/fixed_width_fields.h"
#include "common/interruption.h"
#include "integration/clone_runs.h"
#include "integration/orbit_start.h"
#include "orbits/body_list.h"
#include "orbits/julian_day.h"
#include "survey/clone_columns.h"
#include "survey/survey_output.h"
#include "survey/survey_picture.h"
#include "survey/survey_plans.h"
#include "survey/survey_progress.h"
#include "survey/survey_row_maker.h"
#include "survey/survey_rows.h"
#include "survey/survey_selection.h"
#include "survey/target_plane_file.h"

namespace zorvant {
namespace {

constexpr const char* kPrefix = "zorvant2 approaches: ";
constexpr auto kProgressPause = std::chrono::milliseconds(50);
constexpr const char* kImpactsHeader = "orbit,clone,body,jd,date_tt";

int job_count(int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// An orbit of the survey: its file, what was read of it and how it starts.
struct SurveyedOrbit {
  std::string path;
  OrbitForRun read;
  OrbitStart start;
  CatalogueRecord record;  // the rows' designation, name, H and epoch
};

CatalogueRecord record_of(const OrbitStart& start, const FileOrbit& orbit) {
  CatalogueRecord record;
  record.desig = start.asteroid.desig;
  record.astname = start.asteroid.astname;
  record.h_given = orbit.absolute_magnitude.has_value();
  record.h = orbit.absolute_magnitude.value_or(0.0);
  record.epoch = start.asteroid.epoch;
  record.a = start.asteroid.a;
  record.e = start.asteroid.e;
  record.i = start.asteroid.i;
  record.node = start.asteroid.node;
  record.peri = start.asteroid.peri;
  record.M = start.asteroid.M;
  record.n = start.asteroid.mean_motion_deg_per_day;
  return record;
}

// The approach a row of a group that only clones make shows: the clone's approach of that body
// nearest the group's median time, with the median time and distance.
Approach clones_approach(const ApproachSpread& spread, const CloneRuns& runs, double epoch_jd) {
  Approach shown;
  double best_gap = -1.0;
  for (const std::vector<Approach>& clone : runs.clones)
    for (const Approach& a : clone) {
      if (a.planet_code != spread.body_code) continue;
      const double gap = std::fabs(epoch_jd + kDaysPerYear * a.t_years - spread.jd);
      if (best_gap < 0.0 || gap < best_gap) {
        best_gap = gap;
        shown = a;
      }
    }
  shown.t_years = (spread.jd - epoch_jd) / kDaysPerYear;
  shown.distance_au = spread.distance_km * kAuPerKm;
  shown.collision = shown.distance_au < shown.planet_radius_au;
  return shown;
}

// The rows of an orbit's runs, in the order of the catalogue survey (a window's in time order);
// with clones one per approach of the nominal and per group of the clones alone, in time order.
std::vector<KeptRow> rows_of(const SurveyOptions& options, const SurveyedOrbit& orbit,
                             const CloneRuns& runs) {
  const ApproachSelection selection(options);
  std::vector<KeptRow> rows;
  SurveyRowMaker maker(orbit.record, selection, options.model->name(), rows);
  if (!options.orbit.clones) {
    for (const Approach& a : runs.nominal) maker.approach(a);
    if (options.from_jd) sort_by_time(rows);
    return rows;
  }
  const double epoch = orbit.record.epoch;
  std::vector<std::vector<CloneApproach>> clones;
  for (const std::vector<Approach>& clone : runs.clones) clones.push_back(spread_input(clone, epoch));
  for (const ApproachSpread& spread :
       spread_of_approaches(spread_input(runs.nominal, epoch), clones,
                            same_approach_window_days(orbit.start.asteroid.a))) {
    Approach shown = spread.nominal ? runs.nominal[*spread.nominal] : clones_approach(spread, runs, epoch);
    // An approach where clones strike is kept as one within the logging radius (the other choices
    // of the options still apply): the nominal may pass it far out.
    if (spread.impact_probability > 0.0) shown.within_logging_radius = true;
    const std::size_t before = rows.size();
    maker.approach(shown);
    if (rows.size() > before) rows.back().text += clone_fields(spread);
  }
  return rows;
}

// Lists each clone's impact: to the CSV impacts when it is open, else to standard error.
void list_impacts(const SurveyedOrbit& orbit, const CloneRuns& runs, std::FILE* impacts) {
  const std::string name = csv_field(without_surrounding_blanks(orbit.record.desig));
  for (std::size_t k = 0; k < runs.clones.size(); ++k)
    for (const Approach& a : runs.clones[k]) {
      if (!a.collision) continue;
      const double jd = orbit.record.epoch + kDaysPerYear * a.t_years;
      const char* body = body_name_of_code(a.planet_code);
      if (impacts != nullptr)
        std::fprintf(impacts, "%s,%zu,%s,%s,%s\n", name.c_str(), k + 1, body, full_precision(jd).c_str(),
                     calendar_text(jd).c_str());
      else
        std::fprintf(stderr, "%simpact: %s clone %zu strikes %s at JD %s (%s TT)\n", kPrefix,
                     name.c_str(), k + 1, body, full_precision(jd).c_str(), calendar_text(jd).c_str());
    }
}

// Reads every orbit of the shard (the files whose place in the list, from 0, modulo the shard count
// is the shard's index) and readies the model for their runs; false after one line when one cannot
// be.
bool read_orbits(const SurveyOptions& options, std::vector<SurveyedOrbit>& orbits) {
  RunReach reach;
  for (std::size_t place = 0; place < options.orbit.files.size(); ++place) {
    if (place % static_cast<std::size_t>(options.shard_count) != static_cast<std::size_t>(options.shard_index))
      continue;
    const std::string& path = options.orbit.files[place];
    TextReading<OrbitForRun> read = read_orbit_for_run(path, options.orbit.clones.has_value());
    if (!read) {
      std::fprintf(stderr, "%s%s\n", kPrefix, read.refusal.c_str());
      return false;
    }
    SurveyedOrbit orbit{path, std::move(*read.value), {}, {}};
    orbit.start = start_of_orbit(orbit.read.orbit);
    orbit.record = record_of(orbit.start, orbit.read.orbit);
    if (!options.model->follows_state_starts())
      if (const std::string note = non_gravity_not_applied(path, orbit.read.orbit, options.model->name());
          !note.empty())
        std::fprintf(stderr, "%s%s\n", kPrefix, note.c_str());
    if (orbit.read.sampler && orbit.read.sampler->clipped() > 0)
      std::fprintf(stderr, "%s%s: %d eigenvalues of the correlation matrix below %g of the largest taken as 0\n",
                   kPrefix, path.c_str(), orbit.read.sampler->clipped(), kClippedEigenvalue);
    for (const double span : run_spans(options, orbit.record.epoch)) {
      RunRequest request;
      request.asteroid = orbit.start.asteroid;
      request.span_years = span;
      reach.cover(request);
    }
    orbits.push_back(std::move(orbit));
  }
  if (orbits.empty()) return true;  // a shard without a file
  if (const std::string problem = options.model->prepare(reach); !problem.empty()) {
    std::fprintf(stderr, "%s%s\n", kPrefix, problem.c_str());
    return false;
  }
  return true;
}

// The runs of one orbit on every core, the progress shown meanwhile.
CloneRuns run_orbit(const SurveyOptions& options, const SurveyedOrbit& orbit, const std::atomic<int>& stop,
                    SurveyProgress& progress, long long& clones_done, long long clones_total) {
  ClonePlan plan;
  plan.orbit = &orbit.read.orbit;
  plan.sampler = orbit.read.sampler ? &*orbit.read.sampler : nullptr;
  plan.seed = options.orbit.seed;
  plan.clones = options.orbit.clones.value_or(0);
  plan.requests = EpochPlans(options, orbit.record.epoch, false).requests();
  plan.jobs = job_count(options.jobs);
  std::atomic<long long> done{0};
  CloneRuns runs;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      runs = run_clones(*options.model, plan, stop, &done);
    } catch (...) {
      failure = std::current_exception();
    }
    done = -1;
  });
  while (done.load() >= 0) {
    progress.show(clones_done + done.load(), clones_total, true);
    std::this_thread::sleep_for(kProgressPause);
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
  clones_done += plan.clones + 1;
  return runs;
}

}  // namespace

int run_orbit_survey(const SurveyOptions& options) {
  const InterruptionWatch watch;
  std::vector<SurveyedOrbit> orbits;
  if (!read_orbits(options, orbits)) return kSurveyImpossible;

  const std::string& first_path = options.orbit.files.front();
  struct stat first_orbit {};
  if (stat(first_path.c_str(), &first_orbit) != 0) first_orbit = {};
  SurveyOutput csv(options.output);
  if (csv.claim(first_orbit, first_path, stderr) != SurveyOutput::Claim::claimed)
    return kSurveyImpossible;
  std::FILE* impacts = nullptr;
  if (!options.orbit.impacts.empty()) {
    impacts = std::fopen(options.orbit.impacts.c_str(), "w");
    if (impacts == nullptr) {
      std::fprintf(stderr, "%scannot create \"%s\": %s\n", kPrefix, options.orbit.impacts.c_str(),
                   std::strerror(errno));
      return kSurveyImpossible;
    }
    std::fprintf(impacts, "%s\n", kImpactsHeader);
  }
  if (!csv.begin(stderr)) return kSurveyImpossible;
  const RowFormat format(options.format, options.orbit.clones.has_value());
  if (options.shard_index == 0) csv.line(format.header());  // the shards concatenate

  SurveyProgress progress(stderr, "clones");
  const long long total = static_cast<long long>(orbits.size()) * (options.orbit.clones.value_or(0) + 1);
  long long done = 0, rows = 0, finished = 0;
  std::vector<PlottedApproach> points;
  for (const SurveyedOrbit& orbit : orbits) {
    const CloneRuns runs = run_orbit(options, orbit, watch.stop(), progress, done, total);
    if (runs.stopped) break;  // no rows, no statistics from a part of the clones
    if (runs.not_elliptic > 0)
      std::fprintf(stderr, "%s%s: %lld clones drawn were no ellipse and were not run\n", kPrefix,
                   orbit.path.c_str(), runs.not_elliptic);
    for (KeptRow& row : rows_of(options, orbit, runs)) {
      csv.line(format.row(row.text, rows));
      points.push_back(std::move(row.point));
      ++rows;
    }
    list_impacts(orbit, runs, impacts);
    // The target plane is the first orbit's, which is shard 0's first.
    if (finished == 0 && options.shard_index == 0 && !options.orbit.bplane.empty())
      write_target_plane(options, orbit.record, runs, options.orbit.bplane);
    ++finished;
  }
  progress.finish(done, total, true);
  if (impacts != nullptr) std::fclose(impacts);
  if (const std::string end = format.end(rows); !end.empty()) csv.line(end);
  if (!csv.finish()) {
    std::fprintf(stderr, "%scannot write the rows: %s\n", kPrefix, std::strerror(csv.error() ? csv.error() : EIO));
    return kSurveyImpossible;
  }
  if (const int signal_number = watch.stop().load(); signal_number != 0) {
    std::fprintf(stderr, "%sstopped by %s after %lld of %zu orbits\n", kPrefix, signal_name(signal_number),
                 finished, orbits.size());
    return status_after_signal(signal_number);
  }
  // The picture names the orbit files as a catalogue survey names its catalogue.
  if (!options.plot.empty() &&
      !draw_survey_picture(points, picture_texts(options, options.orbit.files.front()), options.plot,
                           stderr))
    return kSurveyImpossible;
  std::fprintf(stderr, "zorvant2 approaches: orbits run: %lld, clones run: %lld, rows: %lld\n", finished,
               finished * options.orbit.clones.value_or(0), rows);
  return kSurveyComplete;
}

}  // namespace zorvant
