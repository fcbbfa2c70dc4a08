#pragma once

#include "integration/model_choice.h"

namespace zorvant {

// The program: banner, asteroid, span, step, animation, run, plots and menus, until the user quits
// or the console input ends, every run following model. Returns the exit status (0).
int run_driver(Model model = Model::design);

}  // namespace zorvant
