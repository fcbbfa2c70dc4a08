// Our plotting kit's pieces that decide what lands where: the plot window, the page's place on a
// device, export names that never overwrite, the BMP writer and the record of repeated frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "kit/bmp_file.h"
#include "kit/export_file.h"
#include "kit/frame_repeats.h"
#include "kit/page_geometry.h"
#include "plotting/plot_device.h"
#include "plotting/plots.h"
#include "support/images.h"
#include "support/run_binary.h"

namespace zorvant::testing {
namespace {

TEST(PlotWindow, HalfWidthIsTheExtentRoundedUpToTheNextTenthAndFirstLabelsAreCutTowardZero) {
  struct Case {
    float xymax, half_width, x_min, x_max, x_first, y_first;
  };
  const Case cases[] = {
      {1.23f, 1.3f, -2.3f, 0.3f, -2.0f, -1.0f},
      {2.0f, 2.1f, -3.1f, 1.1f, -3.0f, -2.0f},
      {0.5f, 0.6f, -1.6f, -0.4f, -1.0f, 0.0f},
      {0.05f, 0.1f, -1.1f, -0.9f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xymax);
    const PlotWindow window = plotlim(c.xymax);
    EXPECT_FLOAT_EQ(window.half_width, c.half_width);
    EXPECT_FLOAT_EQ(window.x_min, c.x_min);
    EXPECT_FLOAT_EQ(window.x_max, c.x_max);
    EXPECT_FLOAT_EQ(window.y_min, -c.half_width);
    EXPECT_FLOAT_EQ(window.y_max, c.half_width);
    EXPECT_FLOAT_EQ(window.x_first_label, c.x_first);
    EXPECT_FLOAT_EQ(window.y_first_label, c.y_first);
    EXPECT_FALSE(std::signbit(window.y_first_label) && window.y_first_label == 0.0f) << "a label -0";
  }
}

TEST(PlotWindow, NoFiniteExtentGivesTheWindowAroundTheSunAndTheEarth) {
  for (const float xymax : {-999.0f, std::nanf(""), INFINITY}) {
    SCOPED_TRACE(xymax);
    const PlotWindow window = plotlim(xymax);
    EXPECT_FLOAT_EQ(window.half_width, 1.1f);
    EXPECT_FLOAT_EQ(window.x_min, -2.1f);
    EXPECT_FLOAT_EQ(window.x_max, 0.1f);
    EXPECT_FLOAT_EQ(window.y_min, -1.1f);
  }
}

TEST(PageGeometry, ThePageKeepsItsShapeAndIsCentredInTheDevice) {
  const kit::PageGeometry window = kit::fit_page(800, 600);
  EXPECT_DOUBLE_EQ(window.scale, 800.0 / kit::kPageWidth);
  EXPECT_DOUBLE_EQ(window.offset_x, 0.0);
  EXPECT_NEAR(window.offset_y, 0.5 * (600 - kit::kPageHeight * window.scale), 1e-12);
  EXPECT_DOUBLE_EQ(window.device_fraction_x(0.0), 0.0);
  EXPECT_DOUBLE_EQ(window.device_fraction_x(kit::kPageWidth), 1.0);
  // Page y grows downwards, device fractions upwards.
  EXPECT_NEAR(window.device_fraction_y(0.0), 1.0 - window.offset_y / 600, 1e-12);
  EXPECT_NEAR(window.device_fraction_y(kit::kPageHeight), window.offset_y / 600, 1e-12);
}

TEST(ExportNames, TheWholeDesignationFieldAndAVersionBeforeTheExtension) {
  EXPECT_EQ(export_name(ExportFormat::bmp, "00433  "), "00433  .bmp");
  EXPECT_EQ(export_name(ExportFormat::pdf, "K02A29A"), "K02A29A.pdf");
  EXPECT_EQ(export_name(ExportFormat::ps, "00433  "), "00433  .ps");
  EXPECT_EQ(export_name(ExportFormat::bmp, "../x   "), ".._x   .bmp");
  EXPECT_EQ(export_name(ExportFormat::pdf, std::string("a\0b/c  ", 7)), "a_b_c  .pdf");
  struct Case {
    const char* name;
    int version;
    const char* versioned;
  };
  const Case cases[] = {{"K02A29A.bmp", 0, "K02A29A.bmp"}, {"K02A29A.bmp", 1, "K02A29A_1.bmp"},
                        {"00433  .bmp", 1, "00433  _1.bmp"}, {"00433  .ps", 12, "00433  _12.ps"},
                        {"plot", 2, "plot_2"}, {"dir.d/plot", 3, "dir.d/plot_3"}};
  for (const Case& c : cases) EXPECT_EQ(kit::versioned_name(c.name, c.version), c.versioned);
}

TEST(ExportFiles, AnExistingFileStaysUntouchedAndTheNextFreeVersionIsCreated) {
  TempFolder folder;
  const std::string name = (folder / "00433  .bmp").string();
  write_file(name, "first");
  write_file(folder / "00433  _1.bmp", "second");
  const kit::NewFile file = kit::create_draft(name);
  ASSERT_NE(file.file, nullptr);
  std::fputs("third", file.file);
  std::fclose(file.file);
  EXPECT_EQ(kit::publish_draft(file.draft, name), (folder / "00433  _2.bmp").string());
  EXPECT_EQ(read_file(name), "first");
  EXPECT_EQ(read_file(folder / "00433  _1.bmp"), "second");
  EXPECT_EQ(read_file(folder / "00433  _2.bmp"), "third");

  const kit::NewFile nowhere = kit::create_draft((folder / "no such folder" / "x.bmp").string());
  EXPECT_EQ(nowhere.file, nullptr);
}

// The name is taken when the draft is whole, by a link that cannot replace: a file that appears
// under a name of the sequence while the plot is written keeps that name, whatever it is.
TEST(ExportFiles, ADraftNeverReplacesAFileThatAppearedWhileItWasWritten) {
  struct Case {
    const char* label;
    std::vector<std::string> appearing;  // names that appear after the draft is made
    const char* published;
  };
  const Case cases[] = {{"nothing appears", {}, "K02A29A.bmp"},
                        {"the name", {"K02A29A.bmp"}, "K02A29A_1.bmp"},
                        {"the name and its first version", {"K02A29A.bmp", "K02A29A_1.bmp"}, "K02A29A_2.bmp"},
                        {"a version only", {"K02A29A_1.bmp"}, "K02A29A.bmp"},
                        {"a link to nowhere", {"@K02A29A.bmp"}, "K02A29A_1.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string name = (folder / "K02A29A.bmp").string();
    const kit::NewFile file = kit::create_draft(name);
    ASSERT_NE(file.file, nullptr);
    std::fputs("new picture", file.file);
    std::fclose(file.file);
    for (const std::string& appearing : c.appearing) {
      if (appearing[0] == '@') std::filesystem::create_symlink(folder / "nowhere", folder / appearing.substr(1));
      else write_file(folder / appearing, "earlier picture");
    }
    EXPECT_EQ(kit::publish_draft(file.draft, name), (folder / c.published).string());
    EXPECT_EQ(read_file(folder / c.published), "new picture");
    for (const std::string& appearing : c.appearing) {
      if (appearing[0] == '@') EXPECT_TRUE(std::filesystem::is_symlink(folder / appearing.substr(1)));
      else EXPECT_EQ(read_file(folder / appearing), "earlier picture") << appearing;
    }
    // The draft's own name is gone: the folder holds the published file and what appeared.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.path()),
                                                     std::filesystem::directory_iterator())),
              c.appearing.size() + 1);
  }
}

