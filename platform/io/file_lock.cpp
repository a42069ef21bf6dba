// flock(2) locks: they belong to the open file, not to the process, so a
// thread or a second open within the game cannot drop them by accident, and
// O_CLOEXEC keeps them out of the programs the game starts (the alert's
// process, a browser), which would otherwise hold them after the game ended.
#include "platform/io/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/io/files.h"
#include "platform/io/stream.h"

namespace plat {

TFileLock::TFileLock(const std::string& path) {
  const std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return;
  // O_NONBLOCK: a FIFO planted under the name must not hold the start up.
  fd_ = ::open(plain.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kNewFileMode);
  if (fd_ < 0) return;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Release();
    return;
  }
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

TFileLock::~TFileLock() { Release(); }

TFileLock::TFileLock(TFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, TState::Unavailable)) {}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, TState::Unavailable);
  }
  return *this;
}

void TFileLock::Release() noexcept {
  // Closing the only descriptor of the open file drops its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (state_ == TState::Held) state_ = TState::Unavailable;
}

}  // namespace plat
