// flock(2) locks: they belong to the open folder, not to the process, so a
// thread or a second open within the game cannot drop them by accident, and
// O_CLOEXEC keeps them out of the programs the game starts (the alert's
// process, a browser), which would otherwise hold them after the game ended.
// A folder opened read-only takes one as a file does, and opening it needs no
// write permission, so a folder made read-only under the game still guards.
#include "platform/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/io/stream.h"

namespace plat {

TFolderLock::TFolderLock(const std::string& path) {
  const std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return;
  // O_DIRECTORY refuses anything that is not a folder before it is opened, so
  // a FIFO under the name cannot hold the start up.
  fd_ = ::open(plain.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = TState::Held;
    return;
  }
  const bool busy = errno == EWOULDBLOCK;
  Release();
  state_ = busy ? TState::Busy : TState::Unavailable;
}

TFolderLock::~TFolderLock() { Release(); }

TFolderLock::TFolderLock(TFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, TState::Unavailable)) {}

TFolderLock& TFolderLock::operator=(TFolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, TState::Unavailable);
  }
  return *this;
}

void TFolderLock::Release() noexcept {
  // Closing the only descriptor of the open folder drops its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (state_ == TState::Held) state_ = TState::Unavailable;
}

}  // namespace plat
