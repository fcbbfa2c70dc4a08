#pragma once
// The two files of a dialogue run, made the run's own together: the trajectory file, emptied and
// rewritten, and the close-approach file, appended to. Neither is changed until both are opened and
// locked against a second copy of the program, and a header that one took is cut away again when
// the other cannot take its own, so a run that cannot have them changes no file. Both must be
// regular files of the folder: a symbolic link, a FIFO or a device of either name is refused.
#include <string>

#include "output/close_approach_log.h"
#include "output/trajectory_file.h"

namespace zorvant {

class RunFiles {
 public:
  // Opens and locks both files, then writes their headers. On failure one console line names the
  // file (that cannot be made, or that another run holds) and no file has changed.
  bool open(const std::string& xyz_name, const std::string& clo_name);
  // Closes both, reporting a failure of the last writes if none has been reported yet.
  void close();

  TrajectoryFile trajectory;
  CloseApproachLog log;
};

}  // namespace zorvant
