// Exports of the orbit plot and of the zoom, read back pixel by pixel: BMP directly, PDF through
// pdftoppm and PostScript through ghostscript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/console_output.h"

#include "kit/page_geometry.h"
#include "plotting/plots.h"
#include "support/images.h"
#include "support/plot_layout.h"
#include "support/run_binary.h"
#include "support/window_driver.h"
#include "support/sample_paths.h"

namespace zorvant::testing {
namespace {

// The layout the plots use (page points) and the BMP raster (pixels).
constexpr double kAxisLeft = 400.0, kAxisBottom = 1840.0, kAxisLength = 1700.0;
constexpr int kBmpWidth = 1600, kBmpHeight = 1200;
constexpr double kFileEarthRadius = 14.0;  // points: half of the zoom's Earth marker in files
constexpr int kNear = 2;                   // pixels of slack for anti-aliasing
constexpr int kRenderDpi = 100;            // resolution the PDF and PostScript files are rendered at
const std::string kName = "      TEST ASTEROID         ";  // 28 characters

// Works in a fresh folder, since exports go to the current directory.
// A path along y = 0.5 from x = -1.8 to -0.2, then down to (0.23, -0.3): extent 1.23, R = 1.3.
PlotData sample_path() {
  PlotData plot;
  plot.x = {-1.8f, -0.2f, 0.23f};
  plot.y = {0.5f, 0.5f, -0.3f};
  plot.z = {0.0f, 0.0f, 0.0f};
  plot.npts = 3;
  plot.xymax = 1.23f;
  return plot;
}

// A path crossing the zoom's window along y = 0.05.
PlotData near_earth_path() { return straight_path(-0.3f, 0.05f, 0.3f, 0.05f); }

// Pixel of a point given in user coordinates of an axis system from lower to upper on both axes.
struct PixelMap {
  kit::PageGeometry page = kit::fit_page(kBmpWidth, kBmpHeight);
  double x_lower, x_upper, y_lower, y_upper;
  int px(double x) const {
    return static_cast<int>(page.offset_x + (kAxisLeft + (x - x_lower) / (x_upper - x_lower) * kAxisLength) * page.scale);
  }
  int py(double y) const {
    return static_cast<int>(page.offset_y + (kAxisBottom - (y - y_lower) / (y_upper - y_lower) * kAxisLength) * page.scale);
  }
};

TEST(BmpExport, TheBlackPageOfTheScreenWithFrameSunEarthAndPathAt1600By1200) {
  InFolder here;
  const PlotData plot = sample_path();
  const PlotWindow window = plotlim(plot.xymax);
  export_orbplot(ExportFormat::bmp, "K02A29A", plot, window, kName);
  const Image image = read_bmp(here / "K02A29A.bmp");
  ASSERT_EQ(image.width, kBmpWidth);
  ASSERT_EQ(image.height, kBmpHeight);

  const PixelMap map{kit::fit_page(kBmpWidth, kBmpHeight), window.x_min, window.x_max, window.y_min, window.y_max};
  EXPECT_TRUE(is_black(image.at(0, 0)));
  EXPECT_TRUE(is_black(image.at(map.px(-1.5), map.py(-0.8))));  // inside the frame, away from all
  EXPECT_TRUE(is_yellow(image.at(map.px(-1.0), map.py(0.0))));
  EXPECT_TRUE(is_blue(image.at(map.px(0.0), map.py(0.0))));
  EXPECT_TRUE(colour_near(image, map.px(-1.5), map.py(0.5), kNear, is_green));
  EXPECT_TRUE(colour_near(image, map.px(window.x_min), map.py(0.7), kNear, is_white));  // left side
  EXPECT_TRUE(colour_near(image, map.px(-1.2), map.py(window.y_max), kNear, is_white));  // top side
  // The header runs up the left edge of the page, left of the Y axis name.
  int header = 0;
  for (int y = 0; y < kBmpHeight; ++y)
    for (int x = 0; x < map.px(window.x_min) / 4; ++x) header += is_white(image.at(x, y)) ? 1 : 0;
  EXPECT_GT(header, 100);
}

TEST(BmpExport, OnePointDrawsFrameAndBodiesButNoPath) {
  constexpr int kBeyondTheDisc = 6;  // pixels from the point: outside its disc of 16 points
  InFolder here;
  PlotData plot = sample_path();
  plot.npts = 1;
  const PlotWindow window = plotlim(plot.xymax);
  export_orbplot(ExportFormat::bmp, "K02A29A", plot, window, kName);
  const Image image = read_bmp(here / "K02A29A.bmp");
  ASSERT_FALSE(image.empty());
  // Only the disc at the first point is green.
  const PixelMap map{kit::fit_page(kBmpWidth, kBmpHeight), window.x_min, window.x_max, window.y_min, window.y_max};
  const int x0 = map.px(plot.x[0]), y0 = map.py(plot.y[0]);
  EXPECT_GT(count_pixels(image, is_green), 0);
  int green_elsewhere = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (std::abs(x - x0) > kBeyondTheDisc || std::abs(y - y0) > kBeyondTheDisc)
        green_elsewhere += is_green(image.at(x, y)) ? 1 : 0;
  EXPECT_EQ(green_elsewhere, 0);
  EXPECT_GT(count_pixels(image, is_yellow), 0);
  EXPECT_GT(count_pixels(image, is_blue), 0);
}

TEST(BmpExport, MarkersAndPathAreClippedAtTheFrame) {
  InFolder here;
  PlotData plot = straight_path(-1.2f, 0.3f, 0.5f, 0.3f);
  plot.xymax = 0.5f;  // as if the path stayed inside: the frame ends at x = -0.4, left of the Earth
  const PlotWindow window = plotlim(plot.xymax);
  export_orbplot(ExportFormat::bmp, "K02A29A", plot, window, kName);
  const Image image = read_bmp(here / "K02A29A.bmp");
  ASSERT_EQ(image.width, kBmpWidth);
  const PixelMap map{kit::fit_page(kBmpWidth, kBmpHeight), window.x_min, window.x_max, window.y_min, window.y_max};
  EXPECT_EQ(count_pixels(image, is_blue), 0);
  EXPECT_TRUE(is_yellow(image.at(map.px(-1.0), map.py(0.0))));
  EXPECT_TRUE(colour_near(image, map.px(-0.8), map.py(0.3), kNear, is_green));
  for (int x = map.px(window.x_max) + kNear; x < kBmpWidth; ++x) EXPECT_FALSE(is_green(image.at(x, map.py(0.3))));
}

TEST(BmpExport, TheZoomShowsTheEarthAsAnOpenCircleWithoutTheSun) {
  InFolder here;
  export_zoomplot(ExportFormat::bmp, "K02A29A", near_earth_path(), kName);
  const Image image = read_bmp(here / "K02A29A.bmp");
  ASSERT_EQ(image.width, kBmpWidth);
  const PixelMap map{kit::fit_page(kBmpWidth, kBmpHeight), -0.15, 0.15, -0.15, 0.15};
  const int centre_x = map.px(0.0), centre_y = map.py(0.0);
  const int ring = static_cast<int>(kFileEarthRadius * map.page.scale);
  EXPECT_TRUE(is_black(image.at(centre_x, centre_y)));
  EXPECT_TRUE(colour_near(image, centre_x + ring, centre_y, kNear, is_blue));
  EXPECT_TRUE(colour_near(image, centre_x, centre_y - ring, kNear, is_blue));
  EXPECT_EQ(count_pixels(image, is_yellow), 0);
  EXPECT_TRUE(colour_near(image, map.px(-0.12), map.py(0.05), kNear, is_green));
  // Clipped at the frame: nothing of the path left of it.
  for (int x = 0; x < map.px(-0.15) - kNear; ++x) EXPECT_FALSE(is_green(image.at(x, map.py(0.05))));
}

TEST(BmpExport, TheTitleIsCentredWithoutItsTrailingBlanksAndABlankNameDrawsNone) {
  constexpr double kTitleTop = 40.0, kTitleBottom = 130.0;  // points: the band above the frame
  constexpr double kFrameCentre = kAxisLeft + 0.5 * kAxisLength;
  const kit::PageGeometry page = kit::fit_page(kBmpWidth, kBmpHeight);
  struct Case {
    std::string name;
    bool drawn;
  };
  const Case cases[] = {{"WXYZ" + std::string(24, ' '), true}, {std::string(28, ' '), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    InFolder here;
    export_orbplot(ExportFormat::bmp, "K02A29A", sample_path(), plotlim(1.23f), c.name);
    const Image image = read_bmp(here / "K02A29A.bmp");
    ASSERT_EQ(image.width, kBmpWidth);
    double sum_x = 0.0;
    int count = 0;
    for (int y = static_cast<int>(page.offset_y + kTitleTop * page.scale);
         y < static_cast<int>(page.offset_y + kTitleBottom * page.scale); ++y)
      for (int x = static_cast<int>(kAxisLeft * page.scale); x < static_cast<int>((kAxisLeft + kAxisLength) * page.scale); ++x)
        if (is_white(image.at(x, y))) {
          sum_x += x;
          ++count;
        }
    EXPECT_EQ(count > 0, c.drawn);
    if (count > 0) {
      EXPECT_NEAR(sum_x / count, page.offset_x + kFrameCentre * page.scale, 10.0);
    }
  }
}

TEST(BmpExport, TheSpanStandsAboveTheNameAndADiscMarksTheFirstPoint) {
  constexpr int kDiscRadius = 3;  // pixels surely inside the disc of 16 points (4.3 pixels)
  const std::string span = "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS";
  for (const bool zoom : {false, true}) {
    SCOPED_TRACE(zoom ? "zoom" : "orbit");
    // A path starting at (-1.8, 0.5), or inside the zoom's window at (-0.1, 0.05), to the right.
    PlotData plot = zoom ? straight_path(-0.1f, 0.05f, 0.3f, 0.05f) : sample_path();
    const PlotWindow window = plotlim(plot.xymax);
    const PixelMap map = zoom ? PixelMap{kit::fit_page(kBmpWidth, kBmpHeight), -0.15, 0.15, -0.15, 0.15}
                              : PixelMap{kit::fit_page(kBmpWidth, kBmpHeight), window.x_min,
                                         window.x_max, window.y_min, window.y_max};
    for (const std::string& title : {std::string(), span}) {
      InFolder here;
      plot.span_title = title;
      if (zoom) export_zoomplot(ExportFormat::bmp, "K02A29A", plot, kName);
      else export_orbplot(ExportFormat::bmp, "K02A29A", plot, window, kName);
      const Image image = read_bmp(here / "K02A29A.bmp");
      ASSERT_EQ(image.width, kBmpWidth);
      EXPECT_EQ(span_line_white_pixels(image) > 0, !title.empty()) << "'" << title << "'";
      EXPECT_TRUE(green_disc_at(image, map.px(plot.x[0]), map.py(plot.y[0]), kDiscRadius));
      EXPECT_FALSE(green_disc_at(image, map.px(plot.x[1]), map.py(plot.y[1]), kDiscRadius));
    }
  }
}

// A white page with the black frame and texts and the coloured bodies, whatever the orientation.
void expect_paper_colours(const Image& image, bool with_sun) {
  ASSERT_FALSE(image.empty());
  const int all = image.width * image.height;
  EXPECT_TRUE(is_white(image.at(0, 0)));
  EXPECT_GT(count_pixels(image, is_white), all * 9 / 10);
  EXPECT_GT(count_pixels(image, is_black), 1000);  // frame, ticks, labels, names, title, header
  EXPECT_EQ(count_pixels(image, is_yellow) > 0, with_sun);
  EXPECT_GT(count_pixels(image, is_blue), 0);
  EXPECT_GT(count_pixels(image, is_green), 10);
}

TEST(PaperExports, PdfAndPostScriptHaveAWhitePageBlackLinesAndColouredBodies) {
  if (run_command("command -v pdftoppm >/dev/null && command -v gs >/dev/null") != 0)
    GTEST_SKIP() << "pdftoppm or ghostscript missing";
  InFolder here;
  const PlotData plot = sample_path();
  const PlotWindow window = plotlim(plot.xymax);
  export_orbplot(ExportFormat::pdf, "K02A29A", plot, window, kName);
  export_orbplot(ExportFormat::ps, "K02A29A", plot, window, kName);
  export_zoomplot(ExportFormat::pdf, "00433  ", near_earth_path(), kName);
  const std::string dpi = std::to_string(kRenderDpi);
  ASSERT_EQ(run_command("cd " + shell_quoted(here / "" ) + " && pdftoppm -r " + dpi +
                        " -singlefile K02A29A.pdf pdf && pdftoppm -r " + dpi +
                        " -singlefile '00433  .pdf' zoom && gs -q -dSAFER -dBATCH -dNOPAUSE"
                        " -sDEVICE=ppmraw -r" + dpi + " -sOutputFile=ps.ppm K02A29A.ps"), 0);
  {
    SCOPED_TRACE("PDF");
    expect_paper_colours(read_ppm(here / "pdf.ppm"), true);
  }
  {
    SCOPED_TRACE("PostScript");
    expect_paper_colours(read_ppm(here / "ps.ppm"), true);
  }
  {
    SCOPED_TRACE("zoom PDF");
    expect_paper_colours(read_ppm(here / "zoom.ppm"), false);
  }
  {
    SCOPED_TRACE("PostScript the way up of the PDF");
    const Image pdf = read_ppm(here / "pdf.ppm"), ps = read_ppm(here / "ps.ppm");
    ASSERT_FALSE(pdf.empty());
    ASSERT_FALSE(ps.empty());
    EXPECT_GT(pdf.width, pdf.height);  // landscape
    EXPECT_NEAR(ps.width, pdf.width, 2);
    EXPECT_NEAR(ps.height, pdf.height, 2);
    for (bool (*wanted)(Rgb) : {is_yellow, is_blue}) {
      const Centre in_pdf = centre_of(pdf, wanted), in_ps = centre_of(ps, wanted);
      EXPECT_NEAR(in_ps.x, in_pdf.x, 3.0);
      EXPECT_NEAR(in_ps.y, in_pdf.y, 3.0);
    }
  }
}

TEST(Exports, ASecondExportGoesToAVersionedNameAndLeavesTheFirst) {
  InFolder here;
  const PlotData plot = sample_path();
  const PlotWindow window = plotlim(plot.xymax);
  for (ExportFormat format : {ExportFormat::bmp, ExportFormat::pdf, ExportFormat::ps}) {
    export_orbplot(format, "00433  ", plot, window, kName);
  }
  const std::string first_pdf = read_file(here / "00433  .pdf");
  const std::string first_bmp = read_file(here / "00433  .bmp");
  ASSERT_FALSE(first_pdf.empty());
  ASSERT_FALSE(first_bmp.empty());
  PlotData other = plot;
  other.npts = 1;
  export_orbplot(ExportFormat::bmp, "00433  ", other, window, kName);
  export_orbplot(ExportFormat::pdf, "00433  ", other, window, kName);
  export_zoomplot(ExportFormat::ps, "00433  ", other, kName);
  export_zoomplot(ExportFormat::ps, "00433  ", other, kName);
  EXPECT_EQ(read_file(here / "00433  .bmp"), first_bmp);
  EXPECT_EQ(read_file(here / "00433  .pdf"), first_pdf);
  EXPECT_NE(read_file(here / "00433  _1.bmp"), first_bmp);
  for (const char* name : {"00433  .ps", "00433  _1.bmp", "00433  _1.pdf", "00433  _1.ps", "00433  _2.ps"})
    EXPECT_TRUE(std::filesystem::exists(here / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(here / "00433  _2.bmp"));
}

TEST(Exports, AFileThatCannotBeCreatedGivesOneLineAndNoCrash) {
  InFolder here;
  // The current folder is gone: nothing can be created in it, whoever runs the test.
  std::filesystem::remove(std::filesystem::current_path());
  const PlotOutcome pdf = export_orbplot(ExportFormat::pdf, "x      ", sample_path(), plotlim(1.23f), kName);
  const PlotOutcome bmp = export_zoomplot(ExportFormat::bmp, "x      ", sample_path(), kName);
  EXPECT_EQ(pdf.problem, "CANNOT CREATE THE PLOT FILE x      .pdf");
  EXPECT_EQ(bmp.problem, "CANNOT CREATE THE PLOT FILE x      .bmp");
  EXPECT_EQ(pdf.file_name, "");
}

}  // namespace
}  // namespace zorvant::testing
