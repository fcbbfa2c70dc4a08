#include "dialogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "dialogue/console_output.h"
#include "integration/model.h"
#include "support/run_binary.h"

namespace zorvant {
namespace {

struct ColumnCase {
  const char* line;
  int first, last, decimals;
  std::optional<double> value;
};

TEST(ColumnNumber, ReadByColumn) {
  const ColumnCase cases[] = {
      {"   1.4581823", 1, 12, 7, 1.4581823},
      {"    14581823", 1, 12, 7, 1.4581823},   // no point: seven decimals implied
      {"1 4 5 8 1 8 2 3", 1, 15, 7, 1.4581823},  // blanks inside ignored
      {"12345", 1, 5, 5, 0.12345},
      {"-12345", 1, 6, 2, -123.45},
      {"15E2", 1, 4, 2, 15.0},                // implied decimals on the mantissa: 0.15E2
      {"1.5E2", 1, 5, 2, 150.0},              // a written point wins
      {"0.99", 1, 4, 0, 0.99},
      {"            ", 1, 12, 7, 0.0},        // blanks read 0
      {"ab", 5, 12, 7, 0.0},                  // past the end of a short line: blanks
      {"abc 1.25", 5, 12, 7, 1.25},           // a short line ending inside the field
      {"1234567890", 3, 5, 0, 345.0},         // only its own columns
      {"  1.2x ", 1, 7, 2, std::nullopt},
      {"  ---  ", 1, 7, 2, std::nullopt},
      {"1.2.3", 1, 5, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto value = column_number(c.line, c.first, c.last, c.decimals);
    EXPECT_EQ(value.has_value(), c.value.has_value()) << c.line;
    if (value && c.value) {
      EXPECT_DOUBLE_EQ(*value, *c.value) << c.line;
    }
  }
  EXPECT_FALSE(column_number(std::string_view("1\0" "2", 3), 1, 3, 0));  // a NUL is not a digit
}

TEST(CatalogueLine, ShortLineReadsAsBlankPadded) {
  // Designation, H and G, the epoch and the mean anomaly; everything after is missing.
  const auto record = parse_catalogue_line("K02A29A 24.1   0.15 K1972 132.20267");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->desig, "K02A29A");
  EXPECT_EQ(record->epoch, 2458666.5);
  EXPECT_EQ(record->M, 132.20267);
  EXPECT_EQ(record->a, 0.0);
  EXPECT_EQ(record->e, 0.0);
  EXPECT_EQ(record->astname, std::string(28, ' '));
  const auto bare = parse_catalogue_line("");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->desig, "       ");
}

TEST(CatalogueLine, FieldsOfARealRecord) {
  std::ifstream sample(testing::sample_catalogue());
  std::string line;
  ASSERT_TRUE(std::getline(sample, line));  // (433) Eros comes first
  const auto record = parse_catalogue_line(line);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->desig, "00433  ");
  EXPECT_EQ(record->astname, "   (433) Eros               ");
  EXPECT_EQ(record->h, 11.16);
  EXPECT_EQ(record->g, 0.46);
  EXPECT_EQ(record->epoch, 2458666.5);
  EXPECT_EQ(record->M, 84.17190);
  EXPECT_EQ(record->peri, 178.83549);
  EXPECT_EQ(record->node, 304.30424);
  EXPECT_EQ(record->i, 10.82858);
  EXPECT_EQ(record->e, 0.2227385);
  EXPECT_EQ(record->n, 0.55973997);
  EXPECT_EQ(record->a, 1.4581823);
}

// The console redirected into a string while a search runs in this process.
struct CapturedConsole {
  std::ostringstream text;
  CapturedConsole() { set_console_out(&text); }
  ~CapturedConsole() { set_console_out(nullptr); }
};

TEST(SampleCatalogue, EveryLineEqualsTheRealCatalogueLine) {
  const auto real = testing::real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue ../shared/data/NEA.txt is absent";
  std::map<std::string, std::string> real_lines;
  std::ifstream real_file(real);
  for (std::string line; std::getline(real_file, line);) real_lines[line.substr(0, 7)] = line;
  std::ifstream sample(testing::sample_catalogue());
  int count = 0;
  for (std::string line; std::getline(sample, line); ++count) {
    EXPECT_EQ(line.size(), kRecordWidth);
    ASSERT_TRUE(real_lines.count(line.substr(0, 7))) << line;
    EXPECT_EQ(line, real_lines[line.substr(0, 7)]);
  }
  EXPECT_EQ(count, 10);
}

