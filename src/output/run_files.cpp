#include "output/run_files.h"

namespace zorvant {

bool RunFiles::open(const std::string& xyz_name, const std::string& clo_name) {
  using Claim = OutputTextFile::Claim;
  // Regular files only: the run reads its trajectory back, and a device or a FIFO is no file of
  // the folder's.
  constexpr auto kRegularOnly = OutputTextFile::Accept::regular_only;
  if (trajectory.claim(xyz_name, kRegularOnly) != Claim::claimed) return false;
  if (log.claim(clo_name, kRegularOnly) != Claim::claimed) {
    trajectory.release();
    return false;
  }
  // The log first: its header can be cut away again, while the trajectory's emptying cannot be
  // undone.
  if (!log.begin()) {
    trajectory.release();
    return false;
  }
  if (!trajectory.begin()) {
    log.withdraw();
    return false;
  }
  return true;
}

void RunFiles::close() {
  log.close();
  trajectory.close();
}

}  // namespace zorvant
