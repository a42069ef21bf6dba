// flock(2) locks: they belong to the open file, not to the process, so a
// thread or a second open within the game cannot drop them by accident, and
// O_CLOEXEC keeps them out of the programs the game starts (the alert's
// process, a browser), which would otherwise hold them after the game ended.
// A folder opened read-only takes one as a file does, and opening it needs no
// write permission, so a folder made read-only under the game still guards.
// On a network file system, Linux takes a flock on a regular file on the
// server (as a lock of the whole file, which needs the file open for
// writing), and one on a folder on this machine only.
#include "platform/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/io/stream.h"

namespace plat {

namespace {

int (*g_lockCall)(int, int) = ::flock;

// The answers of a lock call that mean the file system has no locks to give
// (a network file system without its lock service, a file system that
// refuses the call): no lock could be taken on any file there. ENOTSUP is
// EOPNOTSUPP on Linux.
bool LocksUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

}  // namespace

void SetLockCall(int (*call)(int fd, int operation)) { g_lockCall = call ? call : ::flock; }

TAdvisoryLock::~TAdvisoryLock() { Release(); }

TAdvisoryLock::TAdvisoryLock(TAdvisoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, TState::Unavailable)) {}

TAdvisoryLock& TAdvisoryLock::operator=(TAdvisoryLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, TState::Unavailable);
  }
  return *this;
}

void TAdvisoryLock::LockAtOnce(int fd) {
  Release();
  fd_ = fd;
  int locked;
  do {
    locked = g_lockCall(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    state_ = TState::Held;
    return;
  }
  const int error = errno;
  Release();
  if (error == EWOULDBLOCK)
    state_ = TState::Busy;
  else if (LocksUnsupported(error))
    state_ = TState::Unsupported;
  else
    state_ = TState::Unavailable;
}

void TAdvisoryLock::Release() noexcept {
  // Closing the only descriptor of the open file drops its lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (state_ == TState::Held) state_ = TState::Unavailable;
}

TFolderLock::TFolderLock(const std::string& path) {
  const std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return;
  // O_DIRECTORY refuses anything that is not a folder before it is opened, so
  // a FIFO under the name cannot hold the start up.
  const int fd = ::open(plain.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) LockAtOnce(fd);
}

TFileLock::TFileLock(const std::string& path) {
  const std::string plain = StripStreamPrefixes(path);
  if (plain.empty()) return;
  // A name that is there but no regular file is not opened at all: opening
  // a FIFO would wake a program that waits on it, opening a device may act.
  struct stat st {};
  if (::lstat(plain.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) return;
  // The name may change between the look and the open: O_NOFOLLOW refuses a
  // link (and makes no file at the end of one), O_NONBLOCK keeps a FIFO from
  // holding the start up, and the open file itself must be a regular file.
  // No O_TRUNC: an old file's bytes stay as they are.
  const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  LockAtOnce(fd);
}

}  // namespace plat
