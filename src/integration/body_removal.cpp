#include "integration/body_removal.h"

namespace zorvant {

void ordena(BodyTable& bodies, int j) {
  if (j <= bodies.npl) --bodies.npl;
  for (int k = j; k < bodies.ntot; ++k) {
    bodies.pos[k] = bodies.pos[k + 1];
    bodies.vel[k] = bodies.vel[k + 1];
    bodies.rhel[k] = bodies.rhel[k + 1];
    bodies.elpla_a[k] = bodies.elpla_a[k + 1];
    bodies.elpla_e[k] = bodies.elpla_e[k + 1];
    bodies.rplan[k] = bodies.rplan[k + 1];
    bodies.pmass[k] = bodies.pmass[k + 1];
    bodies.primor[k] = bodies.primor[k + 1];
  }
  --bodies.ntot;
}

void remove_listed_slots(BodyTable& bodies) {
  IntList& remlist = bodies.remlist;
  for (int m = 0; m < remlist.count; ++m) {
    const int j = remlist.item[m];
    ordena(bodies, j);
    for (int k = m + 1; k < remlist.count; ++k)
      if (remlist.item[k] > j) --remlist.item[k];
  }
}

}  // namespace zorvant
