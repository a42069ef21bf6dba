/*
 * Holds the installed game link and the current tick length, handing out a built-in default link
 * when none is installed.
 */
#include "common/gamelink.h"

#include "common/appname.h"
#include "platform/window/app.h"

float Delta = 1.0f;

namespace {
TGameLink* installed = nullptr;
}

void TGameLink::ErrorDialog(const std::string& message) { plat::Alert(kAppName, message); }

TGameLink& GameLink() {
  static TGameLink fallback;
  return installed ? *installed : fallback;
}

void SetGameLink(TGameLink* link) { installed = link; }
