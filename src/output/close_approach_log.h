#pragma once
// The close-approach file: every run appends one header line, then one 51-column record per approach
// logged within 2.1 Hill radii of a planet, and the two collision lines after the record of an
// approach whose pericentre lies inside the planet.
#include <string>

#include "common/console_output.h"
#include "common/output_text_file.h"
#include "integration/approach.h"

namespace zorvant {

inline constexpr const char* kCloseApproachHeader =
    "  JDclose      Dmin/Rplan   Vp(K/s)    energy  Planet";  // written as a console line
inline constexpr const char* kCollisionText = "IMMINENT COLLISION WITH PLANET ";
inline constexpr const char* kEvacuateText = "PLEASE, EVACUATE THE PLANET";

constexpr float kVpCap = 99.99f;                    // km/s: largest speed the log shows (single precision)
constexpr float kEnergyLimit = 99.9f;               // AU^2/yr^2: energies beyond +-this are shown as
constexpr float kEnergyShownBeyondLimit = 99.999f;  // +-this (single precision)

// One record line without its newline: JDclose (Julian Day) in 14 columns with 2 decimals, Dmin/Rplan
// (pericentre distance in planet radii) in 10 with 1, Vp (km/s) in 10 with 2, energy (AU^2/yr^2) in
// 12 with 4, planet code in 5. The values are written as given; the caps are the caller's.
std::string close_approach_record(double jd_close, double dmin_in_radii, double vp_km_per_s,
                                  double energy, int planet_code);

// The two collision lines for planet code planet_code, as the console and the file show them.
ConsoleLine collision_line(int planet_code);
ConsoleLine evacuation_line();

class CloseApproachLog {
 public:
  // Opens the file for appending (created if missing), writes the header and makes sure it reached
  // the file. On failure writes one console line naming the file and returns false.
  bool open(const std::string& name);
  // open in two halves (see OutputTextFile): claim opens and locks the file unchanged, begin writes
  // the header at its end, release gives it up unbegun, withdraw cuts a begun header away again.
  OutputTextFile::Claim claim(const std::string& name, OutputTextFile::Accept accept =
                                                          OutputTextFile::Accept::devices_too) {
    return file_.claim(name, OutputTextFile::Start::append, "OPEN", accept);
  }
  bool begin();
  void release() { file_.release(); }
  void withdraw() { file_.withdraw(); }
  bool is_open() const { return file_.is_open(); }
  // The record of an approach of a run whose epoch is epoch_jd (Julian Day): its time as JDclose,
  // its distance in planet radii, its speed capped at 99.99 km/s and its energy shown as +-99.999
  // beyond +-99.9; a collision adds the collision lines. Each record is handed to the system at
  // once: approaches are rare, and each one survives whatever happens to the process afterwards.
  void write(const Approach& approach, double epoch_jd);
  // Appends a record (see close_approach_record), handed to the system at once.
  void write_record(double jd_close, double dmin_in_radii, double vp_km_per_s, double energy,
                    int planet_code);
  // Appends the two collision lines for planet code planet_code.
  void write_collision(int planet_code);
  // Closes the file, reporting a failure of the last writes if none has been reported yet.
  void close() { file_.close(); }

 private:
  OutputTextFile file_{"CLOSE-APPROACH FILE"};
};

}  // namespace zorvant
