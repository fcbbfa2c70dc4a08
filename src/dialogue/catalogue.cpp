#include "dialogue/catalogue.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogue/console_input.h"
#include "dialogue/console_output.h"
#include "integration/model.h"
#include "orbits/julian_day.h"

namespace zorvant {
namespace {

constexpr std::size_t kBlockBytes = 4 << 20;  // bytes read from the file at a time
constexpr const char* kCatalogueName = "nea.dat";
constexpr const char* kCatalogueMpcName = "NEA.DAT";  // the Minor Planet Center's spelling

// The columns of the record, counted from 1, and the decimals implied where no point is written.
struct NumericField {
  int first, last, decimals;
};
constexpr NumericField kH{8, 13, 2};
constexpr NumericField kG{14, 19, 2};
constexpr int kCenturyColumn = 21;
constexpr NumericField kYear{22, 23, 0};
constexpr int kMonthColumn = 24;
constexpr int kDayColumn = 25;
constexpr NumericField kM{26, 35, 5};
constexpr NumericField kPeri{36, 46, 5};
constexpr NumericField kNode{47, 57, 5};
constexpr NumericField kI{58, 68, 5};
constexpr NumericField kE{69, 79, 7};
constexpr NumericField kN{80, 91, 8};
constexpr NumericField kA{92, 103, 7};
constexpr int kNameFirst = 167, kNameLast = 194;

char column(std::string_view line, int at) {
  return static_cast<std::size_t>(at) <= line.size() ? line[at - 1] : ' ';
}

// The field's characters without its blanks.
std::string without_blanks(std::string_view line, int first, int last) {
  std::string packed;
  for (int at = first; at <= last; ++at)
    if (const char c = column(line, at); c != ' ') packed += c;
  return packed;
}

std::optional<double> field(std::string_view line, const NumericField& f) {
  return column_number(line, f.first, f.last, f.decimals);
}

// A whole number field: digits with an optional sign, blanks ignored, blanks alone 0.
std::optional<std::int32_t> column_whole(std::string_view line, const NumericField& f) {
  const std::string packed = without_blanks(line, f.first, f.last);
  std::size_t at = packed.empty() || (packed[0] != '+' && packed[0] != '-') ? 0 : 1;
  if (at == packed.size() && at == 1) return std::nullopt;
  std::int32_t value = 0;
  for (std::size_t k = at; k < packed.size(); ++k) {
    if (packed[k] < '0' || packed[k] > '9') return std::nullopt;
    value = value * 10 + (packed[k] - '0');  // at most a few columns: no overflow
  }
  return at == 1 && packed[0] == '-' ? -value : value;
}

// Reads a catalogue file in large blocks and hands every line, cut to its first kRecordWidth columns
// and without a line-ending carriage return, to on_line(line, line_number).
template <class OnLine>
bool for_each_line(const std::string& file_name, OnLine on_line) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(file_name.c_str(), "rb"),
                                                        std::fclose);
  if (!file) return false;
  std::vector<char> block(kBlockBytes);
  std::string carried;  // the first columns of a line that began in an earlier block
  bool carrying = false;
  long long line_number = 0;
  // A carried line keeps one column more than is read, so that its carriage return can be seen.
  auto finish_carried = [&] {
    if (carried.size() <= kRecordWidth + 1 && !carried.empty() && carried.back() == '\r')
      carried.pop_back();
    if (carried.size() > kRecordWidth) carried.resize(kRecordWidth);
    on_line(std::string_view(carried), ++line_number);
    carried.clear();
    carrying = false;
  };
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
    if (got == 0) break;
    const char* at = block.data();
    const char* const end = at + got;
    while (at < end) {
      const char* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
      const char* stop = newline ? newline : end;
      if (carrying || !newline) {
        const std::size_t room = carried.size() < kRecordWidth + 1 ? kRecordWidth + 1 - carried.size() : 0;
        carried.append(at, std::min<std::size_t>(room, stop - at));
        carrying = true;
        if (!newline) break;
        finish_carried();
      } else {
        std::size_t length = stop - at;
        if (length > 0 && at[length - 1] == '\r') --length;
        on_line(std::string_view(at, std::min(length, kRecordWidth)), ++line_number);
      }
      at = newline + 1;
    }
  }
  if (carrying) finish_carried();  // a last line without its newline
  return true;
}

