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
  Unavailable,  // nothing there that can be locked (no lock taken)
};

class TFolderLock {
 public:
  using TState = TLockState;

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

class TFileLock {
 public:
  using TState = TLockState;

  // Opens the regular file at `path` for writing, making it (empty, mode
  // 0600) when nothing has the name, and takes its lock at once or not at
  // all. Whatever else has the name is left unopened and takes no lock: a
  // symbolic link (never followed, nor made into a file), a FIFO (never
  // waited on), a folder, a device. The file is never emptied or written.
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
