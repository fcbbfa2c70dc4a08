// Window tests need a display of their own (./test gives them an Xvfb); without one they are
// skipped rather than left waiting for windows that cannot appear.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DisplayRequired : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no DISPLAY for the window tests";
  }
};

const auto* const display_required = ::testing::AddGlobalTestEnvironment(new DisplayRequired);

}  // namespace
