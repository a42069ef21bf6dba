#pragma once
// Saving and loading the running state of an animation timer and of a sine
// counter inside a larger binary record (a saved game carries an animation in
// mid-run this way). Each record starts with a presence marker, so that a
// field holding no animation reads back as none.
//
// The timer types live in the graphics layer, above this one; these are
// templates over the fields they need, so this layer never includes upward.
// Call them as qmSaveTAnimation(stream, anim) and qmLoadTAnimation<TAnimation>(stream).
//
// Animation record: int32 marker (0 none, else present), int32 Active,
// float32 Counter, int32 CurrentPhase, Cycle, Finished, LeaveActive, Reverse,
// TotalPhases N, then N float32 phase lengths: 36 + 4 N bytes.
// Sine-counter record: int32 marker (1 present, anything else none), then
// Counter, EndPoint, ratio, Speed and StartPoint as int32 truncated: 24 bytes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/io/stream.h"

// A record whose phase count does not fit the phase table. A record that ends
// early raises the stream's own TStreamReadError. Neither is fatal: the
// caller decides what a damaged save means.
class TAnimationRecordError : public std::runtime_error {
 public:
  explicit TAnimationRecordError(const std::string& message) : std::runtime_error(message) {}
};

template <class T>
concept AnimationRecordType = requires(T a) {
  a.Active;
  a.Counter;
  a.CurrentPhase;
  a.Cycle;
  a.Finished;
  a.LeaveActive;
  a.Reverse;
  a.TotalPhases;
  a.Length[0];
  T::MAX_PHASES;
};

template <class T>
concept SineCounterRecordType = requires(T s) {
  s.Active;
  s.Counter;
  s.Speed;
  s.StartPoint;
  s.EndPoint;
  s.ratio;
  s.RunOnce;
};

namespace animrecords_detail {
// A float stored as a whole number: truncated toward zero, saturated at the
// ends of 32 bits, not-a-number as 0.
inline int32_t TruncToInt32(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace animrecords_detail

template <AnimationRecordType TAnim>
void qmSaveTAnimation(TStream* stream, const TAnim* anim) {
  if (!stream) return;
  if (!anim) {
    stream->WriteInt(0);
    return;
  }
  // A phase count outside the table is never read past it.
  int32_t n = anim->TotalPhases;
  if (n < 0) n = 0;
  if (n > TAnim::MAX_PHASES) n = TAnim::MAX_PHASES;
  stream->WriteInt(1);
  stream->WriteInt(anim->Active);
  stream->WriteFloat(anim->Counter);
  stream->WriteInt(anim->CurrentPhase);
  stream->WriteInt(anim->Cycle);
  stream->WriteInt(anim->Finished);
  stream->WriteInt(anim->LeaveActive);
  stream->WriteInt(anim->Reverse);
  stream->WriteInt(n);
  for (int32_t i = 0; i < n; ++i) stream->WriteFloat(anim->Length[i]);
}

// A new animation with the saved state and the creation defaults for the rest
// (forward, no ping-pong, no loop limit), or nullptr for a record of none.
template <AnimationRecordType TAnim>
std::unique_ptr<TAnim> qmLoadTAnimation(TStream* stream) {
  if (!stream) return nullptr;
  if (stream->ReadInt() == 0) return nullptr;
  auto anim = std::make_unique<TAnim>();
  anim->Active = stream->ReadInt();
  anim->Counter = stream->ReadFloat();
  anim->CurrentPhase = stream->ReadInt();
  anim->Cycle = stream->ReadInt();
  anim->Finished = stream->ReadInt();
  anim->LeaveActive = stream->ReadInt();
  anim->Reverse = stream->ReadInt();
  const int32_t n = stream->ReadInt();
  if (n < 0 || n > TAnim::MAX_PHASES)
    throw TAnimationRecordError("Animation record with " + std::to_string(n) + " phases");
  for (int32_t i = 0; i < n; ++i) anim->Length[i] = stream->ReadFloat();
  anim->TotalPhases = n;
  return anim;
}

template <SineCounterRecordType TSine>
void qmSaveTSineCounter(TStream* stream, const TSine* counter) {
  using animrecords_detail::TruncToInt32;
  if (!stream) return;
  if (!counter) {
    stream->WriteInt(0);
    return;
  }
  stream->WriteInt(1);
  stream->WriteInt(TruncToInt32(counter->Counter));
  stream->WriteInt(TruncToInt32(counter->EndPoint));
  stream->WriteInt(TruncToInt32(counter->ratio));
  stream->WriteInt(TruncToInt32(counter->Speed));
  stream->WriteInt(TruncToInt32(counter->StartPoint));
}

// A new running counter with the saved whole-number values, or nullptr for a
// record of none; ratio is recomputed by the counter's next Manage.
template <SineCounterRecordType TSine>
std::unique_ptr<TSine> qmLoadTSineCounter(TStream* stream) {
  if (!stream) return nullptr;
  if (stream->ReadInt() != 1) return nullptr;
  auto counter = std::make_unique<TSine>();
  counter->Counter = static_cast<float>(stream->ReadInt());
  counter->EndPoint = static_cast<float>(stream->ReadInt());
  counter->ratio = static_cast<float>(stream->ReadInt());
  counter->Speed = static_cast<float>(stream->ReadInt());
  counter->StartPoint = static_cast<float>(stream->ReadInt());
  return counter;
}
