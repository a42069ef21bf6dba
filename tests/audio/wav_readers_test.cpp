// Both WAV readers on the same damaged and unusual files: the sound loader
// refuses what it cannot play; the music source reads by its own rules and
// never scans for ever.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/wavstream.h"
#include "platform/io/stream.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;
using ambrix::TWavStream;

namespace {

// Multiplying by 7 modulo 256 gives 256 different byte values before the pattern repeats, so a
// read that starts at the wrong offset shows up unless it is off by a multiple of 256.
std::vector<uint8_t> Samples(size_t n) {
  std::vector<uint8_t> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(i * 7);
  return s;
}

std::vector<uint8_t> Canonical() {
  TWavSpec spec;
  spec.samples = Samples(4000);
  return MakeWav(spec);
}

// The size field of the first chunk after "fmt " (a 16-byte one) set to v.
std::vector<uint8_t> WithListSize(uint32_t v) {
  TWavSpec spec;
  spec.samples = Samples(400);
  spec.extraChunks.push_back({"LIST", std::vector<uint8_t>(10, 'x')});
  auto bytes = MakeWav(spec);
  // The RIFF header takes 12 bytes and the fmt chunk 8 + 16, so the LIST id stands at 36 and its
  // size at 40. Only the size field changes; the ten payload bytes stay.
  std::memcpy(bytes.data() + 40, &v, 4);
  return bytes;
}

// What TWavStream::Load is expected to do: return a source, return null, or throw
// TStreamReadError.
enum class Music { Source, None, ReadError };

struct Case {
  const char* name;
  std::vector<uint8_t> bytes;
  bool soundLoads;
  Music music;
  // Compared only for Music::Source, so the other cases leave them at 0. loopseek is the byte
  // offset of the first sample.
  int format = 0, size = 0, loopseek = 0;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"44-byte header", Canonical(), true, Music::Source, 203, 4000, 44});
  {
    TWavSpec spec;
    spec.samples = Samples(400);
    spec.extraChunks.push_back({"LIST", std::vector<uint8_t>(26, 'i')});
    // The chunk adds its 8-byte header and 26 bytes of payload, which moves the samples from 44 to
    // 78.
    cases.push_back({"LIST chunk", MakeWav(spec), true, Music::Source, 203, 400, 44 + 34});
  }
  {
    TWavSpec spec;
    spec.fmtSize = 18;
    spec.channels = 1;
    spec.samples = Samples(300);
    cases.push_back({"fmt size 18", MakeWav(spec), true, Music::Source, 201, 300, 46});
  }
  {
    TWavSpec spec;
    spec.channels = 1;
    spec.bits = 8;
    spec.samples = Samples(300);
    cases.push_back({"8-bit mono", MakeWav(spec), true, Music::Source, 200, 300, 44});
  }
  {
    TWavSpec spec;
    spec.bits = 24;
    spec.samples = Samples(600);
    cases.push_back({"24-bit", MakeWav(spec), false, Music::None});
  }
  {
    TWavSpec spec;
    spec.formatTag = 3;
    spec.samples = Samples(600);
    cases.push_back({"not PCM", MakeWav(spec), false, Music::None});
  }
  {
    TWavSpec spec;
    spec.withData = false;
    spec.extraChunks.push_back({"LIST", std::vector<uint8_t>(8, 'x')});
    // With no data chunk the source is still made, with size 0 and its offset at the end of the
    // file: 36 + 8 + 8 = 52.
    cases.push_back({"no data chunk", MakeWav(spec), false, Music::Source, 203, 0, 52});
  }
  {
    TWavSpec spec;
    spec.samples = Samples(400);
    // The header claims 4000 bytes where 400 follow. The music source takes the claimed size at
    // load; the shortage surfaces only when a buffer is filled.
    spec.dataSizeOverride = 4000;
    cases.push_back({"truncated data", MakeWav(spec), false, Music::Source, 203, 4000, 44});
  }
  cases.push_back({"chunk size past the end", WithListSize(5000), false, Music::ReadError});
  // Taken as signed, this size would step back from offset 44 to 28, over bytes already read.
  cases.push_back({"negative chunk size", WithListSize(static_cast<uint32_t>(-16)), false, Music::ReadError});
  {
    auto bytes = Canonical();
    std::memcpy(bytes.data() + 12, "junk", 4);
    cases.push_back({"first chunk not fmt", bytes, false, Music::None});
  }
  cases.push_back({"three bytes", {'R', 'I', 'F'}, false, Music::ReadError});
  {
    auto bytes = Canonical();
    // The fmt payload runs from 20 to 36, so only 10 of its 16 bytes are left.
    bytes.resize(30);
    cases.push_back({"cut inside fmt", bytes, false, Music::ReadError});
  }
  return cases;
}

