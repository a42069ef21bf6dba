/*
 * Installs the member Rec as the drawing layer's recorder for the object's lifetime, resetting the
 * draw state before recording starts and after it stops.
 */
#include "tests/support/draw_recording.h"

#include "platform/gfx/draw.h"

namespace testsupport {

TRecording::TRecording() {
  plat::ResetDrawState();
  plat::SetDrawRecorder(&Rec);
}

TRecording::~TRecording() {
  plat::SetDrawRecorder(nullptr);
  plat::ResetDrawState();
}

std::vector<plat::TDrawRecord> TRecording::Of(plat::TDrawOp op) const {
  std::vector<plat::TDrawRecord> out;
  for (const auto& r : Rec.Records)
    if (r.Op == op) out.push_back(r);
  return out;
}

}  // namespace testsupport
