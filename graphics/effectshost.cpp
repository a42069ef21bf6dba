/*
 * Keeps a replaceable, non-owning pointer to the effects host; null restores the default.
 */
#include "graphics/effectshost.h"

namespace {
TEffectsHost defaultHost;
TEffectsHost* currentHost = &defaultHost;
}  // namespace

TEffectsHost& EffectsHost() { return *currentHost; }

void SetEffectsHost(TEffectsHost* host) { currentHost = host ? host : &defaultHost; }
