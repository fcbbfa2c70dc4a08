#include "dialogue/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "common/version.h"
#include "dialogue/driver.h"
#include "dialogue/survey.h"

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
    "zorvant2 approaches --span T writes the close approaches of every asteroid of the catalogue\n"
    "as CSV, without any other file; zorvant2 approaches --help tells more.\n";

constexpr const char* kSurveyDescription =
    "Runs every asteroid of the catalogue over the span T exactly as the dialogue runs it, and\n"
    "writes one CSV row per approach within 2.1 Hill radii of a planet, in catalogue order:\n"
    "designation,name,planet,jd,date_tt,distance_au,distance_km,distance_radii,speed_km_s,\n"
    "energy_au2_yr2,collision. Lines that cannot be read or run are named on standard error and\n"
    "passed over (exit status 1); Ctrl-C ends the CSV on a whole row.";

// "I/N" with 0 <= I < N.
std::string check_shard(const std::string& text, SurveyOptions& options) {
  int index = -1, count = 0;
  char rest = '\0';
  if (std::sscanf(text.c_str(), "%d/%d%c", &index, &count, &rest) != 2 || count < 1 ||
      index < 0 || index >= count)
    return "the shard is I/N with 0 <= I < N, as 0/4";
  options.shard_index = index;
  options.shard_count = count;
  return "";
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App app(kDescription, "zorvant2");
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("ZORVANT2 ") + kVersion);

  SurveyOptions survey;
  CLI::App* approaches = app.add_subcommand(
      "approaches", "the close approaches of a whole catalogue, as CSV");
  approaches->description(kSurveyDescription);
  approaches->add_option("--span", survey.span_years, "time span T in Julian years, -1000 < T < 1000")
      ->required();
  approaches->add_option("--catalogue", survey.catalogue,
                         "the catalogue file (default nea.dat, then NEA.DAT)");
  approaches->add_option("--jobs", survey.jobs, "asteroids run side by side (default: one per core)")
      ->check(CLI::PositiveNumber);
  approaches->add_option_function<std::string>(
      "--shard", [&](const std::string& text) {
        const std::string problem = check_shard(text, survey);
        if (!problem.empty()) throw CLI::ValidationError("--shard", problem);
      },
      "I/N: only the lines whose index (from 0) modulo N is I; the files of all shards\n"
      "concatenate into the whole (the header comes with shard 0)");
  approaches->add_option("--output", survey.output, "the CSV file (default: standard output)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    std::cerr << "zorvant2: " << error.what() << "\n\n" << app.help();
    return kUsageError;
  }
  if (approaches->parsed()) return run_survey(survey);
  return run_driver();
}

}  // namespace zorvant
