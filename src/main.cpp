// ZORVANT2: the path of a near-Earth asteroid over up to a thousand years, seen from the Earth.
#include "dialogue/driver.h"

int main() { return zorvant::run_driver(); }