TEST(RealCatalogue, EveryLineParsesAndK02A29AIsFound) {
  const auto real = testing::real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue ../shared/data/NEA.txt is absent";
  std::ifstream real_file(real);
  int lines = 0;
  for (std::string line; std::getline(real_file, line); ++lines) {
    const auto record = parse_catalogue_line(line);
    ASSERT_TRUE(record) << line;
    EXPECT_EQ(record->epoch, 2458666.5) << line;  // the whole catalogue has epoch K1972
    EXPECT_TRUE(record->a > 0.0 && record->e >= 0.0 && record->e < 1.0) << line;
  }
  EXPECT_EQ(lines, 20060);

  CapturedConsole console;
  Astelem asteroid;
  ASSERT_TRUE(search_catalogue_file(real.string(), "K02A29A", asteroid));
  EXPECT_EQ(asteroid.desig, "K02A29A");
  EXPECT_EQ(asteroid.astname, "         2002 AA29          ");
  EXPECT_EQ(asteroid.a, 0.9925136);
  EXPECT_EQ(asteroid.epoch, 2458666.5);
  EXPECT_EQ(groups::julito.epoch_jd, 2458666.5);
  // One match, echoed in nine lines (their exact text is checked end to end).
  const std::string echo = console.text.str();
  EXPECT_EQ(std::count(echo.begin(), echo.end(), '\n'), 9);
  EXPECT_EQ(echo.rfind(" ASTEROID:K02A29A\n", 0), 0u);
  EXPECT_EQ(echo.substr(echo.size() - 22), "    epoch:  2458666.5\n");
}

// A catalogue line with the given designation and semi-major axis text in columns 92-103.
std::string line_with(const std::string& desig, const std::string& a_field) {
  std::string line(kRecordWidth, ' ');
  line.replace(0, desig.size(), desig);
  line.replace(20, 5, "K1972");
  line.replace(91, 12, a_field);
  line.replace(166, 9, "Test rock");
  return line;
}

TEST(CatalogueSearch, HostileBytesNeverStopTheSearch) {
  testing::TempFolder folder;
  const std::string huge_line(9 << 20, 'x');  // longer than any block the search reads
  std::string text;
  text += std::string("ZZ\0\0\0\0\0 junk\n", 14);
  text += "\xff\xfe\xc3\xa9 non-ASCII bytes\r\n";
  text += huge_line + "\n";
  text += "\n";
  text += "TEST001" + huge_line + "\n";           // matches, every field of x: not a number
  text += line_with("TEST001", "   1.5000000") + "\r\n";
  text += std::string(3, '\r') + "\n";
  text += line_with("TEST001", "   2.5000000") + huge_line;  // the last line, no newline
  testing::write_file(folder / "cat", text);

  CapturedConsole console;
  Astelem asteroid;
  ASSERT_TRUE(search_catalogue_file((folder / "cat").string(), "TEST001", asteroid));
  EXPECT_EQ(asteroid.a, 2.5);
  EXPECT_EQ(asteroid.astname, "Test rock" + std::string(19, ' '));
  const std::string out = console.text.str();
  EXPECT_NE(out.find(" CATALOGUE LINE 5 HAS TEXT WHERE A NUMBER BELONGS; PASSED OVER\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("        a:  1.5\n"), std::string::npos);
  EXPECT_NE(out.find("        a:  2.5\n"), std::string::npos);
}

TEST(CatalogueSearch, CarriageReturnEndsAShortLine) {
  testing::TempFolder folder;
  testing::write_file(folder / "cat", "SHORT\r\n");
  CapturedConsole console;
  Astelem asteroid;
  ASSERT_TRUE(search_catalogue_file((folder / "cat").string(), "SHORT  ", asteroid));
  EXPECT_EQ(asteroid.a, 0.0);  // found: a blank semi-major axis reads 0
  EXPECT_FALSE(search_catalogue_file((folder / "absent").string(), "SHORT  ", asteroid));
}

}  // namespace
}  // namespace zorvant
