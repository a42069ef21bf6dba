// Feeds arbitrary bytes to the layout file reader: a player's ".layout" is
// read into a pile or refused with its message, never more cards than allowed
// nor a card off the table; the game's own layouts are read no more leniently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/ccimages.h"
#include "graphics/imagebank.h"
#include "table/cardlist.h"
#include "table/layoutfile.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The cards of a layout are face down: the back image only has to be
  // there, and no face is looked up for real.
  static const bool back = [] {
    images.Items["CARDBACK1"] = std::make_shared<TGameImage>();
    ShowErrors = 0;
    return true;
  }();
  (void)back;
  const std::string path = fuzzsupport::WriteScratch("fuzz.layout", data, size);
  TCardList pile;
  const TResult<> read = pile.ReadCards(path, 25, 125, TLayoutOrigin::Player);
  if (read && pile.Count() > MaxLayoutCards) std::abort();
  // Every card read lies on the table, where the games lay it out.
  for (const auto& card : pile)
    if (card->x < 0 || card->x >= kCanvasWidth || card->y < 0 || card->y >= kCanvasHeight) std::abort();
  // The game's own layouts are read the stricter way: nothing a player's
  // layout would be refused for is taken from them.
  TCardList shipped;
  if (shipped.ReadCards(path, 25, 125, TLayoutOrigin::Shipped) && !read) std::abort();
  return 0;
}
