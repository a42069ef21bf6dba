/*
 * Draws what the table shows besides its rules: notices, score pop-ups, resting and flying cards,
 * and a deal under way, plus small helpers for hints and timers. DrawTableCard is the common step
 * that picks a card's face or back, and the layout and deal drawing both go through it. Alpha and
 * scale are global drawing state, so functions that change them set them back to 1 before
 * returning. Animations are read here for their phase and ratio; their owners must advance them
 * elsewhere.
 */
#include "table/tabledisplays.h"

#include <algorithm>
#include <vector>

#include "common/ccimages.h"
#include "common/textdraw.h"
#include "common/textshadow.h"
#include "core/game.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/animation.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "table/card.h"
#include "table/cardlist.h"
#include "ui/gamefonts.h"

namespace {

constexpr int kScorePointX = 615, kScorePointY = 50;
constexpr float kPopupRise = 50;  // per phase
constexpr float kHintLift = 20;

// A name the bank lacks, or an entry without an image, draws nothing.
void DrawBankImage(const char* name, float x, float y) {
  const auto entry = images.Find(name);
  if (entry && entry->image) ccDrawImage(*entry->image, x, y);
}

}  // namespace

void DrawTableNotice(const std::string& text, const char* backdrop, int backY, int lastLineY, float alpha) {
  // Text alpha is a separate global and gets its earlier value back, while the drawing alpha ends
  // at 1 whatever it was before; a caller drawing with another alpha must set it again.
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
  // The search resumes behind the inserted digits, so each marker is replaced once: "NNN of NNN"
  // with 12 becomes "12 of 12". The number is not padded to three places.
  for (size_t at = text.find("NNN"); at != std::string::npos; at = text.find("NNN", at + digits.size()))
    text.replace(at, 3, digits);
  return text;
}

float PopupInsideFrame(float y) {
  // The frame's inner edge is 17 px in from the screen's top and 2 px up from
  // its foot (a narrow lip there); the pop-up's text reaches about 12 px
  // above and below its centre and keeps 6 px clear of the edge. So the
  // Klondike cost pop-ups rise from the table's foot at y 575, where they
  // belong, and nothing rises out through the top rail.
  constexpr float kTopRail = 17, kFootRail = 2, kMargin = 6, kHalfText = 12;
  // These come to 35 and 580, so a pop-up at 575 stays where it is and one at -10 is held at 35.
  constexpr float kTop = kTopRail + kMargin + kHalfText, kBottom = 600 - kFootRail - kMargin - kHalfText;
  return std::clamp(y, kTop, kBottom);
}

void DrawScorePopupFor(TAnimation* timer, int points, int plusX, int plusY) {
  if (!timer || !timer->Active) return;
  // Just these two amounts have a picture; other scores show no pop-up.
  if (points != 50 && points != -60) return;
  const float r = timer->GetRatio();
  const int phase = timer->CurrentPhase;
  // The ratio runs down from 1 to 0 within a phase. In phase 1 at 0.25 the pop-up has risen 50 +
  // 37.5 = 87.5 and is drawn at alpha 0.25. The minus picture starts at y 50, so it reaches the
  // limit of 35 after rising 15 and stays there while it fades.
  if (phase != 0 && phase != 1) return;
  // Height risen so far: 50 (1 - r) in phase 0, 50 + 50 (1 - r) in phase 1.
  const float risen = kPopupRise * static_cast<float>(phase) + kPopupRise * (1 - r);
  if (phase == 1) plat::SetAlpha(r);
  if (points == 50)
    DrawBankImage("scoreplus", static_cast<float>(plusX), PopupInsideFrame(static_cast<float>(plusY) - risen));
  else
    DrawBankImage("scoreminus1", kScorePointX, PopupInsideFrame(static_cast<float>(kScorePointY) - risen));
  plat::SetAlpha(1);
}

void DrawTableCard(TCard& card, int mouseOver, TAnimation* hint1, TAnimation* hint2, int design) {
  const int x = static_cast<int>(card.x), y = static_cast<int>(card.y);
  if (card.Opened)
    card.DrawOpenedCard(mouseOver, x, y, 0, 0, hint1, hint2);
  else
    card.DrawClosedCard(0, x, y, hint1, hint2, design);
}

