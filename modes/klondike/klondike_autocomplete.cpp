// The auto-complete: offered once the tableau is all face up; its click
// scores the stock and waste at once and flies the tableau cards to the
// four foundation places in turn, ending with the four Kings.
#include "common/testreport.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"
#include "table/gameplay.h"
#include "ui/button.h"

using klondike::Trunc;

namespace {
constexpr float kAutoCompleteSpeed = 0.04f;
}

// Each call with the tableau all face up replaces the button with a new one; a face-down card
// withdraws it.
int TGameModeKlondike::CheckAutoComplete() {
  if (Cards.AreAllCardsOpened()) {
    AutoCompleteButton = MakeAutoCompleteButton ? MakeAutoCompleteButton() : nullptr;
    if (AutoCompleteButton)
      TestReportRect("button", "ingame", AutoCompleteButton->name, AutoCompleteButton->x, AutoCompleteButton->y,
                     AutoCompleteButton->w, AutoCompleteButton->h);
  } else {
    AutoCompleteButton.reset();
  }
  return 0;
}

int TGameModeKlondike::ManageAutoComplete() {
  if (!AutoCompleteButton) return 0;
  AutoCompleteButton->Manage();
  if (AutoCompleteButton && AutoCompleteButton->Clicked) StartAutoCompleteAnimation();
  return 0;
}

int TGameModeKlondike::StartAutoCompleteAnimation() {
  // Flights under way land first: the auto-complete addresses the tableau by index.
  LandAllFlights();
  EndDragAndFlights();
  AutoCompleteAnimationFinished = 0;
  DoingAutoCompleteAnimation = 1;
  StartedAutoCompleteDeal = 0;
  // Holds the index after the next card to fly, so flights run from the end of the list: with 7
  // cards the first takes index 6.
  AutoCompleteNumber = Cards.Count();
  // Counted before Clear() empties the pile: 10 cards left add 500.
  GamePlay.ScoreAdder += 50 * (Stock ? Stock->Cards.Count() : 0);
  if (Stock) Stock->Clear();
  return 0;
}

// One call moves at most one card: StartedAutoCompleteDeal is 1 while a flight is in the air and 0
// when the next may start.
int TGameModeKlondike::ManageAutoCompleteAnimation() {
  // Reached when the last flight has landed, or at once with an empty tableau. Landed cards stay
  // in Cards until here, which keeps the indexes of the rest valid.
  if (StartedAutoCompleteDeal == 0 && AutoCompleteNumber <= 0) {
    AutoCompleteAnimationFinished = 1;
    for (int i = 0; i < 4; ++i) {
      Foundation[static_cast<size_t>(i)]->CardNumber = 13;
      Foundation[static_cast<size_t>(i)]->CardSuit = i + 1;
      Foundation[static_cast<size_t>(i)]->UpdateCardImage();
    }
    Cards.Clear();
    AutoCompleteButton.reset();
    return 0;
  }
  if (StartedAutoCompleteDeal == 0) {
    StartedAutoCompleteDeal = 1;
    AutoCompleteNumber -= 1;
    // The place carries over between flights: after 3 it stands at 4, which wraps to 0.
    if (AutoCompleteFoundation < 0 || AutoCompleteFoundation > 3) AutoCompleteFoundation = 0;
    const int tx = FOUNDATION_X[static_cast<size_t>(AutoCompleteFoundation)];
    AutoCompleteFoundation += 1;
    TCard& card = Cards.At(AutoCompleteNumber);
    // The FLIGHT_DEAL type makes LandAllFlights pass this card over.
    klondike::StartFlight(card, Trunc(card.x), Trunc(card.y), tx, FOUNDATION_Y, kAutoCompleteSpeed, FLIGHT_DEAL);
  }
  const std::shared_ptr<TCard> card = Cards.ValueAtIndex(AutoCompleteNumber);
  if (!card) {
    StartedAutoCompleteDeal = 0;
    return 0;
  }
  if (klondike::StepFlight(*card)) {
    klondike::ClearFlight(*card);
    StartedAutoCompleteDeal = 0;
    PlayValidSound();
    GamePlay.ScoreAdder += 50;
  }
  return 0;
}
