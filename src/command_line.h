#pragma once
// The command line: without arguments the program is the dialogue; --help and --version tell
// about it; the command "approaches" surveys a whole catalogue.

namespace zorvant {

// Parses the arguments and does what they ask. Returns the exit status: that of the dialogue or
// the survey, 0 after --help or --version, 2 (after the usage on standard error) for arguments it
// does not know.
int run_command_line(int argc, char** argv);

}  // namespace zorvant
