#include "kit/bmp_file.h"

#include <array>
#include <cstdint>

namespace zorvant::kit {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kBytesPerPixel = 3;
constexpr int kBitsPerPixel = 24;
constexpr int kRowAlignment = 4;                  // bytes
constexpr std::int32_t kPixelsPerMetre = 2835;    // 72 pixels per inch

void put16(std::vector<unsigned char>& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xff));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

bool write_bmp(std::FILE* file, int width, int height, const std::vector<unsigned char>& pixels) {
  const int row_bytes = (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  const std::uint32_t image_bytes = static_cast<std::uint32_t>(row_bytes) * height;
  std::vector<unsigned char> header;
  header.push_back('B');
  header.push_back('M');
  put32(header, kFileHeaderBytes + kInfoHeaderBytes + image_bytes);
  put32(header, 0);
  put32(header, kFileHeaderBytes + kInfoHeaderBytes);
  put32(header, kInfoHeaderBytes);
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));  // positive: rows stored from the bottom up
  put16(header, 1);                                    // planes
  put16(header, kBitsPerPixel);
  put32(header, 0);                                    // no compression
  put32(header, image_bytes);
  put32(header, kPixelsPerMetre);
  put32(header, kPixelsPerMetre);
  put32(header, 0);                                    // no palette
  put32(header, 0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return false;

  std::vector<unsigned char> row(row_bytes, 0);
  for (int y = height - 1; y >= 0; --y) {
    const unsigned char* source = pixels.data() + static_cast<std::size_t>(y) * width * kBytesPerPixel;
    for (int x = 0; x < width; ++x) {
      row[x * kBytesPerPixel + 0] = source[x * kBytesPerPixel + 2];  // blue
      row[x * kBytesPerPixel + 1] = source[x * kBytesPerPixel + 1];  // green
      row[x * kBytesPerPixel + 2] = source[x * kBytesPerPixel + 0];  // red
    }
    if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
  }
  return true;
}

}  // namespace zorvant::kit
