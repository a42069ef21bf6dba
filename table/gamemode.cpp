/*
 * Starts a mode without dealing: the virtual Clear empties the derived mode's table, and false
 * reports that no deal was made.
 */
#include "table/gamemode.h"

bool TGameMode::Init(const std::string& layoutPath, int isCustom) {
  (void)layoutPath;
  (void)isCustom;
  Clear();
  return false;
}
