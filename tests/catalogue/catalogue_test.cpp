#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "catalogue/catalogue_query.h"
#include "common/console_output.h"
#include "common/fixed_width_fields.h"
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
  EXPECT_EQ(asteroid_of(*record).mean_motion_deg_per_day, 0.55973997);
  EXPECT_EQ(asteroid_of(*record).a, 1.4581823);
}

TEST(CatalogueLine, ABlankMeanMotionIsAbsent) {
  const auto record = parse_catalogue_line("K02A29A 24.1   0.15 K1972 132.20267");
  ASSERT_TRUE(record);
  EXPECT_TRUE(std::isnan(asteroid_of(*record).mean_motion_deg_per_day));
  EXPECT_TRUE(std::isnan(Astelem{}.mean_motion_deg_per_day));  // nor has a hand entry one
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
  // One match, echoed in nine lines (their exact text is checked end to end).
  const std::string echo = console.text.str();
  EXPECT_EQ(std::count(echo.begin(), echo.end(), '\n'), 9);
  EXPECT_EQ(echo.rfind(" ASTEROID:K02A29A\n", 0), 0u);
  EXPECT_EQ(echo.substr(echo.size() - 22), "    epoch:  2458666.5\n");
}

// Every designation field of the real catalogue, typed exactly as it stands, finds one line: its
// own (small and capital letters are told apart: a3067 is (363067), A3067 is (103067)).
TEST(RealCatalogue, EveryDesignationFieldFindsItsOwnLine) {
  const auto real = testing::real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue ../shared/data/NEA.txt is absent";
  std::ifstream real_file(real);
  std::vector<std::string> lines;
  for (std::string line; std::getline(real_file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 20060u);
  CapturedConsole console;
  for (const std::string& line : lines) {
    const std::string field = line.substr(0, kDesigWidth);
    const auto record = parse_catalogue_line(line);
    ASSERT_TRUE(record) << line;
    Astelem asteroid;
    console.text.str("");
    const CatalogueSearch search = search_catalogue_file(real.string(), field, asteroid);
    ASSERT_TRUE(search) << field;
    EXPECT_EQ(search.matching, 1) << field;
    ASSERT_TRUE(search.found) << field;
    EXPECT_EQ(asteroid.desig, field);
    EXPECT_EQ(asteroid.astname, record->astname) << field;
    EXPECT_EQ(asteroid.a, record->a) << field;
    EXPECT_EQ(asteroid.e, record->e) << field;
    EXPECT_EQ(asteroid.M, record->M) << field;
    EXPECT_EQ(testing::count_of(console.text.str(), " ASTEROID:"), 1) << field;
  }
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
  const CatalogueSearch search = search_catalogue_file((folder / "cat").string(), "SHORT  ", asteroid);
  ASSERT_TRUE(search);
  // It matches; its blank semi-major axis reads 0, which no orbit has, so it is not taken.
  EXPECT_EQ(search.matching, 1);
  EXPECT_FALSE(search.found);
  EXPECT_EQ(console.text.str(), " CANNOT RUN \"SHORT  \": a =  0. IS NOT ABOVE 0\n");
  EXPECT_EQ(asteroid.a, kNoAsteroidYet);
  const CatalogueSearch absent =
      search_catalogue_file((folder / "absent").string(), "SHORT  ", asteroid);
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.error, ENOENT);
}

// A catalogue line of the given designation field, semi-major axis and eccentricity texts (columns
// 92-103 and 69-79) and readable designation (columns 167-194), epoch K1972.
std::string rock_line(const std::string& desig, const std::string& a_field,
                      const std::string& e_field, const std::string& readable) {
  std::string line = line_with(desig, fit_to_width(a_field, 12));
  line.replace(68, 11, fit_to_width(e_field, 11));
  line.replace(166, 28, fit_to_width(readable, 28));
  return line;
}

