#pragma once
// The outcome of a step on the player's files: success, or the message that
// says what failed. The caller decides what a failure means (a message box,
// a log line, or the end of the program where start-up cannot go on).
#include <string>
#include <utility>

class [[nodiscard]] TStorageResult {
 public:
  TStorageResult() = default;
  static TStorageResult Success(int value = 0) {
    TStorageResult r;
    r.Value = value;
    return r;
  }
  static TStorageResult Failure(std::string message, int value = 0) {
    TStorageResult r;
    r.Error = std::move(message);
    r.Value = value;
    if (r.Error.empty()) r.Error = "Unknown error";
    return r;
  }

  bool Ok() const { return Error.empty(); }
  explicit operator bool() const { return Ok(); }

  // The step's own result where it has one (for example 1 or 0 from a load).
  int Value = 0;
  // Empty on success; else the message to show.
  std::string Error;
};
