#pragma once

namespace zorvant {

// The program: banner, asteroid, span, step, animation, run, plots and menus, until the user quits
// or the console input ends. Returns the exit status (0).
int run_driver();

}  // namespace zorvant
