#pragma once
// A raster written as an uncompressed 24-bit BMP file.
#include <cstdio>
#include <vector>

namespace zorvant::kit {

// pixels: width x height pixels, rows from the top down, 3 bytes (red, green, blue) per pixel.
// Returns false when the file could not be written completely.
bool write_bmp(std::FILE* file, int width, int height, const std::vector<unsigned char>& pixels);

}  // namespace zorvant::kit
