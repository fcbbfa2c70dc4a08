// The picture of a survey's rows: every body in its colour, the axes named, the closest approaches
// named, in a PNG and a PDF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plotting/approach_plot.h"
#include "support/images.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr double kJ2030 = 2462502.5;  // 2030-01-01, Julian Day
constexpr double kAuPerLunarDistance = 0.00256955529;
constexpr int kColourTolerance = 12;   // of each channel, for the edges' smoothing
constexpr int kPixelsOfADot = 20;      // a dot's inner pixels at least

// The colours of the bodies on paper, by code (1 Mercury .. 9 Pluto, 10 the Moon).
const std::vector<Rgb> kBodyColours = {{128, 128, 128}, {128, 128, 0}, {0, 0, 255}, {220, 0, 0},
                                       {255, 140, 0},   {140, 80, 20}, {0, 190, 190}, {110, 0, 220},
                                       {200, 0, 200},   {0, 255, 0}};

bool close_to(Rgb a, Rgb b) {
  return std::abs(a.red - b.red) <= kColourTolerance && std::abs(a.green - b.green) <= kColourTolerance &&
         std::abs(a.blue - b.blue) <= kColourTolerance;
}

// An approach to each body, a year apart, from 0.05 to 50 lunar distances; "Rock 1" is the closest.
std::vector<PlottedApproach> one_per_body() {
  std::vector<PlottedApproach> approaches;
  for (int body = 1; body <= 10; ++body) {
    const double ld = 0.05 * std::pow(10.0, 3.0 * (body - 1) / 9.0);
    approaches.push_back({kJ2030 + 365.25 * body, ld * kAuPerLunarDistance, body,
                          "Rock " + std::to_string(body)});
  }
  return approaches;
}

std::string pdf_text(const std::filesystem::path& pdf) {
  const std::filesystem::path text = pdf.string() + ".txt";
  if (run_command("pdftotext " + shell_quoted(pdf.string()) + " " + shell_quoted(text.string())) != 0)
    return "";
  return read_file(text);
}

TEST(ApproachPlot, EveryBodyInItsColourOnAPng) {
  if (run_command("command -v convert >/dev/null") != 0) GTEST_SKIP() << "ImageMagick missing";
  TempFolder folder;
  const std::string png = (folder / "rows.png").string();
  const PlotOutcome outcome = plot_approaches(one_per_body(), png);
  ASSERT_EQ(outcome.problem, "");
  EXPECT_EQ(outcome.file_name, png);
  const std::string ppm = (folder / "rows.ppm").string();
  ASSERT_EQ(run_command("convert " + shell_quoted(png) + " " + shell_quoted(ppm)), 0);
  const Image image = read_ppm(ppm);
  ASSERT_EQ(image.width, kApproachPictureWidth);
  ASSERT_EQ(image.height, kApproachPictureHeight);
  EXPECT_GT(count_pixels(image, is_white), image.width * image.height / 2) << "a white page";
  for (std::size_t k = 0; k < kBodyColours.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_GE(count_pixels(image, [&](Rgb c) { return close_to(c, kBodyColours[k]); }), kPixelsOfADot);
  }
  // Without approaches of a body, none of its colour.
  std::vector<PlottedApproach> earth_only = one_per_body();
  std::erase_if(earth_only, [](const PlottedApproach& a) { return a.body != 3; });
  ASSERT_EQ(plot_approaches(earth_only, (folder / "earth.png").string()).problem, "");
  ASSERT_EQ(run_command("convert " + shell_quoted((folder / "earth.png").string()) + " " + shell_quoted(ppm)), 0);
  const Image earth = read_ppm(ppm);
  EXPECT_GE(count_pixels(earth, [](Rgb c) { return close_to(c, {0, 0, 255}); }), kPixelsOfADot);
  EXPECT_EQ(count_pixels(earth, [](Rgb c) { return close_to(c, {220, 0, 0}); }), 0);
}

TEST(ApproachPlot, AxesBodiesAndTheClosestApproachesAreNamedInAPdf) {
  if (run_command("command -v pdftotext >/dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
  TempFolder folder;
  const PlotOutcome outcome = plot_approaches(one_per_body(), (folder / "rows.pdf").string());
  ASSERT_EQ(outcome.problem, "");
  const std::string text = pdf_text(folder / "rows.pdf");
  for (const char* part : {"date (TT)", "distance (lunar distances)", "0.01", "0.1", "1", "10", "100",
                           "2032", "2040", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn",
                           "Uranus", "Neptune", "Pluto", "Moon", "Rock 1 2031", "Rock 5 2035",
                           "Close approaches: 10"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("Rock 6"), std::string::npos) << "only the five closest are named";
}

TEST(ApproachPlot, OnlyPdfAndPngFilesAreDrawn) {
  TempFolder folder;
  EXPECT_NE(plot_approaches(one_per_body(), (folder / "rows.svg").string()).problem, "");
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace zorvant::testing
