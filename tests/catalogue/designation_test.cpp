#include "catalogue/designation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.h"

namespace zorvant {
namespace {

TEST(PackedNumber, BothWays) {
  const std::pair<long long, const char*> cases[] = {
      {1, "00001"},       {433, "00433"},       {99942, "99942"},     {99999, "99999"},
      {100000, "A0000"},  {103067, "A3067"},    {359999, "Z9999"},    {360000, "a0000"},
      {363067, "a3067"},  {367943, "a7943"},    {619999, "z9999"},    {620000, "~0000"},
      {620061, "~000z"},  {620062, "~0010"},    {3140113, "~AZaz"},   {15396335, "~zzzz"},
  };
  for (const auto& [number, packed] : cases) {
    EXPECT_EQ(pack_number(number), packed) << number;
    EXPECT_EQ(unpack_number(packed), number) << packed;
  }
  for (const long long number : {0LL, -1LL, 15396336LL}) EXPECT_FALSE(pack_number(number)) << number;
  for (const char* packed : {"00000", "0433", "004330", "~000", "~00!0", "A000a", "-0433", "0043 ",
                             " 0433", "!0433"})
    EXPECT_FALSE(unpack_number(packed)) << packed;
}

TEST(PackedProvisional, BothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"2002 AA29", "K02A29A"},  {"2019 AB", "K19A00B"},     {"1898 DQ", "I98D00Q"},
      {"1995 XA1", "J95X01A"},   {"1998 QA105", "J98QA5A"},  {"2000 SG344", "K00SY4G"},
      {"2007 TA418", "K07Tf8A"}, {"2010 YZ619", "K10Yz9Z"},  {"1000 AA", "A00A00A"},
      {"3599 YZ", "Z99Y00Z"},    {"2040 P-L", "PLS2040"},    {"3138 T-1", "T1S3138"},
      {"1010 T-2", "T2S1010"},   {"4101 T-3", "T3S4101"},
  };
  for (const auto& [readable, packed] : cases) {
    EXPECT_EQ(pack_provisional(readable), packed) << readable;
    EXPECT_EQ(unpack_provisional(packed), readable) << packed;
  }
  for (const char* readable : {"2002 aa29", "2002 AA029", "2002 AA620", "2002 IA", "2002 AI",
                               "2002 ZA", "2002 A", "02 AA29", "2002AA29", "2002  AA29", "0999 AA",
                               "3600 AA", "2040 P-M", "204 P-L", "2040 p-l", "2002 AA29 ", ""})
    EXPECT_FALSE(pack_provisional(readable)) << readable;
  for (const char* packed : {"K02A29", "K02A29AA", "k02A29A", "K02I29A", "K02A29I", "K02Z29A",
                             "K02A2AA", "K02A!9A", "KX2A29A", "PLS204A", "T4S3138", "00433  "})
    EXPECT_FALSE(unpack_provisional(packed)) << packed;
}

TEST(DesignationField, ReadableFormsAndTheField) {
  const std::pair<const char*, std::optional<std::string>> packs[] = {
      {"433", "00433  "},        {"(433)", "00433  "},     {"00433", "00433  "},
      {"(99942)", "99942  "},    {"367943", "a7943  "},    {"620000", "~0000  "},
      {"2002 AA29", "K02A29A"},  {"2040 P-L", "PLS2040"},  {"0", std::nullopt},
      {"(433", std::nullopt},    {"433)", std::nullopt},   {"()", std::nullopt},
      {"", std::nullopt},        {"4 33", std::nullopt},   {"99999999999999999999", std::nullopt},
  };
  for (const auto& [readable, field] : packs) EXPECT_EQ(pack_designation(readable), field) << readable;
  const std::pair<const char*, std::optional<std::string>> unpacks[] = {
      {"00433  ", "(433)"},      {"a7943  ", "(367943)"},  {"K02A29A", "2002 AA29"},
      {"PLS6344", "6344 P-L"},   {"00433 X", std::nullopt}, {"0043   ", std::nullopt},
      {"00433", std::nullopt},   {"       ", std::nullopt},
  };
  for (const auto& [field, readable] : unpacks)
    EXPECT_EQ(unpack_designation(field), readable) << field;
}

// Every designation field of the real catalogue unpacks to the readable designation the same line
// gives in columns 167-194 ("(433)" of "(433) Eros", "2002 AA29"), and packs back to the field.
TEST(DesignationField, AgreesWithEveryLineOfTheRealCatalogue) {
  const auto real = testing::real_catalogue();
  if (real.empty()) GTEST_SKIP() << "the real catalogue ../shared/data/NEA.txt is absent";
  std::ifstream in(real);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    const std::string field = line.substr(0, kPackedDesignationWidth);
    std::string readable = line.substr(166, 28);
    readable.erase(0, readable.find_first_not_of(' '));
    readable.erase(readable.find_last_not_of(' ') + 1);
    const auto unpacked = unpack_designation(field);
    ASSERT_TRUE(unpacked) << line;
    if ((*unpacked)[0] == '(')
      EXPECT_TRUE(readable == *unpacked || readable.rfind(*unpacked + " ", 0) == 0) << line;
    else
      EXPECT_EQ(readable, *unpacked) << line;
    EXPECT_EQ(pack_designation(*unpacked), field) << line;
  }
  EXPECT_EQ(lines, 20060);
}

}  // namespace
}  // namespace zorvant
