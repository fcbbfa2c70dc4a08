#include "command_line.h"

#include <CLI/CLI.hpp>

#include <climits>
#include <iostream>
#include <optional>
#include <string>

#include "common/cache_folder.h"
#include "common/version.h"
#include "common/number_token.h"
#include "shared_options.h"
#include "survey_options.h"
#include "usage_refusals.h"
#include "dialogue/driver.h"
#include "survey/survey.h"
#include "survey/survey_rows.h"

namespace zorvant {
namespace {

constexpr int kUsageError = 2;  // exit status for arguments that are not understood

constexpr const char* kDescription =
    "ZORVANT2 follows a near-Earth asteroid, with the Sun and the nine planets, for up to a\n"
    "thousand years forwards or backwards, and shows its path as seen from the Earth. Without\n"
    "arguments it asks for everything on the console: the asteroid (a packed designation such\n"
    "as 00433 or K02A29A, a number, a provisional designation or a name, looked up in the\n"
    "catalogue; or 1 to type the elements by hand), the time span, the output step and whether\n"
    "the plot is animated.";

constexpr const char* kFooter =
    "\nThe catalogue is nea.dat in the current folder (or, without it, NEA.DAT): orbital elements\n"
    "in the MPCORB format of the IAU Minor Planet Center. For every near-Earth asteroid, save\n"
    "https://minorplanetcenter.net/iau/MPCORB/NEA.txt as nea.dat.\n"
    "\n"
    "Files, in the current folder, named after the 7-character designation field:\n"
    "  <desig>.xyz   the path seen from the Earth, rewritten by every run\n"
    "  <desig>.clo   the approaches within 2.1 Hill radii of a planet, appended to by every run\n"
    "  <desig>.bmp, .pdf, .ps   the plot, when saved from a menu\n"
    "\n"
    "The dialogue follows the design's model unless --model precise is given. zorvant2 approaches\n"
    "--span T writes the close approaches of every asteroid of the catalogue as CSV, without any\n"
    "other file, in the precise model unless --model design is given; zorvant2 approaches --help\n"
    "tells more.\n";

constexpr const char* kSurveyDescription =
    "Runs every asteroid of the catalogue (or those of --asteroid), or the orbit of each --orbit\n"
    "file with its --clones, over the span T, or from its epoch through the window --from .. --to,\n"
    "in the precise model unless --model design is given (the dialogue follows the design's model\n"
    "unless --model precise is given), and writes one CSV row per approach within 2.1 Hill radii of\n"
    "a planet (closer than --within, to the --body bodies; inside the window; passing --h-min,\n"
    "--h-max, --v-inf-max), in catalogue order, a window's rows of each asteroid in time order, or\n"
    "in the order of --sort (the columns below). Lines that cannot be read or run are named on\n"
    "standard error and passed over (exit status 1); a summary line ends standard error; Ctrl-C ends\n"
    "the CSV on a whole row.";

constexpr long long kJobsAtMost = 4096;      // asteroids run side by side
constexpr long long kShardsAtMost = INT_MAX;  // shards of one catalogue

// What each option takes, said when a value is refused.
constexpr const char* kSpanAllowed = "a number of Julian years T, -1000 < T < 1000, as 100 or -2.5";
const std::string kJobsAllowed = "a whole number from 1 to " + std::to_string(kJobsAtMost);
const std::string kShardAllowed =
    "I/N, whole numbers with 0 <= I < N <= " + std::to_string(kShardsAtMost) + ", as 0/4";

// The span as the dialogue reads a number ("100", "-2.5", "1.5D1"); its range is the survey's to check.
void read_span(const std::string& text, SurveyOptions& options) {
  const std::optional<double> span = parse_number_token(text);
  if (!span) throw CLI::ValidationError("--span", kSpanAllowed);
  options.span_years = *span;
}

void read_jobs(const std::string& text, SurveyOptions& options) {
  const std::optional<long long> jobs = parse_whole_number(text, 1, kJobsAtMost);
  if (!jobs) throw CLI::ValidationError("--jobs", kJobsAllowed);
  options.jobs = static_cast<int>(*jobs);
}

// "I/N" with 0 <= I < N.
void read_shard(const std::string& text, SurveyOptions& options) {
  const std::string_view whole = text;
  const std::size_t slash = whole.find('/');
  const std::optional<long long> count = slash == std::string_view::npos
                                             ? std::nullopt
                                             : parse_whole_number(whole.substr(slash + 1), 1, kShardsAtMost);
  const std::optional<long long> index =
      count ? parse_whole_number(whole.substr(0, slash), 0, *count - 1) : std::nullopt;
  if (!index) throw CLI::ValidationError("--shard", kShardAllowed);
  options.shard_index = static_cast<int>(*index);
  options.shard_count = static_cast<int>(*count);
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App app(kDescription, "zorvant2");
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("ZORVANT2 ") + kVersion);

