#include "support/images.h"

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace zorvant::testing {

namespace {

constexpr int kBmpPixelOffsetField = 10;
constexpr int kBmpWidthField = 18;
constexpr int kBmpHeightField = 22;
constexpr int kBmpBitsField = 28;
constexpr int kBmpCompressionField = 30;
constexpr int kBmpHeaderBytes = 54;
constexpr int kBright = 200;   // a full colour channel, anti-aliasing allowed
constexpr int kDark = 80;      // an empty colour channel, anti-aliasing allowed

std::uint32_t little_endian(const std::string& bytes, int at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

Rgb Image::at(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Image read_bmp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kBmpHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return {};
  if (little_endian(bytes, kBmpBitsField, 2) != 24 || little_endian(bytes, kBmpCompressionField, 4) != 0) return {};
  Image image;
  image.width = static_cast<int>(little_endian(bytes, kBmpWidthField, 4));
  const auto height = static_cast<std::int32_t>(little_endian(bytes, kBmpHeightField, 4));
  image.height = height < 0 ? -height : height;
  const std::size_t offset = little_endian(bytes, kBmpPixelOffsetField, 4);
  const std::size_t row_bytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  if (bytes.size() < offset + row_bytes * image.height) return {};
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const int stored_row = height < 0 ? y : image.height - 1 - y;
    for (int x = 0; x < image.width; ++x) {
      const std::size_t from = offset + stored_row * row_bytes + x * 3;
      const std::size_t to = (static_cast<std::size_t>(y) * image.width + x) * 3;
      image.rgb[to] = static_cast<unsigned char>(bytes[from + 2]);
      image.rgb[to + 1] = static_cast<unsigned char>(bytes[from + 1]);
      image.rgb[to + 2] = static_cast<unsigned char>(bytes[from]);
    }
  }
  return image;
}

Image read_ppm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Header fields separated by white space, with comment lines ("# ...") anywhere between them.
  auto field = [&in]() {
    std::string word;
    while (in >> word && word[0] == '#') {
      std::string rest;
      std::getline(in, rest);
    }
    return word;
  };
  const std::string magic = field();
  int width = 0, height = 0, maxval = 0;
  try {
    width = std::stoi(field());
    height = std::stoi(field());
    maxval = std::stoi(field());
  } catch (...) {
    return {};
  }
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return {};
  in.get();
  Image image;
  image.width = width;
  image.height = height;
  image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  if (!in) return {};
  return image;
}

bool is_black(Rgb c) { return c.red < kDark && c.green < kDark && c.blue < kDark; }
bool is_white(Rgb c) { return c.red > kBright && c.green > kBright && c.blue > kBright; }
bool is_yellow(Rgb c) { return c.red > kBright && c.green > kBright && c.blue < kDark; }
bool is_blue(Rgb c) { return c.red < kDark && c.green < kDark && c.blue > kBright; }
bool is_green(Rgb c) { return c.red < kDark && c.green > kBright && c.blue < kDark; }

int count_pixels(const Image& image, const std::function<bool(Rgb)>& wanted) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) count += wanted(image.at(x, y)) ? 1 : 0;
  return count;
}

bool colour_near(const Image& image, int x, int y, int radius, const std::function<bool(Rgb)>& wanted) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width && py < image.height && wanted(image.at(px, py))) return true;
    }
  return false;
}

int run_command(const std::string& command_line) {
  const int status = std::system(command_line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace zorvant::testing