bool designation_matches(std::string_view line, const std::string& desig) {
  if (line.size() >= static_cast<std::size_t>(kDesigWidth))
    return std::memcmp(line.data(), desig.data(), kDesigWidth) == 0;
  return fit_to_width(line, kDesigWidth) == desig;
}

}  // namespace

std::string column_text(std::string_view line, int first, int last) {
  std::string text;
  for (int at = first; at <= last; ++at) text += column(line, at);
  return text;
}

std::optional<double> column_number(std::string_view line, int first, int last, int decimals) {
  const std::string packed = without_blanks(line, first, last);
  if (packed.empty()) return 0.0;
  const auto value = parse_number_token(packed);
  if (!value) return std::nullopt;
  const std::size_t mantissa_end = packed.find_first_of("EeDd");
  if (packed.substr(0, mantissa_end).find('.') != std::string::npos) return value;
  return *value / std::pow(10.0, decimals);
}

std::optional<CatalogueRecord> parse_catalogue_line(std::string_view line) {
  const auto h = field(line, kH), g = field(line, kG), M = field(line, kM);
  const auto peri = field(line, kPeri), node = field(line, kNode), i = field(line, kI);
  const auto e = field(line, kE), n = field(line, kN), a = field(line, kA);
  const auto year = column_whole(line, kYear);
  if (!h || !g || !M || !peri || !node || !i || !e || !n || !a || !year) return std::nullopt;
  CatalogueRecord record;
  record.desig = column_text(line, 1, kDesigWidth);
  record.astname = column_text(line, kNameFirst, kNameLast);
  std::int32_t day_number = 0;
  pacjd(column(line, kCenturyColumn), *year, column(line, kMonthColumn), column(line, kDayColumn),
        day_number);
  record.epoch = day_number + kDayNumberToJulianDay;
  record.h = *h;
  record.g = *g;
  record.M = *M;
  record.peri = *peri;
  record.node = *node;
  record.i = *i;
  record.e = *e;
  record.n = *n;
  record.a = *a;
  return record;
}

void echo_record(const CatalogueRecord& record) {
  say("ASTEROID:" + record.desig);
  say("    NAME:" + record.astname);
  ConsoleLine().text("       a:").number(record.a).write();
  ConsoleLine().text("       e:").number(record.e).write();
  ConsoleLine().text("       i:").number(record.i).write();
  ConsoleLine().text("long nod:").number(record.node).write();
  ConsoleLine().text("arg perh:").number(record.peri).write();
  ConsoleLine().text("       M:").number(record.M).write();
  ConsoleLine().text("   epoch:").number(record.epoch).write();
}

bool search_catalogue_file(const std::string& file_name, const std::string& desig,
                           Astelem& asteroid) {
  return for_each_line(file_name, [&](std::string_view line, long long line_number) {
    if (!designation_matches(line, desig)) return;
    const auto record = parse_catalogue_line(line);
    if (!record) {
      ConsoleLine()
          .text("CATALOGUE LINE")
          .whole(line_number)
          .text(" HAS TEXT WHERE A NUMBER BELONGS; PASSED OVER")
          .write();
      return;
    }
    echo_record(*record);
    asteroid.desig = desig;
    asteroid.astname = record->astname;
    asteroid.a = record->a;
    asteroid.e = record->e;
    asteroid.i = record->i;
    asteroid.node = record->node;
    asteroid.peri = record->peri;
    asteroid.M = record->M;
    asteroid.epoch = record->epoch;
    groups::julito.epoch_jd = record->epoch;
  });
}

void search_catalogue(const std::string& desig, Astelem& asteroid) {
  if (!search_catalogue_file(kCatalogueName, desig, asteroid))
    search_catalogue_file(kCatalogueMpcName, desig, asteroid);
}

}  // namespace zorvant
