#pragma once
// Runs a bash script in a folder, as a user types it, for the end-to-end tests of the install and of
// the README's recipes.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zorvant::testing {

// Runs script with bash -c in folder, nothing on standard input; the environment is the test's with
// the "NAME=value" entries of changes set. Everything the script starts is killed after the time
// limit (timed_out).
BinaryRun run_shell(const std::filesystem::path& folder, const std::string& script,
                    const std::vector<std::string>& changes = {},
                    std::chrono::seconds time_limit = std::chrono::seconds(300));

}  // namespace zorvant::testing
