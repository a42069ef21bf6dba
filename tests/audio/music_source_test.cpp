// Music sources: the Ogg source's buffers and ends, the loader registry.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/audiostream.h"
#include "audio/ogg.h"
#include "audio/wavstream.h"
#include "platform/io/stream.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;
using namespace ambrix;

namespace {

std::shared_ptr<TOGGStream> OggSource(int channels, int frames, int rate = 44100) {
  std::shared_ptr<TStream> stream(plat::CreateMemoryStream(MakeOgg(channels, rate, frames)));
  return TOGGStream::Load(stream);
}

// Looks at the bytes from "from" up to but not including "to"; an empty range counts as silent.
bool Silent(const std::vector<uint8_t>& buf, size_t from, size_t to) {
  return std::all_of(buf.begin() + static_cast<std::ptrdiff_t>(from), buf.begin() + static_cast<std::ptrdiff_t>(to),
                     [](uint8_t b) { return b == 0; });
}

TEST(OggSource, ShortNonLoopingSourceFillsWithSilenceAndRewinds) {
  auto ogg = OggSource(2, 1000);
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->STREAM_SIZE, 1000);
  EXPECT_EQ(ogg->SAMPLE_RATE, 44100);
  ogg->STREAM_LOOP = 0;
  ogg->PlayStatus = 1;
  // Filled with 0xAA so that zeros found later must have been written by FillBuffer, not left over
  // from the vector.
  std::vector<uint8_t> buf(8192, 0xAA);
  ogg->FillBuffer(buf.data(), 8192);
  // 1000 stereo frames of 4 bytes end at byte 4000; the other 4192 bytes are the 1048 silent
  // frames.
  EXPECT_FALSE(Silent(buf, 0, 4000));
  EXPECT_TRUE(Silent(buf, 4000, 8192)) << "1048 frames of silence";
  EXPECT_EQ(ogg->PlayStatus, 0);
  EXPECT_EQ(ogg->STREAM_POS, 0) << "rewound";
}

TEST(OggSource, LoopingSourceWrapsInsideOneBuffer) {
  auto ogg = OggSource(2, 1000);
  // STREAM_LOOP is left alone: a newly loaded source loops.
  ogg->PlayStatus = 1;
  std::vector<uint8_t> first(4000), buf(8192);
  ogg->FillBuffer(first.data(), 4000);
  EXPECT_EQ(ogg->STREAM_POS, 0) << "ended exactly at the buffer's end and started again";
  ogg->FillBuffer(buf.data(), 8192);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), buf.begin()));
  EXPECT_TRUE(std::equal(first.begin(), first.end(), buf.begin() + 4000)) << "the frames after the end are the first ones";
  EXPECT_EQ(ogg->PlayStatus, 1);
  // 8192 bytes are 2048 frames: twice round the 1000, then 48 into the third pass.
  EXPECT_EQ(ogg->STREAM_POS, 48);
}

TEST(OggSource, MonoFramesAreTwoBytes) {
  auto ogg = OggSource(1, 3000);
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->FrameBytes(), 2);
  EXPECT_EQ(ogg->STREAM_FORMAT, FORMAT_MONO16);
  ogg->STREAM_LOOP = 0;
  ogg->PlayStatus = 1;
  std::vector<uint8_t> buf(8192);
  ogg->FillBuffer(buf.data(), 4096);
  EXPECT_EQ(ogg->STREAM_POS, 2048);
  // 952 frames are left, 1904 bytes. The first call left sound in the first 4096 bytes, so the
  // silence checked from byte 1904 must have overwritten it.
  ogg->FillBuffer(buf.data(), 8192);
  EXPECT_EQ(ogg->PlayStatus, 0) << "the mono source ends after its 3000 frames";
  EXPECT_TRUE(Silent(buf, 952 * 2, 8192));
}

// A file whose data stops being readable part-way, after it was opened.
class TCutStream : public TStream {
 public:
  explicit TCutStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Stops at the lower of the real size and limit; at or past that point it returns 0 and the
  // position stays.
  size_t Read(void* buf, size_t count) override {
    size_t end = std::min(bytes_.size(), limit);
    size_t n = pos_ < end ? std::min(count, end - pos_) : 0;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, static_cast<uint8_t*>(buf));
    pos_ += n;
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }
  // Eof and Size take no notice of limit, so a reader is told there is more data while Read hands
  // out nothing.
  bool Eof() const override { return pos_ >= bytes_.size(); }
  int64_t Pos() const override { return static_cast<int64_t>(pos_); }
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  // Clamped to 0..Size, not to limit, so a seek can land in the part that no longer reads.
  int64_t Seek(int64_t pos) override {
    pos_ = static_cast<size_t>(std::clamp<int64_t>(pos, 0, Size()));
    return Pos();
  }
  size_t limit = SIZE_MAX;

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

