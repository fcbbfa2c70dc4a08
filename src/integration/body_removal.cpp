#include "integration/body_removal.h"

namespace zorvant {

void ordena(int j, SlotVectors& pos, SlotVectors& vel, SlotValues& rhel, SlotValues& rplan) {
  auto& unir = groups::unir;
  if (j <= unir.npl) --unir.npl;
  for (int k = j; k < unir.ntot; ++k) {
    pos[k] = pos[k + 1];
    vel[k] = vel[k + 1];
    rhel[k] = rhel[k + 1];
    groups::elpla.a[k] = groups::elpla.a[k + 1];
    groups::elpla.e[k] = groups::elpla.e[k + 1];
    rplan[k] = rplan[k + 1];
    groups::pmass[k] = groups::pmass[k + 1];
    groups::primor[k] = groups::primor[k + 1];
  }
  --unir.ntot;
}

void remove_listed_slots(IntList& remlist, SlotVectors& pos, SlotVectors& vel, SlotValues& rhel,
                         SlotValues& rplan) {
  for (int m = 0; m < remlist.count; ++m) {
    const int j = remlist.item[m];
    ordena(j, pos, vel, rhel, rplan);
    for (int k = m + 1; k < remlist.count; ++k)
      if (remlist.item[k] > j) --remlist.item[k];
  }
}

}  // namespace zorvant
