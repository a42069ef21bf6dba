#pragma once
// A file system whose lock call fails, for as long as the object lives: every
// lock the game tries gets `error` from the call, as from a network file
// system without its lock service (ENOLCK) or one that refuses the call
// (EOPNOTSUPP, EINVAL). Opening files and folders works as before.
#include <cerrno>

#include "platform/io/folder_lock.h"

class TFailingLockCall {
 public:
  explicit TFailingLockCall(int error) {
    error_ = error;
    plat::SetLockCall([](int, int) {
      errno = error_;
      return -1;
    });
  }
  ~TFailingLockCall() { plat::SetLockCall(nullptr); }
  TFailingLockCall(const TFailingLockCall&) = delete;
  TFailingLockCall& operator=(const TFailingLockCall&) = delete;

 private:
  static inline int error_ = 0;
};
