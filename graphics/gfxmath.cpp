/*
 * Converts milliseconds through CalcAnimLength and drops the fraction of a tick.
 */
#include "graphics/gfxmath.h"

#include "common/gamelink.h"

int32_t gfx::MsToTicks(int ms) { return TruncInt(CalcAnimLength(static_cast<float>(ms))); }
