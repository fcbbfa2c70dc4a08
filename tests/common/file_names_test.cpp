#include "common/file_names.h"

#include <gtest/gtest.h>

namespace zorvant {
namespace {

TEST(FileNames, BuiltFromTheWholeDesignationField) {
  const std::pair<const char*, const char*> cases[] = {
      {"K02A29A", "K02A29A.xyz"},
      {"00433  ", "00433  .xyz"},   // the field's trailing blanks stay inside the name
      {"my rock", "my rock.xyz"},
      {"ab", "ab     .xyz"},      // a short designation is a blank-padded field
      {"../etc", ".._etc .xyz"},   // a slash could leave the current folder
  };
  for (const auto& [desig, name] : cases) {
    const std::string field = file_name_field(desig, ".xyz");
    EXPECT_EQ(field.size(), 50u);
    EXPECT_EQ(file_name(field), name) << desig;
  }
  EXPECT_EQ(file_name(file_name_field(std::string("a\0b", 3), ".clo")), "a_b    .clo");
  EXPECT_EQ(file_name(std::string(50, ' ')), "");
}

}  // namespace
}  // namespace zorvant
