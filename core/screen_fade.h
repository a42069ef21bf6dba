#pragma once
// The blocking fade of the whole screen: the picture as it stands fades from
// black or to black in real time, ended early by a key or a click.
#include <memory>

class TChannel;

// out 0 fades in from black, 1 out to black; a channel follows the fade at
// the sound volume. Leaves solid blending, white, alpha 1.
int ccFadeScreen(int lengthMs, int out, const std::shared_ptr<TChannel>& channel);
