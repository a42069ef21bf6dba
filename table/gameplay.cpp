#include "table/gameplay.h"

#include <limits>
#include <map>

#include "common/testreport.h"
#include "platform/io/random.h"
#include "table/gamemodeeditor.h"

TState states;
TGamePlay GamePlay;

// ---- Play-state flags ----

int TState::Clear() {
  stateCustomMode = stateBuildingLevel = stateFinished = 0;
  return 0;
}

int TState::StartCustom() {
  Clear();
  stateCustomMode = 1;
  return 0;
}

int TState::StopCustom() {
  stateCustomMode = 0;
  return 0;
}

int TState::StartBuildingLevel() {
  Clear();
  stateBuildingLevel = disableButtons = 1;
  TestReportAfterFrame({"deal", "start"});
  return 0;
}

int TState::StopBuildingLevel() {
  if (stateBuildingLevel) TestReport({"deal", "end"});
  stateBuildingLevel = disableButtons = 0;
  return 0;
}

int TState::StartFinished() {
  Clear();
  stateFinished = disableButtons = 1;
  return 0;
}

int TState::StopFinished() {
  stateFinished = disableButtons = 0;
  return 0;
}

// ---- The current game ----

namespace {

std::map<int, TGameModeMaker>& Makers() {
  static std::map<int, TGameModeMaker> makers;
  return makers;
}

}  // namespace

void TGamePlay::RegisterGameMode(int mode, TGameModeMaker maker) {
  if (maker)
    Makers()[mode] = std::move(maker);
  else
    Makers().erase(mode);
}

int TGamePlay::Init(int mode, int cardBack) {
  states.Clear();
  SelectedGameMode = mode;
  const auto maker = Makers().find(mode);
  std::unique_ptr<TGameMode> next = maker != Makers().end() ? maker->second() : nullptr;
  // The editor lives with the card table; the games come from their makers.
  if (!next && mode == 1) next = std::make_unique<TGameModeEditor>();
  if (!next) next = std::make_unique<TGameMode>();
  // The editor and Klondike choose their own back; the level games show the
  // back their caller picked.
  next->CardBackground = mode == 1 || mode == 2 ? plat::Rand(1, 6) : cardBack;
  GameMode = std::move(next);
  if (mode == 1) states.StartCustom();
  GameMode->GameType = SelectedGameMode;
  return 0;
}

int TGamePlay::Logic() {
  if (GameMode) GameMode->Logic();
  return 0;
}

int TGamePlay::Draw() {
  if (GameMode) GameMode->Draw();
  return 0;
}

void TGamePlay::ScoreStep() {
  if (ScoreAdder == 0) return;
  // The shown score stops at the largest number it can hold; the points
  // beyond are dropped, never wrapped.
  if (ScoreAdder > 0) {
    if (Score < std::numeric_limits<int32_t>::max()) ++Score;
    --ScoreAdder;
  }
  if (ScoreAdder < 0) {
    --Score;
    ++ScoreAdder;
  }
  if (Score < 0) Score = 0;
}
