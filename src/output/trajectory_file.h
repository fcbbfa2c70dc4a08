#pragma once
// The trajectory file: a header line and one 70-column record per output step, holding the Julian Day
// and the asteroid's place in the frame centred on the Earth that turns with it, in units of the
// Earth's distance from the Sun (the Earth at the origin, the Sun at X = -1, Y = 0).
#include <string>

#include "common/plot_data.h"
#include "common/output_text_file.h"
#include "common/vec3.h"
#include "integration/trajectory_sink.h"
#include "orbits/earth_frame.h"

namespace zorvant {

inline constexpr const char* kTrajectoryHeader = " JD , X , Y , Z , DELTA";

// One record line without its newline: JD in 14 columns with 3 decimals, then X, Y, Z and DELTA
// in 14 columns each in the 0.dddddd E+ee form: asterisks over the 14 columns for a value too
// large for two exponent digits (rounded, 0.1E+100 or more in size) or an infinite one, "NaN" for
// one that is not a number.
std::string trajectory_record(double jd, double x, double y, double z, double delta);

class TrajectoryFile : public TrajectorySink {
 public:
  // Creates the file or empties it, writes the header and makes sure it reached the file.
  // On failure writes one console line naming the file and returns false.
  bool create(const std::string& name);
  // create in two halves, so that a run changes no file until all of its files are its own:
  // claim opens and locks the file unchanged, begin empties it and writes the header, release
  // gives it up unbegun (see OutputTextFile).
  OutputTextFile::Claim claim(const std::string& name, OutputTextFile::Accept accept =
                                                          OutputTextFile::Accept::devices_too) {
    return file_.claim(name, OutputTextFile::Start::empty_it, "CREATE", accept);
  }
  bool begin();
  void release() { file_.release(); }
  // Appends the record of Julian Day jd for the Earth (position, AU, and heliocentric distance, AU)
  // and the asteroid (position, AU). The first write that fails is reported on the console; later
  // ones are not.
  void write_record(double jd, const Vec3& earth, double earth_rhel, const Vec3& asteroid) override;
  // Closes the file, reporting a failure of the last writes if none has been reported yet.
  void close() { file_.close(); }

 private:
  OutputTextFile file_{"TRAJECTORY FILE"};
};

// Reads the trajectory file back: five numbers a record in free form (continuing over line ends,
// the rest of the line after the fifth dropped), X, Y and Z kept in single precision, xymax the
// largest abs(1 + X) and abs(Y) of the points whose X and Y are finite (-999 when there is none),
// first_jd and last_jd the Julian Days of the first and the last record. Stops at the end of the
// file, at anything that is not a number and after kPlotCapacity records. Returns false, with one
// console line, if the file cannot be opened.
bool read_trajectory(const std::string& name, PlotData& plot);

}  // namespace zorvant
