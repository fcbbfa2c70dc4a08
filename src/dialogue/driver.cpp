#include "dialogue/driver.h"

namespace zorvant {

int run_driver() { return 0; }

}  // namespace zorvant
