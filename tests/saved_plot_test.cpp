// What the real program's saved plots say about themselves: the span and step of the points above
// the asteroid's name, the program and its version in the header, a disc at the path's first point.
#include <gtest/gtest.h>

#include <string>

#include "common/version.h"
#include "output/trajectory_file.h"
#include "plotting/plots.h"
#include "support/images.h"
#include "support/plot_layout.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

// The texts of a PDF file in reading order (pdftotext), or "" when it cannot be read.
std::string pdf_text(const std::filesystem::path& pdf) {
  const std::filesystem::path text = pdf.string() + ".txt";
  if (run_command("pdftotext " + shell_quoted(pdf) + " " + shell_quoted(text)) != 0) return "";
  return read_file(text);
}

TEST(SavedPlot, ThePdfsOfThePlotAndTheZoomNameTheSpanTheStepAndTheVersion) {
  if (run_command("command -v pdftotext >/dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
  struct Case {
    const char* answers;  // span, step
    const char* span;     // the title line above the name
  };
  const Case cases[] = {
      {"20\n0.05\n", "2019-07-02 TO 2039-07-02, OUTPUT STEP 0.05 YEARS"},
      {"-10\n0.1\n", "2019-07-02 TO 2009-07-01, OUTPUT STEP 0.1 YEARS"},  // backwards
      {"1\n0.013\n", "2019-07-02 TO 2020-06-27, OUTPUT STEP 0.015 YEARS"},  // the run's step, its last point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    SampleFolder sample;
    // The plot as PDF, then the zoom as PDF.
    sample.run(std::string("K02A29A\n") + c.answers + "n\n2\n4\n2\n7\n");
    for (const char* file : {"K02A29A.pdf", "K02A29A_1.pdf"}) {
      const std::string text = pdf_text(sample.folder / file);
      const auto span_at = text.find(std::string(c.span) + "\n");
      ASSERT_NE(span_at, std::string::npos) << file << ":\n" << text;
      EXPECT_NE(text.find("2002 AA29", span_at), std::string::npos) << file << ": the name below";
      EXPECT_NE(text.find(std::string("ZORVANT2 ") + kVersion + " ("), std::string::npos) << text;
    }
  }
}

TEST(SavedPlot, TheBmpShowsTheSpanLineAndADiscAtTheFirstPointOfTheTrajectory) {
  constexpr int kDiscRadius = 3;  // pixels surely inside the disc of 16 points (4.3 pixels)
  SampleFolder sample;
  sample.run("K02A29A\n20\n0.05\nn\n1\n7\n");
  PlotData plot;
  ASSERT_TRUE(read_trajectory((sample.folder / "K02A29A.xyz").string(), plot));
  ASSERT_GT(plot.npts, 1);
  const PlotWindow window = plotlim(plot.xymax);
  const Image image = read_bmp(sample.folder / "K02A29A.bmp");
  ASSERT_FALSE(image.empty());
  const FramePixels map = frame_pixels(image, window.x_min, window.x_max, window.y_min, window.y_max);
  const int last = plot.npts - 1;
  EXPECT_TRUE(green_disc_at(image, map.px(plot.x[0]), map.py(plot.y[0]), kDiscRadius));
  EXPECT_FALSE(green_disc_at(image, map.px(plot.x[last]), map.py(plot.y[last]), kDiscRadius));
  EXPECT_GT(span_line_white_pixels(image), 0);
}

}  // namespace
}  // namespace zorvant::testing
