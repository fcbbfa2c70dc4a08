#pragma once
// The bodies of the precise model, sampled once from the ephemeris into Chebyshev segments and then
// read at any moment of the span. Barycentric, geometric, in the axes of the ICRF (equatorial, J2000);
// positions in AU, velocities in AU/day, time as Julian Day in TDB.
//
// The ephemeris is Debian's Swiss Ephemeris with its data files (a compressed JPL DE431). Its time
// argument is TDB; the catalogue's TT is taken as TDB, since the two differ by under 2 ms (at most
// about 0.1 km of the Earth's motion). The folder of the data files is the build's argument, or else
// the environment variable ZORVANT2_EPHEMERIS_PATH, or else the Debian data folder
// (default_ephemeris_path()); the range of dates it covers comes from the files present in it.
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/vec3.h"
#include "ephemeris/table_layout.h"

namespace zorvant::ephemeris {

class EphemerisSession;
class TableCells;

// The massive bodies of the precise model, in this order.
enum class Body : int { sun, mercury, venus, earth, moon, mars, jupiter, saturn, uranus, neptune,
                        pluto, ceres, pallas, vesta };
constexpr int kBodyCount = 14;

// GM of each body, AU^3/day^2 (DE430/DE431 values), indexed by Body. The planets beyond the Earth
// and Pluto are their systems (planet and moons), as the ephemeris gives their barycentres.
extern const std::array<double, kBodyCount> kBodyGm;
// Mean radius of each body, km (for collisions).
extern const std::array<double, kBodyCount> kBodyRadiusKm;
// The English name of each body ("Sun", "Mercury", ..., "Vesta").
extern const std::array<const char*, kBodyCount> kBodyName;

struct BodyStates {
  std::array<Vec3, kBodyCount> position;  // AU, barycentric ICRF
  std::array<Vec3, kBodyCount> velocity;  // AU/day
};

// The environment variable that names the folder of the ephemeris files.
constexpr const char* kEphemerisPathVariable = "ZORVANT2_EPHEMERIS_PATH";
// The folder of the ephemeris files when the build is given none: ZORVANT2_EPHEMERIS_PATH if set and
// not empty, else the folder where Debian's swe-basic-data and swe-standard-data put them.
std::string default_ephemeris_path();

class SolarSystemTable {
 public:
  // Samples the ephemeris for [first_jd, last_jd] (TDB), beyond both ends to whole cells of the
  // grid (at least 4 days, at most 68), within the ephemeris's range. Returns the
  // table, or nothing with a one-line reason in *problem (outside the ephemeris's range, with the
  // range in the text; data files missing; a flag returned that differs from the one asked).
  // ephemeris_path: a folder (or folders separated by ':'); "" for default_ephemeris_path().
  //
  // The segments lie on one grid of Julian Days, whatever the span: a body's segment k covers
  // [kGridOriginJd + k L, kGridOriginJd + (k + 1) L) with the body's own length L, cut only at the
  // ends of the ephemeris's range. Every table that covers a moment therefore gives the same bits
  // there, whatever span it was built for, and whether it was sampled or read from the cache.
  //
  // cache_folder: where the table is kept between runs (table_cache.h); "" for none. A table kept
  // there for the same ephemeris files is mapped and grown by the cells the span adds; when the
  // folder cannot be used, the table is built in memory and *note (if given) receives one line
  // saying so.
  //
  // stop: when given and no longer 0 (a signal's number, as RunOutputs::stop), the sampling ends
  // within one segment of the shortest length (well under a second) and nothing is returned, with
  // kSamplingStopped in *problem.
  static std::optional<SolarSystemTable> build(double first_jd, double last_jd, std::string* problem,
                                               const std::string& ephemeris_path = "",
                                               const std::string& cache_folder = "",
                                               std::string* note = nullptr,
                                               const std::atomic<int>* stop = nullptr);
  // The reason build gives when it was stopped.
  static constexpr const char* kSamplingStopped = "The sampling of the ephemeris was stopped";
  // The start of the grid, TDB: J2000.
  static constexpr double kGridOriginJd = kTableGridOriginJd;
  double first_jd() const { return first_jd_; }
  double last_jd() const { return last_jd_; }
  // All bodies at jd (TDB), first_jd() <= jd <= last_jd(). Thread-safe (const; a cell of a cached
  // table is checked once, at its first read, behind an atomic pointer).
  void states(double jd, BodyStates& out) const;
  // All bodies at jd + offset (days), the sum kept exact within the segment: a moment near JD 2.46e6
  // held in one double is rounded to 4.7e-10 days (1.2 m of the Earth's motion), held as a Julian
  // Day and a part of a day it is not.
  void states(double jd, double offset, BodyStates& out) const;
  // Positions only (cheaper; for force evaluations).
  void positions(double jd, std::array<Vec3, kBodyCount>& out) const;
  // Positions only at jd + offset (days), the sum kept exact as for states.
  void positions(double jd, double offset, std::array<Vec3, kBodyCount>& out) const;

