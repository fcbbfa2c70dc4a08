#include "dialogue/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "common/version.h"

namespace zorvant {
namespace {

TEST(Banner, LinesHaveTheirWidths) {
  const auto lines = banner_lines();
  // The version line: 12 blanks, "(a yet primitive) version " and the version number.
  const std::size_t version_width = 38 + std::string(kVersion).size();
  const std::size_t widths[kBannerLines] = {52, 52, version_width, 50, 48, 50, 52, 52, 1, 51, 50, 48, 1};
  for (int k = 0; k < kBannerLines; ++k) EXPECT_EQ(lines[k].size(), widths[k]) << k + 1;
  EXPECT_EQ(lines[1].substr(0, 3), "   ");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "  ");
  EXPECT_NE(lines[1][3], ' ');
  EXPECT_EQ(lines[3].substr(0, 3), "   ");
  EXPECT_EQ(lines[5].back(), ' ');
  EXPECT_EQ(lines[2], std::string("            (a yet primitive) version ") + kVersion);
  EXPECT_LE(lines[2].size(), 52u);
  EXPECT_EQ(lines[10].substr(0, 6), "from  ");
  EXPECT_NE(lines[10].find("/pub/MPCORB/NEA.DAT"), std::string::npos);
}

}  // namespace
}  // namespace zorvant
