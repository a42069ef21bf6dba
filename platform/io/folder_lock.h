#pragma once
// An advisory lock on a folder, held for as long as the object lives. The
// lock belongs to the folder itself, not to any name inside it: no file made,
// deleted or replaced in the folder can take it away or stand in its way. The
// system drops it when the process ends however it ends (a crash, a kill), so
// a lock left behind never blocks a later start.
#include <string>

namespace plat {

class TFolderLock {
 public:
  enum class TState {
    Held,         // this object holds the lock
    Busy,         // another open of the folder (another process) holds it
    Unavailable,  // no folder there, or one that cannot be locked (no lock taken)
  };

  // Opens the folder for reading (a symbolic link to a folder leads to that
  // folder; anything else is no folder) and takes its lock at once or not at
  // all: it never waits. Nothing is made or written.
  explicit TFolderLock(const std::string& path);
  ~TFolderLock();
  TFolderLock(TFolderLock&& other) noexcept;
  TFolderLock& operator=(TFolderLock&& other) noexcept;
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  TState State() const { return state_; }
  bool Held() const { return state_ == TState::Held; }

 private:
  void Release() noexcept;

  int fd_ = -1;
  TState state_ = TState::Unavailable;
};

}  // namespace plat
