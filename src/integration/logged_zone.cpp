#include "integration/logged_zone.h"

#include "common/constants.h"
#include "integration/model.h"
#include "integration/perturb.h"
#include "orbits/planets.h"

namespace zorvant {

double smallest_logged_distance_au(int planet_code) {
  const PlanetRow& row = planet_row(planet_code);
  const double gm = kGaussK2 / (1.0 / row.mass);  // AU^3/yr^2, as the run's body table holds it
  return kLoggedZone * hill_radius(gm, row.a * (1.0 - row.e));
}

}  // namespace zorvant
