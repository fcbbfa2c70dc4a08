#include "plotting/plot_device.h"

#include "common/file_names.h"
#include "kit/kit.h"

namespace zorvant {

namespace {
constexpr int kBmpWidth = 1600;   // pixels
constexpr int kBmpHeight = 1200;  // pixels
}  // namespace

std::string export_name(ExportFormat format, const std::string& desig) {
  const char* extension = format == ExportFormat::bmp ? ".bmp" : format == ExportFormat::pdf ? ".pdf" : ".ps";
  return file_name(file_name_field(desig, extension));
}

void plotdev(ExportFormat format, const std::string& desig) {
  kit::setfil(export_name(format, desig));
  switch (format) {
    case ExportFormat::bmp:
      kit::metafl("BMP");
      kit::winsiz(kBmpWidth, kBmpHeight);
      break;
    case ExportFormat::pdf:
      kit::metafl("PDF");
      break;
    case ExportFormat::ps:
      kit::metafl("PS");
      break;
  }
}

}  // namespace zorvant
