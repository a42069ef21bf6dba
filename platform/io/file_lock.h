#pragma once
// An advisory lock on a file, held for as long as the object lives. The
// system drops it when the process ends however it ends (a crash, a kill), so
// a lock left behind never blocks a later start.
#include <string>

namespace plat {

class TFileLock {
 public:
  enum class TState {
    Held,         // this object holds the lock
    Busy,         // another open of the file (another process) holds it
    Unavailable,  // the file cannot be opened or locked here (no lock taken)
  };

  // Opens the file (made empty with kNewFileMode when missing, never through
  // a symbolic link) and takes its lock at once or not at all: it never waits.
  explicit TFileLock(const std::string& path);
  ~TFileLock();
  TFileLock(TFileLock&& other) noexcept;
  TFileLock& operator=(TFileLock&& other) noexcept;
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  TState State() const { return state_; }
  bool Held() const { return state_ == TState::Held; }

 private:
  void Release() noexcept;

  int fd_ = -1;
  TState state_ = TState::Unavailable;
};

}  // namespace plat
