#pragma once
// The advisory locks that keep a second copy of the game off a per-user
// folder, each held for as long as its object lives. The system drops them
// when the process ends however it ends (a crash, a kill), so a lock left
// behind never blocks a later start.
//
// The two guard different things. The folder's own lock belongs to the
// folder, not to any name inside it: no file made, deleted or replaced in the
// folder can take it away or stand in its way. But a network file system
// holds a folder's lock on this machine only, and opening a folder to lock it
// needs leave to list it. The lock on a file in the folder is held by the
// file server, and making or opening that file needs only leave to write and
// search the folder.
#include <string>

namespace plat {

enum class TLockState {
  Held,         // this object holds the lock
  Busy,         // another open of it (another process) holds the lock
  Unavailable,  // nothing there that can be locked, or the lock refused otherwise (no lock taken)
  Unsupported,  // opened, but the lock call says its file system has no locks (no lock taken)
};

// Replaces the lock call, flock(2), with one of the same contract (tests: a
// file system without locks); nullptr restores flock.
void SetLockCall(int (*call)(int fd, int operation));

// What the two locks share: the open file that holds the lock, and its state.
// Closing that file drops the lock.
class TAdvisoryLock {
 public:
  using TState = TLockState;

  ~TAdvisoryLock();
  TAdvisoryLock(TAdvisoryLock&& other) noexcept;
  TAdvisoryLock& operator=(TAdvisoryLock&& other) noexcept;
  TAdvisoryLock(const TAdvisoryLock&) = delete;
  TAdvisoryLock& operator=(const TAdvisoryLock&) = delete;

  TState State() const { return state_; }
  bool Held() const { return state_ == TState::Held; }

 protected:
  TAdvisoryLock() = default;
  // Locks the open file `fd`, now owned by this object, at once or not at
  // all: it never waits. Unless the lock is held, the file is closed.
  void LockAtOnce(int fd);
  void Release() noexcept;

 private:
  int fd_ = -1;
  TState state_ = TState::Unavailable;
};

class TFolderLock : public TAdvisoryLock {
 public:
  // Opens the folder for reading (a symbolic link to a folder leads to that
  // folder; anything else is no folder) and takes its lock at once or not at
  // all: it never waits. Nothing is made or written.
  explicit TFolderLock(const std::string& path);
};

class TFileLock : public TAdvisoryLock {
 public:
  // Opens the regular file at `path` for writing, making it (empty, mode
  // 0600) when nothing has the name, and takes its lock at once or not at
  // all. Whatever else has the name is left unopened and takes no lock: a
  // symbolic link (never followed, nor made into a file), a FIFO (never
  // waited on), a folder, a device. The file is never emptied or written,
  // nor deleted when the lock goes: were it deleted at the end, a copy that
  // had just opened it and one started after the deletion, which makes a new
  // file, could each lock a file of its own.
  explicit TFileLock(const std::string& path);
};

}  // namespace plat
