/*
 * Loads and frees the shared font globals by walking one table of their addresses and sizes.
 */
#include "ui/gamefonts.h"

#include <utility>

#include "common/pakfile.h"
#include "platform/gfx/imagefont.h"

std::shared_ptr<TImageFont> FontCalibri12;
std::shared_ptr<TImageFont> FontCalibri14;
std::shared_ptr<TImageFont> FontCalibri16;
std::shared_ptr<TImageFont> FontCalibri18;
std::shared_ptr<TImageFont> FontCalibri20;
std::shared_ptr<TImageFont> FontCalibri25;
std::shared_ptr<TImageFont> FontCalibri34;

namespace {
// Pointers rather than copies, so both functions change the globals themselves. A new size needs a
// global and an entry here.
const std::pair<std::shared_ptr<TImageFont>*, int> kFonts[] = {
    {&FontCalibri12, 12}, {&FontCalibri14, 14}, {&FontCalibri16, 16}, {&FontCalibri18, 18},
    {&FontCalibri20, 20}, {&FontCalibri25, 25}, {&FontCalibri34, 34}};
}  // namespace

int qmLoadGameFonts() {
  int made = 0;
  for (const auto& [font, size] : kFonts) {
    *font = pakManager ? std::shared_ptr<TImageFont>(pakManager->GetImageFont("calibri.ttf", size, FONT_SMOOTH))
                       : nullptr;
    // The comparison adds 1 for a font that was made and 0 for none.
    made += *font != nullptr;
  }
  return made;
}

void qmFreeGameFonts() {
  // A font still held by a label or TFont outlives this.
  for (const auto& entry : kFonts) entry.first->reset();
}
