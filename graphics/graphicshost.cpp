/*
 * Keeps one host pointer that is never null, so callers need no check.
 */
#include "graphics/graphicshost.h"

namespace {
TGraphicsHost defaultHost;
TGraphicsHost* currentHost = &defaultHost;
}  // namespace

TGraphicsHost& GraphicsHost() { return *currentHost; }

void SetGraphicsHost(TGraphicsHost* host) { currentHost = host ? host : &defaultHost; }
