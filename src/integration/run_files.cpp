#include "integration/run_files.h"

namespace zorvant {

bool RunFiles::open(const std::string& xyz_name, const std::string& clo_name) {
  using Claim = OutputTextFile::Claim;
  if (trajectory.claim(xyz_name) != Claim::claimed) return false;
  if (log.claim(clo_name) != Claim::claimed) {
    trajectory.release();
    return false;
  }
  // The log first: a header it cannot take is cut away again, while the trajectory's emptying
  // cannot be undone.
  if (!log.begin()) {
    trajectory.release();
    return false;
  }
  if (!trajectory.begin()) {
    log.close();
    return false;
  }
  return true;
}

void RunFiles::close() {
  log.close();
  trajectory.close();
}

}  // namespace zorvant
