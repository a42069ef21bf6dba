#include "common/gamelink.h"

float Delta = 1.0f;

TGameLink& GameLink() {
  static TGameLink link{
      [](float ms) { return ms / 5.0f; },
      [](int frames) { return static_cast<int>(frames * 5.0f); },
  };
  return link;
}