TEST(CatalogueQuery, RulesOfOneLine) {
  struct Case {
    const char* answer;
    const char* desig;
    const char* readable;
    MatchRule rule;
  };
  const Case cases[] = {
      {"K02A29A", "K02A29A", "2002 AA29", MatchRule::exact_field},
      {"K02A29AX", "K02A29A", "2002 AA29", MatchRule::exact_field},  // 7 characters count
      {"k02a29a", "K02A29A", "2002 AA29", MatchRule::field_ignoring_case},
      {" K02A29A", "K02A29A", "2002 AA29", MatchRule::none},  // a leading blank spoils the field
      {"a3067", "a3067  ", "(363067) 2000 CO101", MatchRule::exact_field},
      {"a3067", "A3067  ", "(103067) 1999 XA143", MatchRule::field_ignoring_case},
      {"00433", "00433  ", "(433) Eros", MatchRule::exact_field},
      {"433", "00433  ", "(433) Eros", MatchRule::packed_designation},
      {"(433)", "00433  ", "(433) Eros", MatchRule::packed_designation},
      {" 433 ", "00433  ", "(433) Eros", MatchRule::packed_designation},
      {"363067", "a3067  ", "(363067) 2000 CO101", MatchRule::packed_designation},
      {"363067", "A3067  ", "(103067) 1999 XA143", MatchRule::none},
      {"620000", "~0000  ", "(620000)", MatchRule::packed_designation},
      {"2002 AA29", "K02A29A", "2002 AA29", MatchRule::packed_designation},
      {"2002 aa29", "K02A29A", "2002 AA29", MatchRule::packed_designation},
      {"2002  AA29\t", "K02A29A", "2002 AA29", MatchRule::packed_designation},
      {"6344 p-l", "PLS6344", "6344 P-L", MatchRule::packed_designation},
      {"apophis", "99942  ", "(99942) Apophis", MatchRule::name},
      {"APOPHIS ", "99942  ", "(99942) Apophis", MatchRule::name},
      {"(99942) apophis", "99942  ", "(99942) Apophis", MatchRule::name},
      {"Apoph", "99942  ", "(99942) Apophis", MatchRule::none},
      {"2004 FN18", "G4206  ", "(164206) 2004 FN18", MatchRule::name},  // numbered since
      {"4788 P-L", "E5656  ", "(145656) 4788 P-L", MatchRule::name},
      {"", "       ", "", MatchRule::exact_field},  // a blank answer and a blank field
      {"", "K02A29A", "", MatchRule::none},           // a blank answer names nothing
      {"nosuchrock", "00433  ", "(433) Eros", MatchRule::none},
  };
  for (const Case& c : cases) {
    const std::string line = rock_line(c.desig, "   1.0000000", "  0.1000000", c.readable);
    EXPECT_EQ(CatalogueQuery(c.answer).match(line), c.rule) << c.answer << " / " << c.desig;
  }
  // Rules weaker than the strongest one met so far are not tried; a short line reads as blanks.
  const std::string k02a29a = rock_line("K02A29A", "", "", "2002 AA29");
  EXPECT_EQ(CatalogueQuery("k02a29a").match(k02a29a, MatchRule::exact_field), MatchRule::none);
  EXPECT_EQ(CatalogueQuery("2002 AA29").match(k02a29a, MatchRule::field_ignoring_case),
            MatchRule::none);
  EXPECT_EQ(CatalogueQuery("SHORT").match("SHORT"), MatchRule::exact_field);
  EXPECT_EQ(CatalogueQuery("eros").match("00433"), MatchRule::none);
}

