/*
 * Turns durations into logic ticks on creation and takes Delta off them on each Manage.
 * TCounterList shares its counters with whoever added them, and TFlasher nests an on/off countdown
 * inside its total time.
 */
#include "graphics/counters.h"

#include "audio/audiohost.h"
#include "common/gamelink.h"

std::shared_ptr<TCounter> TCounter::Create(int ms, int activate) {
  auto counter = std::make_shared<TCounter>();
  // The fraction of a tick is dropped here.
  counter->CounterLength = static_cast<int>(CalcAnimLength(static_cast<float>(ms)));
  if (activate) counter->Activate();
  return counter;
}

void TCounter::Activate() {
  Counter = static_cast<float>(CounterLength);
  Active = 1;
}

// Expects a CounterLength above 0; 30 ticks left of 120 give 0.25.
float TCounter::GetRatio() const { return Counter / static_cast<float>(CounterLength); }

int TCounter::Manage() {
  // Counter, not Active, decides whether time runs, and a counter at 0 no longer reports 1.
  if (Counter > 0.0f) {
    Counter -= Delta;
    if (Counter <= 0.0f) {
      Stop(1);
      return 1;
    }
  }
  return 0;
}

void TCounter::Stop(int clear) {
  if (clear) Counter = 0.0f;
  Active = 0;
}

std::shared_ptr<TCounter> TCounterList::AddNew(int ms) {
  auto counter = TCounter::Create(ms, 1);
  // The list and the caller both hold the counter, so it outlives its removal while the caller
  // keeps it.
  Items.push_back(counter);
  return counter;
}

int TCounterList::Manage(int remove) {
  for (auto it = Items.begin(); it != Items.end();) {
    if ((*it)->Manage() && remove) {
      // erase returns the following element, so the iterator advances only in the other branch.
      it = Items.erase(it);
    } else {
      ++it;
    }
  }
  return 0;
}

std::shared_ptr<TFlasher> TFlasher::Create(int totalMs, int onMs, int offMs, int delayMs) {
  auto flasher = std::make_shared<TFlasher>();
  flasher->AnimCounter = CalcAnimLength(static_cast<float>(totalMs));
  flasher->OnLength = static_cast<int>(CalcAnimLength(static_cast<float>(onMs)));
  flasher->OffLength = static_cast<int>(CalcAnimLength(static_cast<float>(offMs)));
  flasher->FlashCounter = static_cast<float>(flasher->OnLength);
  // AnimCounter runs downward, so the delay becomes a threshold: 100 ticks with a delay of 20
  // start flashing at 80 left.
  flasher->DelayEnd = static_cast<int>(flasher->AnimCounter - CalcAnimLength(static_cast<float>(delayMs)));
  return flasher;
}

int TFlasher::Manage() {
  if (AnimCounter > 0.0f) {
    AnimCounter -= Delta;
    if (AnimCounter <= 0.0f) {
      // Pinning the overshoot to exactly 0 is what makes the equality test at the end report
      // completion.
      AnimCounter = 0.0f;
    } else if (AnimCounter <= static_cast<float>(DelayEnd)) {
      FlashCounter -= Delta;
      // The switch needs a value below 0, so with Delta 1 a length of 5 lasts until the sixth
      // tick.
      if (FlashCounter < 0.0f) {
        if (FlashState == 0) {
          FlashState = 1;
          FlashCounter = static_cast<float>(OnLength);
          PlayFlashSound();
        } else {
          FlashState = 0;
          FlashCounter = static_cast<float>(OffLength);
        }
      }
    }
  }
  return AnimCounter == 0.0f ? 1 : 0;
}

void TFlasher::PlayFlashSound() {
  if (FlashSound) AudioHost().PlayPoolSound(FlashSound);
}

void TFlasher::SetToOff() {
  FlashCounter = static_cast<float>(OffLength);
  FlashState = 0;
}
