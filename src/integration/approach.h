#pragma once
// A closest approach to a planet as the interaction step finds it, and where a run reports it: the
// close-approach file of a dialogue run, the rows of a catalogue survey, a test's record.
namespace zorvant {

// One closest approach whose planet-centred pericentre lies within 2.1 Hill radii of the planet.
struct Approach {
  double t_years = 0.0;           // moment of the closest approach, years since the run's epoch
  double distance_au = 0.0;       // pericentre distance of the planet-centred conic, AU
  double planet_radius_au = 0.0;  // the planet's radius, AU
  double speed_km_s = 0.0;        // planet-centred speed at that pericentre, km/s
  double energy = 0.0;            // planet-centred two-body energy per unit mass, AU^2/yr^2
  int planet_code = 0;            // 1 Mercury .. 9 Pluto
  bool collision = false;         // the pericentre lies inside the planet
};

class ApproachSink {
 public:
  virtual ~ApproachSink() = default;
  // Called in the order the approaches are found, as soon as each is found.
  virtual void approach(const Approach& found) = 0;
};

// Takes approaches and keeps none: for a run that wants none reported.
class IgnoredApproaches : public ApproachSink {
 public:
  void approach(const Approach&) override {}
};

}  // namespace zorvant
