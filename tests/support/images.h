#pragma once
// Pictures the program drew, read back for tests: BMP files, and PPM files that pdftoppm, ghostscript
// and ImageMagick make of PDF, PostScript and screenshots.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zorvant::testing {

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

struct Image {
  int width = 0, height = 0;        // pixels
  std::vector<unsigned char> rgb;   // rows from the top down, 3 bytes per pixel
  bool empty() const { return width == 0 || height == 0; }
  Rgb at(int x, int y) const;       // x to the right, y downwards (pixels)
};

Image read_bmp(const std::filesystem::path& file);  // 24-bit uncompressed only; empty on anything else
Image read_ppm(const std::filesystem::path& file);  // binary P6 with maxval 255; empty otherwise

// The colours of the plot, with room for anti-aliasing.
bool is_black(Rgb c);
bool is_white(Rgb c);
bool is_yellow(Rgb c);
bool is_blue(Rgb c);
bool is_green(Rgb c);

int count_pixels(const Image& image, const std::function<bool(Rgb)>& wanted);
// The pixel of the wanted colour nearest to (x, y) lies within radius pixels.
bool colour_near(const Image& image, int x, int y, int radius, const std::function<bool(Rgb)>& wanted);

// Runs a shell command line; returns its exit status.
int run_command(const std::string& command_line);

// A shell word holding text exactly (single-quoted).
std::string shell_quoted(const std::string& text);

}  // namespace zorvant::testing
