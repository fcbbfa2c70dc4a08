#include "dialogue/banner.h"

#include "dialogue/console_input.h"
#include "common/console_output.h"
#include "common/version.h"

namespace zorvant {
namespace {

constexpr std::size_t kWideLine = 52;    // width of the frame lines and the web page line, characters
constexpr std::size_t kNarrowLine = 50;  // width of the author, integrator and address lines
const std::string kIndent = "   ";       // three blanks before the web page and the author

constexpr const char* kWebPage = "https://zorvant2.example.org/nea-orbits/v2.html";
constexpr const char* kAuthor = "ZORVANT2 developers, free software, worldwide";
constexpr const char* kIntegratorCredit = "ZORVANT uses the numerical integrator of ZORVANT2 ";
constexpr const char* kCatalogueAddress = "from  ftp.minorplanetcenter.net/pub/MPCORB/NEA.DAT";

// The version line with the program's version number, or as it always read when that would not
// fit the banner's width.
std::string version_line() {
  const std::string numbered = std::string("            (a yet primitive) version ") + kVersion;
  return numbered.size() <= kWideLine ? numbered : "            (a yet primitive) version 2";
}

}  // namespace

std::array<std::string, kBannerLines> banner_lines() {
  return {
      "---------------------ZORVANT2-----------------------",
      fit_to_width(kIndent + kWebPage + "  ", kWideLine),
      version_line(),
      fit_to_width(kIndent + kAuthor, kNarrowLine),
      "    NEA's orbits projected on the ecliptic plane",
      fit_to_width(kIntegratorCredit, kNarrowLine),
      "and DISLIN graphic library from Max Planck Institute",
      std::string(kWideLine, '-'),
      " ",
      "ZORVANT needs the file NEA.DAT, you can download it",
      fit_to_width(kCatalogueAddress, kNarrowLine),
      "(or you can introduce orbital elements by hand) ",
      " ",
  };
}

void write_banner() {
  for (const auto& line : banner_lines()) say(line);
}

}  // namespace zorvant
