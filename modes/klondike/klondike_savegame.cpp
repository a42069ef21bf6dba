// Saving and resuming a Klondike game (".ksave").
#include "modes/klondike/klondike.h"

int TGameModeKlondike::SaveGame(const std::string& path) { (void)path; return 0; }
int TGameModeKlondike::LoadSaveGame(const std::string& path) { (void)path; return 0; }
int TGameModeKlondike::LoadGame(const std::string& path) { (void)path; return 0; }
