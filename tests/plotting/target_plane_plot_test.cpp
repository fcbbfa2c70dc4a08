// The target-plane picture: the clones in their colours around the body, the capture disc inside
// the frame, the title and the axes named; an inset that enlarges a tight cloud, and none for a wide
// one, whatever the cloud (one clone, identical clones, none crossing, all striking).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kit/page_geometry.h"
#include "plotting/target_plane_frames.h"
#include "plotting/target_plane_plot.h"
#include "support/images.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

constexpr int kColourTolerance = 12;
constexpr int kPixelsOfADot = 10;

bool close_to(Rgb a, Rgb b) {
  return std::abs(a.red - b.red) <= kColourTolerance &&
         std::abs(a.green - b.green) <= kColourTolerance &&
         std::abs(a.blue - b.blue) <= kColourTolerance;
}

TargetPlanePicture cloud(bool with_impactors) {
  TargetPlanePicture picture;
  for (int k = 0; k < 200; ++k) {
    const double angle = 0.7 * k, radius = 2.0 + 6.0 * (k % 17) / 17.0;
    picture.clones.push_back({radius * std::cos(angle), radius * std::sin(angle), false});
  }
  if (with_impactors) picture.clones.push_back({0.2, -0.3, true});
  picture.nominal = {4.0, 1.5, false};
  picture.capture_radius = 1.6;
  picture.title = "Rock, Earth, 2029-04-13, N = 201, impact probability 0.005";
  return picture;
}

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kInsetCaption = "the crossings span (body radii)";

// A picture of clones at the given crossings, the nominal at the first (or nowhere), a capture disc
// of 2.2 body radii (the Earth's at 5.8 km/s).
TargetPlanePicture picture_of(const std::vector<PlanePoint>& clones) {
  TargetPlanePicture picture;
  picture.clones = clones;
  picture.nominal = clones.empty() ? PlanePoint{kNotANumber, kNotANumber, false} : clones.front();
  picture.capture_radius = 2.2;
  picture.title = "Rock, Earth, 2029-04-13, N = " + std::to_string(clones.size());
  return picture;
}

// count crossings on a line from (xi, zeta) over (d_xi, d_zeta), body radii.
std::vector<PlanePoint> streak(int count, double xi, double zeta, double d_xi, double d_zeta,
                               bool impactors = false) {
  std::vector<PlanePoint> points;
  for (int k = 0; k < count; ++k) {
    const double share = count > 1 ? double(k) / (count - 1) - 0.5 : 0.0;
    points.push_back({xi + share * d_xi, zeta + share * d_zeta, impactors});
  }
  return points;
}

struct InsetCase {
  const char* name;
  TargetPlanePicture picture;
  bool inset;      // the picture has an inset
  int blue_dots;   // the inset shows at least this many dots' pixels of clones that do not strike
  int red_dots;    // ... and of impactors; 0: none of that colour right of the main frame
};

std::vector<InsetCase> inset_cases() {
  std::vector<InsetCase> cases = {
      // Apophis in 2029: a streak 0.2 radii long at (1.5, 7.2), lost in the frame of 20 radii.
      {"a tight streak", picture_of(streak(200, 1.5, 7.2, 0.003, 0.2)), true, 40, 0},
      {"a wide cloud", cloud(false), false, 0, 0},
      {"identical clones", picture_of(streak(50, 3.0, -4.0, 0.0, 0.0)), true, 1, 0},
      {"one clone", picture_of(streak(1, -6.0, 2.0, 0.0, 0.0)), true, 1, 0},
      {"clones that all strike", picture_of(streak(30, 0.2, -0.3, 0.01, 0.01, true)), true, 0, 20},
      {"no finite crossing", picture_of({{kNotANumber, kNotANumber, false}}), false, 0, 0},
      {"no clone", picture_of({}), false, 0, 0},
  };
  // The nominal crosses where none of the clones, which do not cross at all, can be enlarged.
  cases.push_back({"only the nominal crosses", cases.back().picture, false, 0, 0});
  cases.back().picture.nominal = {1.0, 5.0, false};
  return cases;
}

bool inside(double value, double lower, double side) { return value > lower && value < lower + side; }

TEST(TargetPlanePlot, TheInsetHoldsTheCrossingsAtTheSameScaleWithinTheMainFrame) {
  for (const InsetCase& c : inset_cases()) {
    const PlaneFrame main = main_frame_of(c.picture);
    const std::optional<InsetFrame> inset = inset_frame_of(c.picture, main);
    ASSERT_EQ(inset.has_value(), c.inset) << c.name;
    if (!inset) continue;
    EXPECT_GE(inset->side, kInsetLeastShare * 2.0 * main.half) << c.name;
    EXPECT_LT(inset->side, kInsetBelowShare * kInsetMargin * 2.0 * main.half) << c.name;
    EXPECT_GT(inset->step, 0.0) << c.name;
    EXPECT_LE(inset->side / inset->step, 5.0) << c.name;
    std::vector<PlanePoint> crossings = c.picture.clones;
    crossings.push_back(c.picture.nominal);
    for (const PlanePoint& p : crossings) {
      EXPECT_TRUE(inside(p.xi, inset->xi_lower, inset->side)) << c.name << " xi " << p.xi;
      EXPECT_TRUE(inside(p.zeta, inset->zeta_lower, inset->side)) << c.name << " zeta " << p.zeta;
    }
    EXPECT_TRUE(inside(inset->xi_lower, -main.half, 2.0 * main.half - inset->side)) << c.name;
    EXPECT_TRUE(inside(inset->zeta_lower, -main.half, 2.0 * main.half - inset->side)) << c.name;
  }
}

