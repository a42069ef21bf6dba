/*
 * Moves a text line along straight segments, one per phase of the underlying animation. The start
 * and end arrays are indexed by phase, and DX and DY cache the current segment's length, so they
 * must be recalculated whenever CurrentPhase changes. GetX and GetY combine them with the
 * animation's ratio, and Draw reads the position from there.
 */
#include "graphics/slideline.h"

#include "platform/gfx/draw.h"

namespace {
// An index outside the arrays reads as 0, which covers TotalPhases - 1 when there are no phases.
float Slot(const std::array<float, TAnimation::MAX_PHASES>& values, int32_t phase) {
  if (phase < 0 || phase >= TAnimation::MAX_PHASES) return 0.0f;
  return values[static_cast<size_t>(phase)];
}
}  // namespace

int TSlideLine::InitLine(const std::string& lineText, int startX, int startY, int endX, int endY, int ms) {
  TAnimation::Init(ms, 0, 0, 0, 0);
  text = lineText;
  StartX[0] = static_cast<float>(startX);
  StartY[0] = static_cast<float>(startY);
  EndX[0] = static_cast<float>(endX);
  EndY[0] = static_cast<float>(endY);
  return CalcDistance();
}

int TSlideLine::AddPhaseSpecial(int startX, int startY, int endX, int endY, int ms) {
  if (TotalPhases < 0 || TotalPhases >= MAX_PHASES) return -1;
  // The points go into the slot at the present TotalPhases, read before AddPhase is called for the
  // same phase.
  const auto slot = static_cast<size_t>(TotalPhases);
  StartX[slot] = static_cast<float>(startX);
  StartY[slot] = static_cast<float>(startY);
  EndX[slot] = static_cast<float>(endX);
  EndY[slot] = static_cast<float>(endY);
  return AddPhase(ms);
}

int TSlideLine::CalcDistance() {
  DX = Slot(EndX, CurrentPhase) - Slot(StartX, CurrentPhase);
  DY = Slot(EndY, CurrentPhase) - Slot(StartY, CurrentPhase);
  return 0;
}

float TSlideLine::GetX() {
  // A ratio of 1 is the start and 0 the end: from 100 to 300 with ratio 0.25, x is 100 + 0.75 *
  // 200 = 250.
  if (Active) return Slot(StartX, CurrentPhase) + (1.0f - GetRatio()) * DX;
  return Slot(EndX, TotalPhases - 1);
}

float TSlideLine::GetY() {
  if (Active) return Slot(StartY, CurrentPhase) + (1.0f - GetRatio()) * DY;
  return Slot(EndY, TotalPhases - 1);
}

int TSlideLine::Manage() {
  // A result of 1 calls for new distances; with the old ones the line would travel the new segment
  // by the previous segment's length.
  if (TAnimation::Manage() == 1) CalcDistance();
  return 0;
}

int TSlideLine::Draw() {
  if (Color) {
    plat::SetColor(Color->R, Color->G, Color->B);
    plat::SetAlpha(Color->Alpha);
  }
  plat::DrawText(text, GetX(), GetY());
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  return 0;
}

int TSlideLine::AttachObject(std::shared_ptr<void> object) {
  AttachedObject = std::move(object);
  return 0;
}

std::shared_ptr<TSlideLine> TSlideLineList::Add(const std::string& lineText, int startX, int startY, int endX,
                                                int endY, int ms) {
  auto line = std::make_shared<TSlideLine>();
  line->InitLine(lineText, startX, startY, endX, endY, ms);
  // The line's own colour object is replaced by the list's, so changing that object's values
  // recolours all lines added with it.
  line->Color = Color;
  Items.push_back(line);
  return line;
}

int TSlideLineList::Start() {
  for (auto& line : Items) line->Start();
  return 0;
}

int TSlideLineList::Manage() {
  for (auto& line : Items) line->Manage();
  return 0;
}

int TSlideLineList::Draw() {
  for (auto& line : Items) line->Draw();
  plat::SetColor(255, 255, 255);
  return 0;
}
