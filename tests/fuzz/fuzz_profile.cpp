// Feeds arbitrary bytes to the player's profile file (".dat"): the binary
// profile reader and the game's check of the player's file.
#include <cstddef>
#include <cstdint>

#include "storage/profiles.h"
#include "tests/fuzz/fuzz_storage_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::EnsureGame();
  fuzzsupport::WriteScratch("Fuzz.dat", data, size);
  TProfile profile;
  profile.Init("Fuzz");
  (void)profile.Load();
  (void)profile.ShowHint(3, 0);
  fuzzsupport::WriteScratch("Fuzz.dat", data, size);
  currentProfile = QMProfile::Create("Fuzz");
  (void)LoadProfile();
  currentProfile.reset();
  (void)ListPlayerNames(fuzzsupport::ScratchFolder());
  return 0;
}