// The pixels of the wanted colour right of the main frame: the legend's texts are black, so they
// are the inset's.
long long right_of_the_main_frame(const Image& image, Rgb wanted) {
  const kit::PageGeometry page = kit::fit_page(kTargetPlaneWidth, kTargetPlaneHeight);
  const int first = static_cast<int>(std::ceil(page.offset_x + kTargetPlaneFrameRight * page.scale)) + 1;
  long long count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = first; x < image.width; ++x) count += close_to(image.at(x, y), wanted) ? 1 : 0;
  return count;
}

TEST(TargetPlanePlot, ATightCloudIsEnlargedInAnInsetAndAWideOneIsNot) {
  const bool png_tools = run_command("command -v convert >/dev/null") == 0;
  const bool pdf_tools = run_command("command -v pdftotext >/dev/null") == 0;
  if (!png_tools && !pdf_tools) GTEST_SKIP() << "ImageMagick and pdftotext missing";
  TempFolder folder;
  int file = 0;
  for (const InsetCase& c : inset_cases()) {
    const std::string base = (folder / ("plane" + std::to_string(file++))).string();
    ASSERT_EQ(plot_target_plane(c.picture, base + ".png").problem, "") << c.name;
    ASSERT_EQ(plot_target_plane(c.picture, base + ".pdf").problem, "") << c.name;
    if (png_tools) {
      ASSERT_EQ(run_command("convert " + shell_quoted(base + ".png") + " " + shell_quoted(base + ".ppm")), 0);
      const Image image = read_ppm(base + ".ppm");
      ASSERT_EQ(image.width, kTargetPlaneWidth) << c.name;
      const long long blue = right_of_the_main_frame(image, {0, 0, 255});
      const long long red = right_of_the_main_frame(image, {220, 0, 0});
      if (c.blue_dots > 0) EXPECT_GE(blue, c.blue_dots * kPixelsOfADot) << c.name;
      else EXPECT_EQ(blue, 0) << c.name;
      if (c.red_dots > 0) EXPECT_GE(red, c.red_dots * kPixelsOfADot) << c.name;
      else EXPECT_EQ(red, 0) << c.name;
    }
    if (pdf_tools) {
      ASSERT_EQ(run_command("pdftotext " + shell_quoted(base + ".pdf") + " " + shell_quoted(base + ".txt")), 0);
      EXPECT_EQ(read_file(base + ".txt").find(kInsetCaption) != std::string::npos, c.inset) << c.name;
    }
  }
}

TEST(TargetPlanePlot, ClonesAndImpactorsInTheirColoursOnAPng) {
  if (run_command("command -v convert >/dev/null") != 0) GTEST_SKIP() << "ImageMagick missing";
  TempFolder folder;
  const std::string ppm = (folder / "plane.ppm").string();
  for (const bool impactors : {true, false}) {
    const std::string png = (folder / (impactors ? "with.png" : "without.png")).string();
    const PlotOutcome outcome = plot_target_plane(cloud(impactors), png);
    ASSERT_EQ(outcome.problem, "");
    ASSERT_EQ(run_command("convert " + shell_quoted(png) + " " + shell_quoted(ppm)), 0);
    const Image image = read_ppm(ppm);
    ASSERT_EQ(image.width, kTargetPlaneWidth);
    EXPECT_GE(count_pixels(image, [](Rgb c) { return close_to(c, {0, 0, 255}); }), 50 * kPixelsOfADot);
    const long long red = count_pixels(image, [](Rgb c) { return close_to(c, {220, 0, 0}); });
    if (impactors) EXPECT_GE(red, kPixelsOfADot);
    else EXPECT_EQ(red, 0);
  }
}

TEST(TargetPlanePlot, TheTitleAndTheAxesAreInThePdf) {
  if (run_command("command -v pdftotext >/dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
  TempFolder folder;
  const std::string pdf = (folder / "plane.pdf").string();
  ASSERT_EQ(plot_target_plane(cloud(true), pdf).problem, "");
  const std::string text_file = pdf + ".txt";
  ASSERT_EQ(run_command("pdftotext " + shell_quoted(pdf) + " " + shell_quoted(text_file)), 0);
  const std::string text = read_file(text_file);
  for (const char* words : {"Rock, Earth, 2029-04-13, N = 201", "xi (body radii)",
                            "zeta (body radii)", "capture disc"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}

TEST(TargetPlanePlot, AnotherEndingIsRefused) {
  TempFolder folder;
  EXPECT_NE(plot_target_plane(cloud(false), (folder / "plane.svg").string()).problem, "");
}

}  // namespace
}  // namespace zorvant::testing