TEST(ExportFiles, NoDraftIsMadeWhenEveryNameIsTakenAndAFailedPublishKeepsTheDraft) {
  TempFolder folder;
  const std::string name = (folder / "p.ps").string();
  const kit::NewFile file = kit::create_draft(name);
  ASSERT_NE(file.file, nullptr);
  std::fclose(file.file);
  write_file(folder / "p.ps", "");
  for (int version = 1; version <= 9999; ++version) write_file(folder / ("p_" + std::to_string(version) + ".ps"), "");
  EXPECT_EQ(kit::first_free_name(name), "");
  EXPECT_EQ(kit::create_draft(name).file, nullptr);
  EXPECT_EQ(kit::publish_draft(file.draft, name), "");
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(std::filesystem::exists(file.draft));  // its owner removes it
}

TEST(BmpFile, TwentyFourBitRowsFromTheBottomUpInBlueGreenRedPaddedToFourBytes) {
  TempFolder folder;
  // 2 x 2 pixels: top row red, white; bottom row green, blue.
  const std::vector<unsigned char> pixels{255, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 255};
  std::FILE* file = std::fopen((folder / "t.bmp").c_str(), "wb");
  ASSERT_TRUE(kit::write_bmp(file, 2, 2, pixels));
  std::fclose(file);
  const std::string bytes = read_file(folder / "t.bmp");
  constexpr std::size_t kHeader = 54, kRowBytes = 8;
  ASSERT_EQ(bytes.size(), kHeader + 2 * kRowBytes);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  const std::string bottom_row = bytes.substr(kHeader, 6);
  EXPECT_EQ(bottom_row, std::string("\x00\xff\x00\xff\x00\x00", 6));  // green, then blue
  const Image image = read_bmp(folder / "t.bmp");
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_TRUE(is_white(image.at(1, 0)));
  EXPECT_TRUE(is_blue(image.at(1, 1)));
}

