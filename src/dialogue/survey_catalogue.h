#pragma once
// The lines of a catalogue that a survey runs: the lines of its shard that can be read and run,
// in catalogue order; every other line of the shard is named on standard error and passed over.
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/catalogue.h"

namespace zorvant {

struct SurveyLine {
  long long line_number = 0;  // counted from 1
  CatalogueRecord record;
};

struct SurveyCatalogue {
  std::string name;               // the file read
  int error = 0;                  // errno when no catalogue could be read (nothing else is set)
  std::vector<SurveyLine> lines;  // the shard's lines that can be run, in catalogue order
  long long passed_over = 0;      // lines of the shard that cannot be read or run
};

// Reads file_name ("" for nea.dat, or NEA.DAT when nea.dat cannot be read) and keeps the lines
// whose index (line number - 1) modulo shard_count is shard_index. Blank lines and the header of
// the full MPCORB.DAT (its lines up to the line of dashes near its start) are passed over in
// silence. Messages go to messages, one line each.
SurveyCatalogue read_survey_catalogue(const std::string& file_name, int shard_index,
                                      int shard_count, std::FILE* messages);

}  // namespace zorvant
