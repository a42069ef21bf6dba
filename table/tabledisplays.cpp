#include "table/tabledisplays.h"

#include "common/ccimages.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "core/game.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/animation.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "ui/gamefonts.h"

namespace {

constexpr int kScorePointX = 615, kScorePointY = 50;
constexpr float kPopupRise = 50;  // per phase
constexpr float kHintLift = 20;

void DrawBankImage(const char* name, float x, float y) {
  const auto entry = images.Find(name);
  if (entry && entry->image) ccDrawImage(*entry->image, x, y);
}

}  // namespace

void DrawTableNotice(const std::string& text, const char* backdrop, int backY, int lastLineY, float alpha) {
  const float savedTextAlpha = ccTextAlpha;
  plat::SetAlpha(alpha);
  ccTextAlpha = alpha;
  DrawBankImage(backdrop, 400, static_cast<float>(backY));
  qmDrawMultiLineText(text, -1, static_cast<float>(lastLineY), FontCalibri25.get(), 1, 1, 1, 0);
  ccTextAlpha = savedTextAlpha;
  plat::SetAlpha(1);
}

std::string WithNumber(std::string text, int number) {
  const std::string digits = std::to_string(number);
  for (size_t at = text.find("NNN"); at != std::string::npos; at = text.find("NNN", at + digits.size()))
    text.replace(at, 3, digits);
  return text;
}

void DrawScorePopupFor(TAnimation* timer, int points, int plusX, int plusY) {
  if (!timer || !timer->Active) return;
  if (points != 50 && points != -60) return;
  const float r = timer->GetRatio();
  const int phase = timer->CurrentPhase;
  if (phase != 0 && phase != 1) return;
  // Height risen so far: 50 (1 - r) in phase 0, 50 + 50 (1 - r) in phase 1.
  const float risen = kPopupRise * static_cast<float>(phase) + kPopupRise * (1 - r);
  if (phase == 1) plat::SetAlpha(r);
  if (points == 50)
    DrawBankImage("scoreplus", static_cast<float>(plusX), static_cast<float>(plusY) - risen);
  else
    DrawBankImage("scoreminus1", kScorePointX, static_cast<float>(kScorePointY) - risen);
  plat::SetAlpha(1);
}

float HintLiftOffset(TAnimation* slider) {
  if (!slider || !slider->Active) return 0;
  switch (slider->CurrentPhase) {
    case 1: return kHintLift * slider->GetRatioInv();
    case 2: return kHintLift;
    case 3: return kHintLift * slider->GetRatio();
    default: return 0;
  }
}

std::unique_ptr<TSprellParticleFX> NewBonusFlyEffect() {
  static std::unique_ptr<TSprellParticleFX> kept;
  static std::string keptPath;
  const std::string path = (Game ? Game->DataPrefix : std::string()) + "data/resources/bonusfly.par";
  if (!kept || keptPath != path) {
    kept = TSprellParticleFX::Load("littleendian::" + path, false);
    keptPath = path;
  }
  auto fx = TSprellParticleFX::DuplicateFrom(*kept);
  fx->LoopFX = true;
  return fx;
}
