#pragma once
// The lines of a catalogue that a survey runs: the lines of its shard that can be read and run,
// in catalogue order; every other line of the shard is named on standard error as it is met and
// passed over, so that what is kept grows with the lines that can be run only.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "survey/survey_reader.h"

namespace zorvant {

struct SurveyLine {
  long long line_number = 0;  // counted from 1
  CatalogueRecord record;
};

struct SurveyCatalogue {
  int error = 0;                  // errno when the catalogue could not be read to its end
  bool stopped = false;           // the stop request ended the reading (nothing else is set)
  std::vector<SurveyLine> lines;  // the shard's lines that can be run, in catalogue order
  long long passed_over = 0;      // lines of the shard that cannot be read or run
};

// Opens file_name, or for "" nea.dat, or NEA.DAT when nea.dat cannot be opened. When none can,
// one message line says why and the reader's error() is set.
std::unique_ptr<SurveyReader> open_survey_catalogue(const std::string& file_name,
                                                    const std::atomic<int>& stop,
                                                    std::FILE* messages);

// Reads the catalogue and keeps the lines whose index (line number - 1) modulo shard_count is
// shard_index. Blank lines and the header of the full MPCORB.DAT (its lines up to the line of
// dashes near its start) are passed over in silence. Messages go to messages, one line each; a
// failure to read ends with one that names the file.
SurveyCatalogue read_survey_catalogue(SurveyReader& reader, int shard_index, int shard_count,
                                      std::FILE* messages);

}  // namespace zorvant
