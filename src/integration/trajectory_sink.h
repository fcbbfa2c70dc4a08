#pragma once
// Where a run reports the asteroid's path: the trajectory file of a dialogue run, a test's record.
// The run gives the states; how they are shown is the receiver's.
#include "common/vec3.h"

namespace zorvant {

class TrajectorySink {
 public:
  virtual ~TrajectorySink() = default;
  // One point of the path, at t = 0 and at every output step: jd, Julian Day (TT); earth, the
  // Earth's heliocentric position (ecliptic of J2000), AU, and earth_rhel its distance from the
  // Sun, AU; asteroid, the asteroid's heliocentric position (ecliptic of J2000), AU.
  virtual void write_record(double jd, const Vec3& earth, double earth_rhel,
                            const Vec3& asteroid) = 0;
};

}  // namespace zorvant
