#pragma once
// A tiny valid sound file for tests that need something the sound loader accepts.
#include <string>

namespace testsupport {

// Writes a 16-bit mono PCM WAV at 22050 Hz holding 64 silent samples.
void WriteSilentWav(const std::string& path);

}  // namespace testsupport
