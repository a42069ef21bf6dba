#pragma once
// The outcome of a step the game can recover from (a save, a custom layout,
// a player file): its value, or the message that says what went wrong, for
// the caller to show or fall back on. Readers and writers of such files
// return one instead of throwing, catch their own stream errors, and never
// let a recoverable failure cross the frame loop. Fatal conditions keep
// ccFatalError (common/errors.h).
//
//   TResult<int> r = ReadCount(path);
//   if (!r) ShowNotice(r.error());
//   else Use(*r);
#include <optional>
#include <string>
#include <utility>
#include <variant>

// What went wrong, as the player may read it, and where a caller tells
// failures apart, which kind it was (0 unless the step documents others).
struct TError {
  std::string Message;
  int Code = 0;
};

inline TError Fail(std::string message, int code = 0) { return TError{std::move(message), code}; }

template <class T = void>
class [[nodiscard]] TResult {
 public:
  TResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  TResult(TError error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  // The value; only when there is one.
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // The value, or the fallback when the step failed.
  T value_or(T fallback) const { return has_value() ? value() : std::move(fallback); }
  // The message; only when the step failed.
  const std::string& error() const { return failure().Message; }
  // The whole failure, to pass on as it is; only when the step failed.
  const TError& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, TError> state_;
};

template <>
class [[nodiscard]] TResult<void> {
 public:
  TResult() = default;
  TResult(TError error) : error_(std::move(error)) {}  // NOLINT: implicit on purpose

  bool has_value() const { return !error_; }
  explicit operator bool() const { return has_value(); }
  // The message; only when the step failed.
  const std::string& error() const { return error_->Message; }
  // The whole failure, to pass on as it is; only when the step failed.
  const TError& failure() const { return *error_; }

 private:
  std::optional<TError> error_;
};
