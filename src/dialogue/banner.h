#pragma once
// The thirteen lines the program greets the user with.
#include <array>
#include <string>

namespace zorvant {

constexpr int kBannerLines = 13;

// The banner's texts, each to be written as one console line (which adds the leading blank).
std::array<std::string, kBannerLines> banner_lines();

void write_banner();

}  // namespace zorvant
