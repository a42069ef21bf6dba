#pragma once
// Writing and probing the sound files of the data set (build-time tools and
// the data tests only).
#include <string>
#include <vector>

namespace datakit {

// Samples are interleaved floats in -1..1.
struct PcmSound {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
  double Seconds() const { return channels ? double(samples.size()) / channels / rate : 0.0; }
};

// 16-bit PCM RIFF/WAVE.
bool WriteWav(const std::string& path, const PcmSound& sound);
// Ogg Vorbis at the given VBR quality (-0.1..1); a fixed stream serial keeps
// the bytes the same from one build to the next.
bool WriteOgg(const std::string& path, const PcmSound& sound, float quality);

struct SoundInfo {
  int rate = 0;
  int channels = 0;
  double seconds = 0.0;
};
// Decodes the header and length of a WAV or Ogg Vorbis file; false when the
// file is neither or is damaged.
bool ProbeWav(const std::string& path, SoundInfo& info);
bool ProbeOgg(const std::string& path, SoundInfo& info);

}  // namespace datakit