void DrawLayoutCards(const TCardList& cards, const TLayoutDrawing& how) {
  // Moving cards are held back and drawn after the resting ones, so a flight passes over the whole
  // layout. The pointers are borrowed from the pile, so the callbacks in how must not remove
  // cards.
  std::vector<TCard*> flying;
  int i = 0;
  for (const std::shared_ptr<TCard>& card : cards) {
    // Counted before moving cards are skipped, so the index remains the card's place in the pile,
    // which MouseOverIndex refers to.
    const int index = i++;
    if (card->IsMoving) {
      flying.push_back(card.get());
      continue;
    }
    const int mouseOver = how.MouseOverIndex != -1 && how.MouseOverIndex == index ? 1 : 0;
    DrawTableCard(*card, mouseOver, how.Hint1, how.Hint2, how.Design);
    if (card->Opened && how.Marked && how.Marked(*card))
      card->DrawMarked(static_cast<int>(card->x), static_cast<int>(card->y));
  }
  for (TCard* card : flying) {
    const float scale = how.FlightScale ? how.FlightScale(*card) : 1.0f;
    if (scale != 1.0f) plat::SetScale(scale, scale);
    DrawTableCard(*card, 0, how.Hint1, how.Hint2, how.Design);
    // The scale would otherwise carry over to the next flying card and to later drawing.
    if (scale != 1.0f) plat::SetScale(1, 1);
  }
}

void DrawDealInProgress(const TCardList* cards, int dealNumber, int deckX, int deckY, TAnimation* hint1,
                        TAnimation* hint2, int design) {
  // A temporary card, used just to draw a back at the deck's place; it joins no pile.
  const auto deck = std::make_shared<TCard>();
  deck->DrawClosedCard(0, deckX, deckY, hint1, hint2, design);
  if (!cards) return;
  // dealNumber is the index of the last card shown, so 0 shows one card and -1 none; the count
  // bound stops a number past the pile's end.
  for (int i = 0; i <= dealNumber && i < cards->Count(); ++i) DrawTableCard(cards->At(i), 0, hint1, hint2, design);
}

float HintLiftOffset(TAnimation* slider) {
  if (!slider || !slider->Active) return 0;
  switch (slider->CurrentPhase) {
    case 1: return kHintLift * slider->GetRatioInv();
    case 2: return kHintLift;
    // Falls with the ratio from the full 20 px back to rest: at 0.25 the lift is 5.
    case 3: return kHintLift * slider->GetRatio();
    default: return 0;
  }
}

std::unique_ptr<TSprellParticleFX> NewBonusFlyEffect() {
  static std::unique_ptr<TSprellParticleFX> kept;
  static std::string keptPath;
  const std::string path = (Game ? Game->DataPrefix : std::string()) + "data/resources/bonusfly.par";
  // The effect file is loaded on first use and again when the data folder changes; other calls
  // copy the kept one. Looping is set on the copy, which the caller owns.
  if (!kept || keptPath != path) {
    kept = TSprellParticleFX::Load("littleendian::" + path, false);
    keptPath = path;
  }
  auto fx = TSprellParticleFX::DuplicateFrom(*kept);
  fx->LoopFX = true;
  return fx;
}

std::unique_ptr<TAnimation> StartedPhases(std::initializer_list<int> phases) {
  // The first duration creates the timer and the rest are appended, so the list must hold at least
  // one. Start comes after all phases are in place.
  auto it = phases.begin();
  std::unique_ptr<TAnimation> timer = TAnimation::Create(*it, 0, 0, 0, 0);
  for (++it; it != phases.end(); ++it) timer->AddPhase(*it);
  timer->Start();
  return timer;
}

void MarkHint(TCard& card, int number) {
  card.DoDrawHint = 1;
  card.HintNumber = number;
}

bool SameCard(const TCard& a, const TCard* b) {
  // Compares suit and number, not identity, so a copy of a card matches, as would a second card of
  // equal value; a null b matches nothing.
  return b && a.CardNumber == b->CardNumber && a.CardSuit == b->CardSuit;
}
