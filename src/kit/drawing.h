#pragma once
// Our plotting kit: symbols and curves in an axis system (between graf and endgrf; see plot_cycle.h).
#include <string>

namespace zorvant::kit {

// Current colour: "WHITE" (the foreground: white on the screen and in BMP files, black on paper),
// "YELLOW", "BLUE", "GREEN", "RED", "ORANGE", "CYAN", "MAGENTA", "BROWN", "GREY", "PURPLE",
// "OLIVE". An unknown name leaves the colour as it is.
void color(const std::string& colour_name);

void hsymbl(int points);  // symbol height (points)
void lintyp(int style);   // line style: 0 solid, 1 to 7 dotted and dashed patterns

constexpr int kOpenCircle = 15;    // symbol number of an open circle
constexpr int kFilledCircle = 21;  // symbol number of a filled circle

// A symbol centred at (x, y) (user coordinates), hsymbl points across: kOpenCircle or
// kFilledCircle; other numbers draw nothing. Clipped at the axis frame. On a logarithmic axis a
// value that is not positive draws nothing.
void rlsymb(int symbol, float x, float y);

// A line through the first count points of x and y (user coordinates), in order, clipped at the axis
// frame; fewer than two points draw nothing. The arrays are read during the call only.
void curve(const float* x, const float* y, int count);

}  // namespace zorvant::kit
