/*
 * Hands out the installed host or a default one; hosts that don't override GamePointer share one
 * pointer object.
 */
#include "ui/uihost.h"

#include "ui/mousepointer.h"

namespace {
TUiHost* installed = nullptr;
}  // namespace

TMousePointer& TUiHost::GamePointer() {
  static TMousePointer pointer;
  return pointer;
}

TUiHost& UiHost() {
  static TUiHost quiet;
  return installed ? *installed : quiet;
}

void SetUiHost(TUiHost* host) { installed = host; }