  // The shortest segment, days: every body's segments begin and end on the grid of this length
  // from kGridOriginJd (or on the ends of the ephemeris's range).
  double segment_days() const;
  // The jump of each body's rate at seam k of that grid (at kGridOriginJd + k segment_days()),
  // AU/day, indexed by Body: the difference between the rates of its two segments that meet there,
  // 0 where its segment goes on through the seam or the table holds only one of them. Neighbouring
  // segments meet in position at every seam; their rates differ by the fits' errors (about 1e-13
  // AU/day for the Earth, 4e-11 for the Moon) and, next to a jump of the ephemeris's own segments,
  // by up to 4e-8 AU/day.
  void rate_jumps(long long k, std::array<double, kBodyCount>& jumps) const;
  // The seam of the library's own segments within grid segment k of segment_days() (from
  // kGridOriginJd + k segment_days()), where the library's Sun and the bodies it gives relative to
  // the Sun jump in position (by up to 1.1 km) and the table's series change from one piece to the
  // next (TDB): from that moment on the table gives the later side. NaN when there is none or the
  // table does not hold segment k.
  double library_seam(long long k) const;
  // A body's segment length, days, and its Chebyshev coefficients per coordinate.
  static double segment_days(Body body);
  static int coefficient_count(Body body);

 private:
  // The segments of a series that the table holds, grid indices.
  struct SeriesSpan {
    long long first = 0;
    long long last = 0;
  };

  SolarSystemTable() = default;
  // The table of cells [first_cell, first_cell + cell count) held by cells.
  SolarSystemTable(const TableLayout& layout, long long first_cell, long long end_cell,
                   std::shared_ptr<const TableCells> cells);
  // Segment k of series s, k within its span.
  const double* segment(std::size_t s, long long k) const;
  // The split of segment k of series s (of the given ends, TDB) when it holds a seam of the
  // library's Sun (table_layout.h), else nullptr.
  const double* split_in(std::size_t s, long long k, double start, double end) const;
  // The piece of segment k of series s at its end (later) or its start: its coefficients and ends.
  const double* piece(std::size_t s, long long k, bool later, double& start, double& end) const;
  // The segment of series s holding jd + offset and its normalised time x in it (-1 to +1), with
  // the inverse of its length (1/day).
  const double* segment_at(std::size_t s, double jd, double offset, double& x,
                           double& per_unit) const;
  // The positions of all bodies at jd + offset into positions (kBodyCount), and with kRates their
  // velocities into velocities (table_read.cpp).
  template <bool kRates>
  void read(double jd, double offset, Vec3* positions, Vec3* velocities) const;
  // The rate jumps at seam k, from the segments on both sides (what rate_jumps keeps).
  void compute_rate_jumps(long long k, std::array<double, kBodyCount>& jumps) const;

  // The rate jumps of every seam of the table, each computed when first asked for and then kept for
  // every run and thread that reads the table (shared by its copies).
  class KeptJumps;

  TableLayout layout_;
  std::vector<SeriesSpan> spans_;  // per series of layout_
  long long first_cell_ = 0;
  std::shared_ptr<const TableCells> cells_;
  std::shared_ptr<KeptJumps> kept_jumps_;
  double first_jd_ = 0.0;  // TDB
  double last_jd_ = 0.0;   // TDB
};

// The rotation from the ecliptic of J2000 (the MPC's elements) to the ICRF axes: about x by
// eps0 = 84381.448 arcseconds.
Vec3 ecliptic_to_icrf(const Vec3& v);
Vec3 icrf_to_ecliptic(const Vec3& v);

}  // namespace zorvant::ephemeris