  SharedOptionReader shared;
  shared.add_to(app);

  SurveyOptions survey;
  CLI::App* approaches = app.add_subcommand(
      "approaches", "the close approaches of a whole catalogue, as CSV");
  approaches->description(kSurveyDescription + std::string("\n\nThe columns:\n") + survey_columns_help());
  approaches->add_option_function<std::string>(
      "--span", [&](const std::string& text) { read_span(text, survey); },
      "time span T in Julian years, -1000 < T < 1000 (or a window: --from and --to)")
      ->type_name("T");
  add_survey_selection(*approaches, survey);
  add_survey_questions(*approaches, survey);
  shared.add_to(*approaches);
  approaches->add_option_function<std::string>(
      "--jobs", [&](const std::string& text) { read_jobs(text, survey); },
      "asteroids run side by side (default: one per core)")
      ->type_name("N");
  approaches->add_option_function<std::string>(
      "--shard", [&](const std::string& text) { read_shard(text, survey); },
      "I/N: only the lines (or --orbit files) whose index (from 0) modulo N is I; the files\n"
      "of all shards concatenate into the whole (the header comes with shard 0)")
      ->type_name("I/N");
  approaches->add_option("--output", survey.output, "the CSV file (default: standard output)");

  // What the parse does not take is left over and refused below, in one line.
  app.allow_extras();
  approaches->allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ValidationError& error) {
    // A value that cannot be taken: one line that says what the option allows.
    std::cerr << "zorvant2: " << error.what() << "\n";
    return kUsageError;
  } catch (const CLI::ParseError& error) {
    std::cerr << parse_error_refusal(approaches->parsed() ? *approaches : app, error) << "\n";
    return kUsageError;
  }
  for (const CLI::App* command : {&app, approaches}) {
    if (const std::vector<std::string> left = command->remaining(); !left.empty()) {
      std::cerr << unknown_argument_refusal(*command, left.front()) << "\n";
      return kUsageError;
    }
  }
  SharedOptions options;
  if (const std::string refusal = shared.merge(options); !refusal.empty()) {
    std::cerr << refusal << "\n";
    return kUsageError;
  }
  // The two front ends differ in their default model (the dialogue's is ModelSettings's).
  if (!shared.given("--model")) options.model.name = approaches->parsed() ? kSurveyModel : kDialogueModel;
  if (approaches->parsed()) {
    survey.catalogue = options.catalogue;
    if (const std::string refusal = survey_time_refusal(*approaches); !refusal.empty()) {
      std::cerr << usage_refusal(*approaches, refusal) << "\n";
      return kUsageError;
    }
  }
  if (!options.no_cache) options.model.cache_folder = cache_folder();
  MadeModel made = make_run_model(options.model);
  if (!made.model) {
    std::cerr << "zorvant2: " << made.refusal << "\n";
    return kUsageError;
  }
  if (const std::string refusal = orbit_options_refusal(options, *made.model); !refusal.empty()) {
    std::cerr << refusal << "\n";
    return kUsageError;
  }
  if (approaches->parsed()) {
    if (!options.orbit.files.empty() && !options.catalogue.empty()) {
      std::cerr << "zorvant2 approaches: --orbit runs orbit files instead of a catalogue: give "
                   "--orbit or --catalogue, not both\n";
      return kUsageError;
    }
    survey.orbit = options.orbit;
    survey.model = std::move(made.model);
    return run_survey(survey);
  }
  if (options.orbit.files.size() > 1) {
    std::cerr << "zorvant2: the dialogue runs one orbit file: give --orbit once (zorvant2 approaches "
                 "takes several)\n";
    return kUsageError;
  }
  return run_driver(*made.model, options.catalogue, options.orbit);
}

}  // namespace zorvant
