#include "tests/support/silent_wav.h"

#include <cstdint>
#include <fstream>

namespace testsupport {

void WriteSilentWav(const std::string& path) {
  const uint32_t samples = 64, dataBytes = samples * 2;
  std::string b;
  auto le = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b += "RIFF";
  le(36 + dataBytes, 4);
  b += "WAVEfmt ";
  le(16, 4);     // format chunk size
  le(1, 2);      // PCM
  le(1, 2);      // mono
  le(22050, 4);  // sample rate
  le(44100, 4);  // bytes per second
  le(2, 2);      // block align
  le(16, 2);     // bits per sample
  b += "data";
  le(dataBytes, 4);
  b += std::string(dataBytes, '\0');
  std::ofstream(path, std::ios::binary) << b;
}

}  // namespace testsupport
