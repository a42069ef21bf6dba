#pragma once
// Card flights: a straight path from start to end whose first three control
// points lie on the start, so the card covers t³ of the way and speeds up as
// it goes; t grows by the speed × Delta each tick and is held at 1.
#include <memory>
#include <string>

#include "graphics/bezier.h"
#include "table/card.h"

namespace klondike {

// Sets the card flying from (fromX, fromY) to (toX, toY).
inline void StartFlight(TCard& card, int fromX, int fromY, int toX, int toY, float speed, int type) {
  card.IsMoving = 1;
  card.AnimationType = type;
  card.Bezier = std::make_shared<TBezier>();
  card.Bezier->Init(fromX, fromY, fromX, fromY, fromX, fromY, toX, toY, speed, 0, 0, 0);
}

// One tick of the card's flight; true on the tick it lands, the card then
// lying exactly on the end point (its flight state is the caller's to clear).
inline bool StepFlight(TCard& card) {
  if (!card.Bezier) return true;
  float px = 0, py = 0;
  card.Bezier->MovePoint(px, py);
  card.x = px;
  card.y = py;
  if (card.Bezier->t < 1.0f) return false;
  card.x = card.Bezier->dx;
  card.y = card.Bezier->dy;
  return true;
}

// Puts a flying card on its end point at once.
inline void EndFlightAtDestination(TCard& card) {
  if (!card.Bezier) return;
  card.Bezier->t = 1.0f;
  card.x = card.Bezier->dx;
  card.y = card.Bezier->dy;
}

inline void ClearFlight(TCard& card) {
  card.IsMoving = 0;
  card.Bezier.reset();
}

// The text table's words for a key (the key itself before the table is loaded).
std::string GameTextOf(const std::string& key);

// A float position truncated toward zero, as card places are.
inline int Trunc(float v) { return static_cast<int>(v); }

}  // namespace klondike
