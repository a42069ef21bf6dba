#pragma once
// A bare game object whose profile folder is the fuzz target's scratch
// folder, for the player-file readers that find their files through it.
#include <memory>

#include "core/game.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace fuzzsupport {

inline void EnsureGame() {
  static TGameLinks links;
  static const bool made = [] {
    Game = std::make_unique<TQuillmereGame>();
    Game->ProfilePath = ScratchFolder();
    Game->SubPath = ScratchFolder();
    return true;
  }();
  (void)made;
}

}  // namespace fuzzsupport
