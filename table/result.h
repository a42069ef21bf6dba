#pragma once
// The outcome of reading or writing a player's file that may fail without
// ending the game (a custom layout): success, or the message to show. Callers
// must look at it; nothing here throws.
#include <string>
#include <utility>

class [[nodiscard]] TLayoutResult {
 public:
  static TLayoutResult Success() { return TLayoutResult(true, {}); }
  static TLayoutResult Failure(std::string message) { return TLayoutResult(false, std::move(message)); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // The text shown to the player; empty on success.
  const std::string& Message() const { return message_; }

 private:
  TLayoutResult(bool ok, std::string message) : ok_(ok), message_(std::move(message)) {}
  bool ok_;
  std::string message_;
};
