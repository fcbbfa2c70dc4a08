#pragma once
// The catalogue of orbital elements in MPCORB record format: one asteroid per line, fields by column.
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/astelem.h"

namespace zorvant {

constexpr std::size_t kRecordWidth = 202;  // columns of a catalogue line that are read

// A numeric field of columns first..last (counted from 1) of line, read by column: blanks inside are
// ignored, a field of blanks reads 0, a written decimal point wins, otherwise `decimals` decimals are
// implied ("12345" with 5 decimals is 0.12345). An exponent (E or D) may follow the digits. Columns
// past the end of the line read as blanks. nullopt when the field holds anything else.
std::optional<double> column_number(std::string_view line, int first, int last, int decimals);

// Columns first..last of line as text, columns past its end as blanks.
std::string column_text(std::string_view line, int first, int last);

// What one catalogue line holds.
struct CatalogueRecord {
  std::string desig;         // columns 1-7, packed designation
  std::string astname;       // columns 167-194, readable designation, 28 characters
  double h = 0.0;            // absolute magnitude, magnitudes
  double g = 0.0;            // slope parameter
  double epoch = 0.0;        // Julian Day at 0 h of the packed epoch (columns 21-25), days
  double M = 0.0;            // mean anomaly at the epoch, degrees
  double peri = 0.0;         // argument of perihelion, degrees (J2000 ecliptic)
  double node = 0.0;         // longitude of the ascending node, degrees (J2000 ecliptic)
  double i = 0.0;            // inclination, degrees (J2000 ecliptic)
  double e = 0.0;            // eccentricity
  double n = 0.0;            // mean daily motion, degrees per day
  double a = 0.0;            // semi-major axis, AU
};

// The record of one line; nullopt when one of its numeric fields is not a number.
std::optional<CatalogueRecord> parse_catalogue_line(std::string_view line);

// Writes the nine echo lines of a found record.
void echo_record(const CatalogueRecord& record);

// Searches the catalogue file of the current folder (nea.dat, or NEA.DAT when nea.dat is absent;
// no file reads as an empty catalogue) for every line whose columns 1-7 equal desig, 7 characters
// against 7. Every match is echoed and taken into asteroid (and its epoch into groups::julito), so
// the last one decides; a matching line with a field that is not a number is passed over after a
// console line naming its line number. asteroid.a is left as it was when nothing matched.
void search_catalogue(const std::string& desig, Astelem& asteroid);

// The same search over the named file; returns false when it cannot be opened.
bool search_catalogue_file(const std::string& file_name, const std::string& desig, Astelem& asteroid);

}  // namespace zorvant