// Frames as the animation draws them: axes, title, two markers and a curve through count points.
std::vector<kit::FrameRepeats::Part> frame(kit::FrameRepeats& repeats, const float* x, const float* y,
                                           int count, double x_upper = 1.0) {
  using Kind = kit::FrameItem::Kind;
  std::vector<kit::FrameRepeats::Part> parts;
  parts.push_back(repeats.new_part({Kind::axes, {-1.0, x_upper}, "X\nY"}));
  parts.push_back(repeats.new_part({Kind::title, {26.0}, "NAME"}));
  parts.push_back(repeats.new_part({Kind::symbol, {21.0, -1.0, 0.0}, ""}));
  parts.push_back(repeats.new_part({Kind::symbol, {21.0, 0.0, 0.0}, ""}));
  kit::FrameItem path{Kind::curve, {4.0, 0.0}, ""};
  path.x = x;
  path.y = y;
  path.count = count;
  parts.push_back(repeats.new_part(path));
  repeats.end_frame();
  return parts;
}

TEST(FrameRepeats, ARepeatedFrameDrawsOnlyTheSegmentsBeyondThePreviousCurve) {
  std::vector<float> x{0, 1, 2, 3, 4, 5}, y{0, 1, 0, 1, 0, 1};
  kit::FrameRepeats repeats;
  const auto first = frame(repeats, x.data(), y.data(), 1);
  for (const auto& part : first) EXPECT_TRUE(part.draw);

  const auto second = frame(repeats, x.data(), y.data(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(second[i].draw) << "item " << i;
  EXPECT_TRUE(second[4].draw);
  EXPECT_EQ(second[4].first_point, 0);  // the curve of one point drew nothing

  const auto third = frame(repeats, x.data(), y.data(), 5);
  EXPECT_TRUE(third[4].draw);
  EXPECT_EQ(third[4].first_point, 1);   // segments 1-2, 2-3, 3-4

  const auto same = frame(repeats, x.data(), y.data(), 5);
  EXPECT_FALSE(same[4].draw);
}

TEST(FrameRepeats, AChangedFrameRefilledArraysOrAForgottenPictureAreDrawnWhole) {
  std::vector<float> x{0, 1, 2, 3}, y{0, 1, 0, 1};
  kit::FrameRepeats repeats;
  frame(repeats, x.data(), y.data(), 3);
  const auto other_axes = frame(repeats, x.data(), y.data(), 4, 2.0);
  for (const auto& part : other_axes) {
    EXPECT_TRUE(part.draw);
    EXPECT_EQ(part.first_point, 0);
  }

  y[3] = 5.0f;  // the previous frame's last point changed under the same arrays
  const auto refilled = frame(repeats, x.data(), y.data(), 4, 2.0);
  EXPECT_FALSE(refilled[0].draw);
  EXPECT_TRUE(refilled[4].draw);
  EXPECT_EQ(refilled[4].first_point, 0);

  repeats.forget();
  const auto after_forget = frame(repeats, x.data(), y.data(), 4, 2.0);
  for (const auto& part : after_forget) EXPECT_TRUE(part.draw);
}

}  // namespace
}  // namespace zorvant::testing