TEST(WavReaders, FixtureTable) {
  for (auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::LoadSound(c.bytes) != nullptr, c.soundLoads);

    std::shared_ptr<TStream> stream(plat::CreateMemoryStream(c.bytes));
    switch (c.music) {
      case Music::None:
        EXPECT_EQ(TWavStream::Load(stream), nullptr);
        break;
      case Music::ReadError:
        EXPECT_THROW(TWavStream::Load(stream), TStreamReadError);
        break;
      case Music::Source: {
        auto wav = TWavStream::Load(stream);
        // A failure here ends the whole test, so the cases after it are not run; the checks below
        // dereference wav.
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->STREAM_FORMAT, c.format);
        EXPECT_EQ(wav->SAMPLE_RATE, 44100);
        EXPECT_EQ(wav->STREAM_SIZE, c.size);
        EXPECT_EQ(wav->loopseek, c.loopseek);
        EXPECT_EQ(wav->STREAM_POS, 0);
        break;
      }
    }
  }
}

TEST(WavReaders, SoundLoaderKeepsTheSamples) {
  TWavSpec spec;
  spec.channels = 1;
  spec.samples = Samples(302);
  spec.extraChunks.push_back({"LIST", std::vector<uint8_t>(26, 'i')});
  plat::TWavData wav;
  ASSERT_TRUE(plat::ParseWav(MakeWav(spec), wav));
  EXPECT_EQ(wav.Channels, 1);
  EXPECT_EQ(wav.Bits, 16);
  EXPECT_EQ(wav.Samples, spec.samples);
}

TEST(WavSource, LoopReplaysOnlySampleBytes) {
  TWavSpec spec;
  spec.samples = Samples(1000);
  spec.extraChunks.push_back({"LIST", std::vector<uint8_t>(26, 'i')});
  std::shared_ptr<TStream> stream(plat::CreateMemoryStream(MakeWav(spec)));
  auto wav = TWavStream::Load(stream);
  ASSERT_TRUE(wav);
  // With 1000 sample bytes, the first fill takes 0 to 599, the second the last 400, and the third
  // starts over.
  std::vector<uint8_t> buf(600);
  wav->FillBuffer(buf.data(), 600);
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), spec.samples.begin()));
  EXPECT_EQ(wav->STREAM_POS, 600);
  // The data ends inside this buffer: its last bytes, then silence.
  wav->FillBuffer(buf.data(), 600);
  EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 400, spec.samples.begin() + 600));
  // After the first fill this byte held 450 * 7 mod 256 = 78, so a 0 shows that the second fill
  // cleared the tail.
  EXPECT_EQ(buf[450], 0);
  EXPECT_EQ(wav->STREAM_POS, 0);
  EXPECT_EQ(wav->PlayStatus, 0);
  wav->FillBuffer(buf.data(), 600);
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), spec.samples.begin())) << "the loop starts at the first sample";
}

TEST(WavSource, NonLoopingEndRewindsAndTruncatedDataIsAReadError) {
  TWavSpec spec;
  spec.samples = Samples(100);
  std::shared_ptr<TStream> stream(plat::CreateMemoryStream(MakeWav(spec)));
  auto wav = TWavStream::Load(stream);
  // Set by hand, so that the 0 expected below can only come from the fill that reaches the end.
  wav->PlayStatus = 1;
  wav->STREAM_LOOP = 0;
  std::vector<uint8_t> buf(256);
  wav->FillBuffer(buf.data(), 256);
  EXPECT_EQ(wav->PlayStatus, 0);
  EXPECT_EQ(wav->STREAM_POS, 0);
  // The shared stream itself must be back at the first sample, not just the STREAM_POS counter.
  EXPECT_EQ(stream->Pos(), 44);

  spec.dataSizeOverride = 4000;
  std::shared_ptr<TStream> cut(plat::CreateMemoryStream(MakeWav(spec)));
  auto truncated = TWavStream::Load(cut);
  ASSERT_TRUE(truncated);
  // The claimed 4000 bytes cover the 256 asked for, so the fill does not see an end of data and
  // runs out after 100.
  EXPECT_THROW(truncated->FillBuffer(buf.data(), 256), TStreamReadError);
}

}  // namespace
