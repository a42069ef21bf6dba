/*
 * Writes sound as 16-bit WAV or Ogg Vorbis and reads such files back to find their rate, channel
 * count and length. WAV is handled by hand: the little-endian Put helpers build the whole file in
 * a string, and the Get helpers pick chunk fields out of one. Ogg goes through libvorbis, which
 * needs its setup, header, audio and teardown calls in a fixed order. Failures come back as false,
 * and a failed probe may leave its SoundInfo partly filled.
 */
#include "tools/datakit/audio_io.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace datakit {
namespace {

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Starts at the highest byte and shifts down to the lowest, so bytes 24 00 00 00 (hex) give 36.
// The unsigned char cast stops bytes of 0x80 and up from sign-extending over the others. The
// caller must ensure that four bytes exist at the offset.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
std::uint16_t Get16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// An empty file still returns true with an empty string, so callers must check the size before
// indexing.
bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

bool WriteWav(const std::string& path, const PcmSound& sound) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  std::string out;
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. One stereo frame has 4 data bytes, so 40 is stored and the file is 48
  // bytes long.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(sound.channels));
  Put32(out, static_cast<std::uint32_t>(sound.rate));
  Put32(out, static_cast<std::uint32_t>(sound.rate * sound.channels * 2));
  Put16(out, static_cast<std::uint16_t>(sound.channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : sound.samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits. Scaling by 32767 maps 1.0
    // to 32767 and -1.0 to -32767, so -32768 is not produced.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();  // the last bytes leave the buffer here, and may fail
  return static_cast<bool>(file);
}

bool WriteOgg(const std::string& path, const PcmSound& sound, float quality) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, sound.channels, sound.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(file);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Tarnwick");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5441524e);  // fixed serial: same bytes every build
  ogg_packet header, headerComm, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComm);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page og;
  bool ok = true;
  // Flushing forces the three header packets out without waiting for a full page, so audio begins
  // on a fresh page as Ogg Vorbis requires.
  while (ogg_stream_flush(&os, &og) != 0) {
    // Once a write fails, ok short-circuits later writes, but encoding runs on to the shared
    // cleanup.
    ok = ok && std::fwrite(og.header, 1, og.header_len, file) == static_cast<std::size_t>(og.header_len);
    ok = ok && std::fwrite(og.body, 1, og.body_len, file) == static_cast<std::size_t>(og.body_len);
  }
  const long frames = static_cast<long>(sound.samples.size() / sound.channels);
  const long chunk = 4096;
  long pos = 0;
  bool eos = false;
  while (!eos) {
    // With 10000 frames the passes take 4096, 4096 and 1808, then n is 0.
    const long n = std::min(chunk, frames - pos);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < sound.channels; ++c)
          buffer[c][i] = sound.samples[static_cast<std::size_t>((pos + i) * sound.channels + c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    } else {
      // Zero samples tells the encoder the input has ended; without it no page would carry the
      // end-of-stream flag that stops the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          ok = ok && std::fwrite(og.header, 1, og.header_len, file) == static_cast<std::size_t>(og.header_len);
          ok = ok && std::fwrite(og.body, 1, og.body_len, file) == static_cast<std::size_t>(og.body_len);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The info struct goes last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose stands first so the file is closed even when ok is already false.
  ok = (std::fclose(file) == 0) && ok;
  return ok;
}

bool ProbeWav(const std::string& path, SoundInfo& info) {
  std::string s;
  if (!ReadAll(path, s) || s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return false;
  std::size_t at = 12;
  int blockAlign = 0;
  bool haveFmt = false;
  while (at + 8 <= s.size()) {
    const std::string id = s.substr(at, 4);
    const std::uint32_t size = Get32(s, at + 4);
    const std::size_t body = at + 8;
    // Rejects a chunk that claims more bytes than the file holds, which also catches truncated
    // audio.
    if (body + size > s.size()) return false;
    if (id == "fmt " && size >= 16) {
      if (Get16(s, body) != 1) return false;
      info.channels = Get16(s, body + 2);
      info.rate = static_cast<int>(Get32(s, body + 4));
      blockAlign = Get16(s, body + 12);
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt || blockAlign == 0 || info.rate == 0) return false;
      // Integer division drops a partial last frame: 88200 bytes at blockAlign 2 are 44100 frames,
      // or 1.0 second at 44100 Hz.
      info.seconds = double(size / blockAlign) / info.rate;
      return true;
    }
    // Chunks are padded to even length, so a 5-byte body moves on by 6.
    at = body + size + (size & 1);
  }
  return false;
}

bool ProbeOgg(const std::string& path, SoundInfo& info) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  info.channels = vi ? vi->channels : 0;
  info.rate = vi ? static_cast<int>(vi->rate) : 0;
  const double total = ov_time_total(&vf, -1);
  // Decode it all: a damaged stream shows up here, not in the header.
  std::vector<char> buf(8192);
  int section = 0;
  long got = 0;
  bool ok = info.channels > 0 && total > 0;
  // ov_read returns 0 at the end and a negative value on an error or a gap in the data, so only an
  // unbroken decode leaves ok true.
  while (ok && (got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &section)) != 0) {
    if (got < 0) ok = false;
  }
  info.seconds = total;
  ov_clear(&vf);
  return ok;
}

}  // namespace datakit