TEST(OggSource, DataEndingBeforeItsStatedLengthEnds) {
  // The looping case matters too: a source that wraps at its end must not wait for ever for frames
  // that never come.
  for (int loop : {0, 1}) {
    auto cut = std::make_shared<TCutStream>(MakeOgg(1, 44100, 40000));
    auto ogg = TOGGStream::Load(std::shared_ptr<TStream>(cut));
    ASSERT_TRUE(ogg);
    // Lowered only after Load, so the source was opened on a whole file and knows its full length.
    cut->limit = static_cast<size_t>(cut->Size() / 3);
    ogg->STREAM_LOOP = loop;
    ogg->PlayStatus = 1;
    std::vector<uint8_t> buf(8192);
    int calls = 0;
    // 40000 mono frames are 80000 bytes, about ten buffers, so a source that behaves stops far
    // below 40 calls.
    while (ogg->PlayStatus && calls < 40) {
      ogg->FillBuffer(buf.data(), 8192);
      ++calls;
    }
    EXPECT_EQ(ogg->PlayStatus, 0) << "loop " << loop;
    EXPECT_LT(calls, 40);
  }
}

TEST(MusicLoaders, RegistryTriesWavThenOgg) {
  audiostream_audiostream();
  ogg_ogg();
  // Registering a second time must not list the loader twice, as the strings below show.
  ogg_ogg();
  EXPECT_EQ(MusicExtensions(1, 1),
            "All supported:wav,ogg;Microsoft Wave \".wav\":wav;Ogg Vorbis \".ogg\":ogg;All Files:*");
  EXPECT_EQ(MusicExtensions(0, 0), "Microsoft Wave \".wav\":wav;Ogg Vorbis \".ogg\":ogg");

  std::string oggPath = WriteTemp("song.ogg", MakeOgg(2, 44100, 3000));
  EXPECT_EQ(TWavStream::Load(oggPath), nullptr) << "OggS is not RIFF";
  auto music = LoadMusic(oggPath);
  ASSERT_TRUE(music);
  EXPECT_TRUE(std::dynamic_pointer_cast<TOGGStream>(music));

  TWavSpec spec;
  spec.samples = Sine16(100, 2, 440, 1000);
  std::shared_ptr<TStream> open(plat::CreateMemoryStream(MakeWav(spec)));
  // Moves past the RIFF mark at the start, so the load works only if LoadMusic goes back to 0.
  open->Seek(20);
  EXPECT_TRUE(std::dynamic_pointer_cast<TWavStream>(LoadMusic(open))) << "an open stream is read from its start";
  EXPECT_EQ(LoadMusic(std::string("/nonexistent/song.ogg")), nullptr);
}

TEST(MusicSource, KeysAndFormats) {
  auto ogg = OggSource(2, 500);
  // Seti answers 1 for a change it makes and 0 for one it refuses: the loop flag can be set, while
  // format and size keep their values.
  EXPECT_EQ(ogg->Seti(KEY_FORMAT, 204), 0);
  EXPECT_EQ(ogg->Geti(KEY_FORMAT), 203);
  EXPECT_EQ(ogg->Seti(KEY_LOOP, 0), 1);
  EXPECT_EQ(ogg->STREAM_LOOP, 0);
  // A key the source does not know reads as 0.
  EXPECT_EQ(ogg->Geti(6), 0);
  EXPECT_EQ(ogg->Seti(KEY_SIZE, 9), 0);
  EXPECT_EQ(ogg->Geti(KEY_SIZE), 500);
  // The size covers all channels of one frame, so 203, the stereo format above, gives 4. An
  // unknown format gives 0, which a caller must not divide by.
  EXPECT_EQ(GetBytesPerSample(200), 1);
  EXPECT_EQ(GetBytesPerSample(202), 2);
  EXPECT_EQ(GetBytesPerSample(203), 4);
  EXPECT_EQ(GetBytesPerSample(7), 0);
}

}  // namespace
