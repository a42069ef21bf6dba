/*
 * Builds WAV and Ogg Vorbis files in memory and measures recorded samples, so the audio tests need
 * no sound files on disk. BlockLevels and Sine16 make raw 16-bit data that a TWavSpec carries into
 * MakeWav, while the Ogg makers feed a function of the frame number through the Vorbis encoder.
 * MakeChirpOgg and ChirpTimeAt are a pair: both rest on the same start pitch and rise, so a change
 * to one formula needs the matching change in the other.
 */
#include "tests/audio/audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/test_display.h"

namespace audiotest {
namespace {

// Lowest byte first, as RIFF wants on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> MakeWav(const TWavSpec& spec) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 0);  // patched below
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, spec.fmtSize);
  Put16(out, static_cast<uint16_t>(spec.formatTag));
  Put16(out, static_cast<uint16_t>(spec.channels));
  Put32(out, static_cast<uint32_t>(spec.rate));
  // Bytes in one frame over all channels: 2 channels of 16 bits give 4, and so 176400 bytes a
  // second at 44100.
  int block = spec.channels * spec.bits / 8;
  Put32(out, static_cast<uint32_t>(spec.rate * block));
  Put16(out, static_cast<uint16_t>(block));
  Put16(out, static_cast<uint16_t>(spec.bits));
  // The fields above fill 16 bytes; a larger declared size is made true with zeros, so the next
  // chunk starts where a reader expects it.
  for (uint32_t i = 16; i < spec.fmtSize; ++i) out.push_back(0);
  // PutTag copies exactly four characters, so a tag must have at least four.
  for (auto& [tag, body] : spec.extraChunks) {
    PutTag(out, tag.c_str());
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  if (spec.withData) {
    PutTag(out, "data");
    // Only the declared size changes with the override; the real samples still follow, and the
    // RIFF size below counts the real bytes.
    Put32(out, spec.dataSizeOverride >= 0 ? static_cast<uint32_t>(spec.dataSizeOverride)
                                          : static_cast<uint32_t>(spec.samples.size()));
    out.insert(out.end(), spec.samples.begin(), spec.samples.end());
  }
  // The RIFF size leaves out its own tag and size field: 4000 sample bytes after a plain 44-byte
  // header give 4044 - 8 = 4036.
  uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &riff, 4);
  return out;
}

std::vector<uint8_t> BlockLevels(int frames, int blockFrames, const std::function<int(int)>& level) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(frames) * 4);
  for (int f = 0; f < frames; ++f) {
    // Integer division picks the block: with 2048 frames a block, frame 2047 still has level(0)
    // and frame 2048 has level(1).
    auto v = static_cast<uint16_t>(static_cast<int16_t>(level(f / blockFrames)));
    Put16(out, v);
    Put16(out, v);
  }
  return out;
}

std::vector<uint8_t> Sine16(int frames, int channels, double hz, double amplitude, int rate) {
  std::vector<uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * f / rate)));
    for (int c = 0; c < channels; ++c) Put16(out, static_cast<uint16_t>(v));
  }
  return out;
}

std::vector<uint8_t> MakeOgg(int channels, int rate, int frames) {
  return MakeOgg(channels, rate, frames,
                 [rate](int frame) { return 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * frame / rate)); });
}

std::vector<uint8_t> MakeOgg(int channels, int rate, int frames, const std::function<float(int frame)>& wave) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  std::vector<uint8_t> out;
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  // Flushing here closes the header pages, because Vorbis audio must begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) append(page);

  int written = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0 and ends the input.
    int chunk = std::min(1024, frames - written);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, chunk);
      for (int i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = wave(written + i);
      vorbis_analysis_wrote(&vd, chunk);
      written += chunk;
    } else {
      // Writing zero frames tells the encoder that the input is over; without it the end-of-stream
      // page, which ends the outer loop, would not come.
      vorbis_analysis_wrote(&vd, 0);
    }
    // The encoder looks ahead, so one chunk may give no block or several; every ready block is
    // drained before more input goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          append(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (chunk <= 0 && !eos) {
      while (ogg_stream_flush(&os, &page)) {
        append(page);
        if (ogg_page_eos(&page)) eos = true;
      }
    }
  }
  // Block and analysis state go before the vorbis_info they were set up from.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<uint8_t> MakeChirpOgg(int channels, int rate, double seconds) {
  return MakeOgg(channels, rate, static_cast<int>(seconds * rate), [rate](int frame) {
    const double t = static_cast<double>(frame) / rate;
    // The phase is the integral of the pitch 200 + 100t, hence the division by 2. At t = 3 the
    // tone is at 500 Hz.
    return 0.5f * static_cast<float>(std::sin(2 * M_PI * (kChirpStartHz * t + kChirpRiseHz * t * t / 2)));
  });
}

double ChirpTimeAt(const std::vector<float>& samples, int rate, size_t from, size_t window) {
  // Each period between two rising zero crossings (placed between samples by
  // the line through them) gives the pitch at its middle. The pitch rises in a
  // straight line, so the mean pitch is the pitch at the mean time.
  const size_t end = std::min(samples.size(), from + window);
  double last = -1, sumHz = 0, sumAt = 0;
  int periods = 0;
  for (size_t i = from + 1; i < end; ++i) {
    const double a = samples[i - 1], b = samples[i];
    // Zero counts as the upper side, so a sample of exactly 0 is not counted twice and a - b below
    // cannot be 0.
    if (!(a < 0 && b >= 0)) continue;
    // With a = -0.25 and b = 0.75 the crossing lies a quarter of the way from sample i - 1 to
    // sample i.
    const double at = static_cast<double>(i - 1) + a / (a - b);
    if (last >= 0) {
      sumHz += rate / (at - last);
      sumAt += (at + last) / 2;
      ++periods;
    }
    last = at;
  }
  // Eight periods take nine rising crossings; with fewer, the mean is not trusted and -1 is
  // returned.
  if (periods < 8) return -1;
  const double hz = sumHz / periods, at = sumAt / periods;
  // The pitch gives the song time at the mean moment, and the distance back to from is then taken
  // off: 500 Hz means 3 s, and a mean moment 0.05 s after from gives 2.95.
  return (hz - kChirpStartHz) / kChirpRiseHz - (at - static_cast<double>(from)) / rate;
}

std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = testsupport::MakeTempDir("audio") + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

double Rms(const std::vector<float>& stereo, int channel, size_t fromFrame, size_t toFrame) {
  size_t frames = stereo.size() / 2;
  // Clipping lets the default SIZE_MAX mean "to the end"; an empty range then returns 0 instead of
  // dividing by zero.
  if (toFrame > frames) toFrame = frames;
  if (fromFrame >= toFrame) return 0.0;
  double sum = 0;
  for (size_t f = fromFrame; f < toFrame; ++f) {
    double v = stereo[f * 2 + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(toFrame - fromFrame));
}

size_t LoudFrames(const std::vector<float>& stereo, float threshold) {
  size_t n = 0;
  // A frame counts once even when both channels are loud, and an odd last sample is left out.
  for (size_t f = 0; f + 1 < stereo.size(); f += 2)
    if (std::fabs(stereo[f]) > threshold || std::fabs(stereo[f + 1]) > threshold) ++n;
  return n;
}

}  // namespace audiotest