// One pass over the catalogue; the lines of the strongest rule that any line meets are taken, and
// what weaker lines would have said is never said.
TEST(CatalogueSearch, TheStrongestRuleWins) {
  testing::TempFolder folder;
  const std::string lines[] = {
      rock_line("XEROS  ", "        xxxx", "", "Eros"),  // a name match, and broken
      rock_line("00433  ", "   1.0000000", "", "(433) Eros"),
      rock_line("EROS   ", "   2.0000000", "", "Not Eros"),
      rock_line("a3067  ", "   3.0000000", "", "(363067) 2000 CO101"),
      rock_line("A3067  ", "   4.0000000", "", "(103067) 1999 XA143"),
      rock_line("K02A29A", "   5.0000000", "", "2002 AA29"),
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  testing::write_file(folder / "cat", text);
  const std::pair<const char*, double> cases[] = {
      {"Eros", 2.0},        // the field ignoring case outranks the names of the first two lines
      {"(433) Eros", 1.0},  // the whole readable designation
      {"433", 1.0},         {"not eros", 2.0},   {"a3067", 3.0},     {"A3067", 4.0},
      {"363067", 3.0},      {"103067", 4.0},     {"2000 co101", 3.0}, {"k02a29a", 5.0},
      {"2002 AA29", 5.0},
  };
  for (const auto& [answer, a] : cases) {
    CapturedConsole console;
    Astelem asteroid;
    const CatalogueSearch search = search_catalogue_file((folder / "cat").string(), answer, asteroid);
    ASSERT_TRUE(search);
    EXPECT_EQ(search.matching, 1) << answer;
    EXPECT_TRUE(search.found) << answer;
    EXPECT_EQ(asteroid.a, a) << answer;
    EXPECT_EQ(console.text.str().find("CATALOGUE LINE"), std::string::npos) << answer;
    EXPECT_EQ(testing::count_of(console.text.str(), " ASTEROID:"), 1) << answer;
  }
  CapturedConsole console;
  Astelem asteroid;
  const CatalogueSearch nothing = search_catalogue_file((folder / "cat").string(), "rock", asteroid);
  EXPECT_TRUE(nothing.read);
  EXPECT_EQ(nothing.matching, 0);
  EXPECT_FALSE(nothing.found);
  EXPECT_EQ(console.text.str(), "");
}

// Elements that cannot be run are passed over like a line that cannot be read: each such line gets
// its own console line, and the last matching line that can be run decides.
TEST(CatalogueSearch, ElementsThatCannotBeRunArePassedOver) {
  const std::string good = rock_line("TEST001", "   1.5000000", "  0.1000000", "(99) Good rock");
  const std::string bad = rock_line("TEST001", "   2.5000000", "  1.5000000", "(99) Good rock");
  const std::string refusal = " CANNOT RUN \"TEST001\" (99) Good rock: e =  1.5 IS NOT BELOW 1\n";
  struct Case {
    std::vector<std::string> lines;
    bool found;
    int refusals;
  };
  const Case cases[] = {
      {{good, bad}, true, 1},
      {{bad, good}, true, 1},
      {{bad, bad}, false, 2},
      {{bad}, false, 1},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    std::string text;
    for (const std::string& line : c.lines) text += line + "\n";
    testing::write_file(folder / "cat", text);
    CapturedConsole console;
    Astelem asteroid;
    const CatalogueSearch search = search_catalogue_file((folder / "cat").string(), "TEST001", asteroid);
    ASSERT_TRUE(search);
    EXPECT_EQ(search.matching, static_cast<long long>(c.lines.size()));
    EXPECT_EQ(search.found, c.found);
    EXPECT_EQ(asteroid.a, c.found ? 1.5 : kNoAsteroidYet);
    EXPECT_EQ(testing::count_of(console.text.str(), refusal), c.refusals) << console.text.str();
    EXPECT_EQ(testing::count_of(console.text.str(), " ASTEROID:"), c.found ? 1 : 0);
  }
}

// An epoch that is no packed date (a century other than I, J or K, a month or day code outside its
// table) makes the line unreadable, as text where a number belongs does; it is never run from a
// date the codes do not say.
TEST(CatalogueLine, AnEpochThatIsNoPackedDateIsUnreadable) {
  struct Case {
    const char* epoch;
    bool readable;
  };
  for (const Case& c : {Case{"K1972", true}, Case{"I9911", true}, Case{"J00CV", true},
                        Case{"     ", true}, Case{"Z9999", false}, Case{"L0011", false},
                        Case{"k1972", false}, Case{"K19D1", false}, Case{"K197W", false},
                        Case{"K1902", false}, Case{"K1910", false}, Case{" 1972", false}}) {
    std::string line = line_with("TEST001", "   1.5000000");
    line.replace(20, 5, c.epoch);
    EXPECT_EQ(parse_catalogue_line(line).has_value(), c.readable) << c.epoch;
  }
}

TEST(CatalogueSearch, ALineWithAnEpochThatIsNoPackedDateIsNamedAndPassedOver) {
  testing::TempFolder folder;
  std::string bad = line_with("TEST001", "   1.5000000");
  bad.replace(20, 5, "Z9999");
  testing::write_file(folder / "cat", bad + "\n" + line_with("TEST001", "   2.5000000") + "\n");
  CapturedConsole console;
  Astelem asteroid;
  ASSERT_TRUE(search_catalogue_file((folder / "cat").string(), "TEST001", asteroid));
  EXPECT_EQ(asteroid.a, 2.5);
  EXPECT_NE(console.text.str().find(" CATALOGUE LINE 1 HAS TEXT WHERE A NUMBER BELONGS; PASSED OVER\n"),
            std::string::npos)
      << console.text.str();
}

}  // namespace
}  // namespace zorvant
