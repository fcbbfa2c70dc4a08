#pragma once
// A text file the program writes during a run, which says on the console, once, when it cannot be
// written: the trajectory file and the close-approach file.
//
// Whole lines only ever reach the file: what is put is kept in a buffer of whole lines and handed to
// the system in one piece, so the file ends on a whole line whatever happens to the process, and a
// write that fails part way (a full disk) is cut back to the last whole line it wrote.
#include <string>

namespace zorvant {

// Writes the console line: failure text, the file name in quotes, the system's reason.
void report_file_failure(const std::string& failure, const std::string& name, int error);
// The same with the reason in words ("Is a symbolic link").
void report_file_failure(const std::string& failure, const std::string& name,
                         const std::string& reason);

class OutputTextFile {
 public:
  // How a file that is begun treats what it held: emptied (the trajectory) or kept (the log).
  enum class Start { empty_it, append };
  enum class Claim { claimed, in_use, failed };
  // What a claim takes besides a regular file: nothing (the files of a dialogue run, which it
  // reads again), or also a device such as /dev/null, written as it is.
  enum class Accept { devices_too, regular_only };

  // what: the file's description in console messages ("TRAJECTORY FILE").
  explicit OutputTextFile(std::string what) : what_(std::move(what)) {}
  ~OutputTextFile();
  OutputTextFile(const OutputTextFile&) = delete;
  OutputTextFile& operator=(const OutputTextFile&) = delete;

  // Opens name for writing (created when missing) and takes its advisory lock for as long as it
  // stays open, changing nothing in it. A symbolic link is never followed, and opening never waits
  // (for the reader of a FIFO, say). On failure writes " CANNOT <verb> THE <what> "name": reason"
  // (a link: "Is a symbolic link", a file accept does not take: "Not a regular file"); when
  // another program holds the lock, " THE <what> "name" IS IN USE BY ANOTHER RUN".
  Claim claim(const std::string& name, Start start, const char* verb,
              Accept accept = Accept::devices_too);
  // Starts writing a claimed file: empties it or goes to its end, writes first_text and makes sure it
  // reached the file. On failure reports as claim does, leaves the file as it was and returns false.
  bool begin(const std::string& first_text);
  // Gives a claimed file up unbegun: unchanged, and removed again when the claim created it.
  void release();
  // Gives a begun file up as the claim found it: its first text cut away again (the file removed
  // when the claim created it), for a run that cannot start after all. Reports nothing.
  void withdraw();
  // claim and begin in one.
  bool open(const std::string& name, Start start, const std::string& first_text, const char* verb);
  bool is_open() const { return begun_; }

  // Appends text made of whole lines. The first failing write is reported on the console; the file
  // is then cut back to its last whole line and nothing more is written to it.
  void put(const std::string& text);
  // Hands everything put so far to the system, so that it survives even a killed process.
  void flush();
  // Closes the file, reporting a failure of the last writes if none has been reported yet.
  void close();

 private:
  // Writes the buffer out; false (reported once with the failure text, the file cut back) when the
  // system refused.
  bool drain(const std::string& failure);
  void fail(int error, const std::string& failure);
  std::string write_failure() const { return "CANNOT WRITE THE " + what_; }

  static constexpr std::size_t kBufferBytes = 1 << 16;  // bytes kept before they go to the file

  std::string what_;
  int fd_ = -1;              // open from the claim until close or release
  bool begun_ = false;
  bool created_ = false;     // the claim created the file
  Start start_ = Start::empty_it;
  std::string verb_;
  std::string name_;
  std::string buffer_;       // whole lines not yet written
  long long whole_ = 0;      // bytes of the file known to end on a whole line
  long long start_size_ = 0; // bytes of the file before its first text
  bool failure_reported_ = false;
};

}  // namespace zorvant
