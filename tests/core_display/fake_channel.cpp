/*
 * Makes the short sound that tests cue on recording channels.
 */
#include "tests/core_display/fake_channel.h"

std::shared_ptr<TSound> MakeTestSound() { return std::make_shared<TSound>(1, 16, 22050, 100, 0); }
