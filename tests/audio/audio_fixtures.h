#pragma once
// Sound files made on the spot for the audio tests, and helpers to listen to
// what the loopback device mixes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

// A RIFF/WAVE file; each extra chunk goes between "fmt " and "data".
struct TWavSpec {
  int channels = 2, bits = 16, rate = 44100;
  int formatTag = 1;
  uint32_t fmtSize = 16;
  std::vector<uint8_t> samples;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> extraChunks;
  bool withData = true;
  int64_t dataSizeOverride = -1;  // a declared data size other than the real one
};
std::vector<uint8_t> MakeWav(const TWavSpec& spec);

// 16-bit stereo samples where every frame of block b (blockFrames long) has
// the value level(b) on both channels.
std::vector<uint8_t> BlockLevels(int frames, int blockFrames, const std::function<int(int block)>& level);
// A 16-bit sine at the given amplitude.
std::vector<uint8_t> Sine16(int frames, int channels, double hz, double amplitude, int rate = 44100);

// An Ogg Vorbis file of frames frames (a quiet sine).
std::vector<uint8_t> MakeOgg(int channels, int rate, int frames);
// The same with wave(frame) on every channel (from -1 to 1).
std::vector<uint8_t> MakeOgg(int channels, int rate, int frames, const std::function<float(int frame)>& wave);

// A song that tells where it is: a tone rising steadily from kChirpStartHz by
// kChirpRiseHz every second, so its pitch at any moment gives the time into
// the song, whatever was cut from the recording before it.
constexpr double kChirpStartHz = 200, kChirpRiseHz = 100;
std::vector<uint8_t> MakeChirpOgg(int channels, int rate, double seconds);
// The time into such a song (seconds) heard at samples[from], measured on the
// window of samples from there (mono, at rate); negative when the window
// holds no tone.
double ChirpTimeAt(const std::vector<float>& samples, int rate, size_t from, size_t window);

// Writes bytes into a fresh temporary folder; returns the path.
std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes);

// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
double Rms(const std::vector<float>& stereo, int channel, size_t fromFrame = 0, size_t toFrame = SIZE_MAX);
// Frames of interleaved stereo with any channel louder than the threshold.
size_t LoudFrames(const std::vector<float>& stereo, float threshold = 1e-3f);

}  // namespace audiotest
