#pragma once
// Our plotting kit: the page (see plot_cycle.h for the order of calls and the page's points).
#include <string>

namespace zorvant::kit {

// A border line around the page.
void pagera();

// Fills the whole page, border included, with colour index colour (0: the page colour, black on the
// screen and in BMP files, white on paper).
void pagfll(int colour);

// A header line: first, a blank, the date as day.month.four-digit year, a comma and a blank, the time
// as hours:minutes:seconds, a comma and a blank, the kit's version label, a blank and second. Drawn
// at 60 % of the current character height in the foreground colour. corner: 1 lower left, 2 lower
// right, 3 upper right, 4 upper left; direction: 0 horizontal, 1 upwards along the page edge.
void paghdr(const std::string& first, const std::string& second, int corner, int direction);

// The kit's version label in the header line.
std::string kit_version_label();

}  // namespace zorvant::kit
