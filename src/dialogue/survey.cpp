#include "dialogue/survey.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "dialogue/interruption.h"
#include "dialogue/survey_catalogue.h"
#include "dialogue/survey_progress.h"
#include "dialogue/survey_rows.h"
#include "integration/planet_track.h"
#include "integration/run.h"

namespace zorvant {
namespace {

constexpr double kSpanLimit = 1000.0;            // spans of this magnitude or more are refused, years
constexpr double kSurveyOutputStep = 0.0;        // the output step: the finest, two steps
constexpr auto kWriterPause = std::chrono::milliseconds(50);
constexpr int kOutputFailed = -1;                // in the stop flag: the CSV cannot be written

// The rows of one asteroid's run, made as its approaches are found.
class Rows : public ApproachSink {
 public:
  Rows(const CatalogueRecord& record, std::vector<std::string>& rows) : record_(record), rows_(rows) {}
  void approach(const Approach& found) override { rows_.push_back(survey_row(record_, found)); }

 private:
  const CatalogueRecord& record_;
  std::vector<std::string>& rows_;
};

struct Result {
  std::vector<std::string> rows;
  std::atomic<bool> done{false};  // the run went to its end: rows are complete
};

// The CSV, on standard output or in a file; the first failure to write is kept.
class Csv {
 public:
  explicit Csv(const std::string& name)
      : file_(name.empty() ? stdout : std::fopen(name.c_str(), "w")), own_(!name.empty()) {
    if (file_ == nullptr) error_ = errno;
  }
  ~Csv() {
    if (own_ && file_ != nullptr) std::fclose(file_);
  }
  Csv(const Csv&) = delete;
  Csv& operator=(const Csv&) = delete;
  bool open() const { return file_ != nullptr; }
  int error() const { return error_; }
  void line(const std::string& text) {
    if (error_ != 0) return;
    errno = 0;
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF)
      error_ = errno ? errno : EIO;
  }
  bool finish() {
    errno = 0;
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno ? errno : EIO;
    if (own_) {
      if (std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
      file_ = nullptr;
    }
    return error_ == 0;
  }

 private:
  std::FILE* file_;
  bool own_;
  int error_ = 0;
};

int job_count(int asked) {
  if (asked > 0) return asked;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int run_survey(const SurveyOptions& options) {
  if (!(std::fabs(options.span_years) < kSpanLimit)) {
    std::fprintf(stderr, "zorvant2 approaches: the span must lie between -1000 and 1000 years\n");
    return kSurveyImpossible;
  }
  const InterruptionWatch watch;
  const SurveyCatalogue catalogue = read_survey_catalogue(
      options.catalogue, options.shard_index, options.shard_count, stderr);
  if (catalogue.error != 0) return kSurveyImpossible;
  Csv csv(options.output);
  if (!csv.open()) {
    std::fprintf(stderr, "zorvant2 approaches: cannot create \"%s\": %s\n", options.output.c_str(),
                 std::strerror(csv.error()));
    return kSurveyImpossible;
  }
  // Every shard's file concatenates into the whole: the header comes with the first shard only.
  if (options.shard_index == 0) csv.line(kSurveyHeader);

  RunRequest request;
  request.span_years = options.span_years;
  request.grid = time_grid(options.span_years, kSurveyOutputStep);
  const double h = options.span_years < 0 ? -request.grid.step : request.grid.step;

  // The lines of each epoch, in catalogue order; epochs in the order of their first line.
  const std::vector<SurveyLine>& lines = catalogue.lines;
  std::vector<double> epochs;
  std::map<double, std::vector<std::size_t>> of_epoch;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto& group = of_epoch[lines[k].record.epoch];
    if (group.empty()) epochs.push_back(lines[k].record.epoch);
    group.push_back(k);
  }

  std::vector<Result> results(lines.size());
  std::atomic<long long> done{0};
  std::atomic<int> stop{0};
  SurveyProgress progress(static_cast<long long>(lines.size()), stderr);
  std::size_t written = 0;  // the lines whose rows are in the CSV: [0, written)
  auto write_ready = [&] {
    while (written < results.size() && results[written].done.load(std::memory_order_acquire)) {
      for (const std::string& row : results[written].rows) csv.line(row);
      results[written].rows = {};
      ++written;
    }
    if (csv.error() != 0) stop = kOutputFailed;
    if (const int signal_number = watch.stop().load(); signal_number != 0) stop = signal_number;
  };

  const int jobs = job_count(options.jobs);
  for (const double epoch : epochs) {
    if (stop != 0) break;
    const std::vector<std::size_t>& group = of_epoch[epoch];
    const PlanetStates planets = planets_at_epoch(epoch);
    // One integration of the planets serves every asteroid of the epoch.
    std::optional<PlanetTrack> track;
    if (group.size() > 1) track = track_planets(planets, h, steps_of_span(options.span_years, h));
    std::atomic<std::size_t> next{0};
    const int used = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(jobs), group.size()));
    std::atomic<int> running{used};
    auto work = [&] {
      struct Leaving {
        std::atomic<int>& running;
        ~Leaving() { --running; }
      } leaving{running};
      for (std::size_t k = next++; k < group.size() && stop == 0; k = next++) {
        const SurveyLine& line = lines[group[k]];
        Result& result = results[group[k]];
        Rows rows(line.record, result.rows);
        RunRequest own = request;
        own.asteroid = asteroid_of(line.record);
        RunOutputs outputs;
        outputs.approaches = &rows;
        outputs.stop = &stop;
        outputs.planets = &planets;
        outputs.track = track ? &*track : nullptr;
        if (integrate_run(own, outputs).outcome != RunOutcome::finished) return;
        result.done.store(true, std::memory_order_release);
        ++done;
      }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < used; ++j) workers.emplace_back(work);
    while (running > 0) {
      write_ready();
      progress.show(done);
      std::this_thread::sleep_for(kWriterPause);
    }
    for (std::thread& worker : workers) worker.join();
  }
  write_ready();
  progress.finish(done);
  const bool finished = csv.finish();
  if (!finished || stop == kOutputFailed) {
    std::fprintf(stderr, "zorvant2 approaches: cannot write the rows: %s\n",
                 std::strerror(csv.error() ? csv.error() : EIO));
    return kSurveyImpossible;
  }
  if (stop > 0) {
    std::fprintf(stderr, "zorvant2 approaches: stopped by %s after %zu of %zu asteroids\n",
                 signal_name(stop), written, results.size());
    return status_after_signal(stop);
  }
  return catalogue.passed_over > 0 ? kSurveyPassedOver : kSurveyComplete;
}

}  // namespace zorvant
