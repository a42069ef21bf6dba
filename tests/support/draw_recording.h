#pragma once
// Headless drawing tests look at what was drawn through the drawing layer's
// recorder instead of at pixels.
#include <vector>

#include "platform/gfx/recorder.h"

namespace testsupport {

// Records the drawing calls made while it lives, starting from a fresh
// drawing state, and leaves a fresh state behind.
class TRecording {
 public:
  TRecording();
  ~TRecording();
  TRecording(const TRecording&) = delete;
  TRecording& operator=(const TRecording&) = delete;

  plat::TDrawRecorder Rec;
  // The recorded calls of one kind, in order.
  std::vector<plat::TDrawRecord> Of(plat::TDrawOp op) const;
};

}  // namespace testsupport
