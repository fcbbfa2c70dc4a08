#include "dialogue/survey_catalogue.h"

#include <cstring>

#include "common/console_output.h"
#include "common/fixed_width_fields.h"
#include "dialogue/catalogue_reader.h"
#include "dialogue/runnable_elements.h"

namespace zorvant {
namespace {

constexpr long long kHeaderLinesAtMost = 100;  // MPCORB.DAT's header is about 40 lines
constexpr std::size_t kHeaderRuleLength = 20;  // dashes that begin the rule ending that header

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool is_header_rule(std::string_view line) {
  return line.size() >= kHeaderRuleLength &&
         line.substr(0, kHeaderRuleLength).find_first_not_of('-') == std::string_view::npos;
}

struct Problem {
  long long line_number;
  std::string text;
};

// The catalogue's lines of the shard, their problems collected.
void read_lines(BlockReader& reader, int shard_index, int shard_count, SurveyCatalogue& catalogue,
                std::vector<Problem>& problems, long long& header_end) {
  reader.for_each_line([&](std::string_view line, long long line_number) {
    if (header_end == 0 && line_number <= kHeaderLinesAtMost && is_header_rule(line))
      header_end = line_number;
    if ((line_number - 1) % shard_count != shard_index || is_blank(line)) return;
    const auto record = parse_catalogue_line(line);
    if (!record) {
      problems.push_back({line_number, "text where a number belongs"});
      return;
    }
    const std::string reason = unrunnable_reason(asteroid_of(*record));
    if (!reason.empty()) {
      problems.push_back({line_number, "\"" + without_control_bytes(without_surrounding_blanks(record->desig)) + "\": " + reason});
      return;
    }
    catalogue.lines.push_back({line_number, *record});
  });
}

}  // namespace

SurveyCatalogue read_survey_catalogue(const std::string& file_name, int shard_index,
                                      int shard_count, std::FILE* messages) {
  SurveyCatalogue catalogue;
  catalogue.name = file_name.empty() ? kCatalogueName : file_name;
  BlockReader first(catalogue.name);
  BlockReader* reader = &first;
  std::unique_ptr<BlockReader> second;
  if (file_name.empty() && first.error() != 0) {
    if (first.error() != ENOENT)
      std::fprintf(messages, "zorvant2 approaches: cannot read \"%s\": %s; reading \"%s\"\n",
                   kCatalogueName, std::strerror(first.error()), kCatalogueMpcName);
    catalogue.name = kCatalogueMpcName;
    second = std::make_unique<BlockReader>(catalogue.name);
    reader = second.get();
  }
  std::vector<Problem> problems;
  long long header_end = 0;  // the line of dashes that ends a header, 0 when there is none
  if (reader->error() == 0) read_lines(*reader, shard_index, shard_count, catalogue, problems, header_end);
  if (reader->error() != 0) {
    catalogue.error = reader->error();
    catalogue.lines.clear();
    std::fprintf(messages, "zorvant2 approaches: cannot read \"%s\": %s\n", catalogue.name.c_str(),
                 std::strerror(catalogue.error));
    return catalogue;
  }
  if (header_end > 0)
    std::erase_if(catalogue.lines, [&](const SurveyLine& l) { return l.line_number <= header_end; });
  for (const Problem& problem : problems) {
    if (problem.line_number <= header_end) continue;  // the header of MPCORB.DAT
    ++catalogue.passed_over;
    std::fprintf(messages, "zorvant2 approaches: line %lld of \"%s\" passed over: %s\n",
                 problem.line_number, catalogue.name.c_str(), problem.text.c_str());
  }
  return catalogue;
}

}  // namespace zorvant
