// Audio samples from store items, and store items opened by path through the
// stream layer under a protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pakfile.h"
#include "platform/io/stream.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// Checks that sounds in the packed store decode to raw samples, and that store items can be opened
// by path once the store is registered under a protocol. The sample test builds its own sound
// files and compares format, rate and length. In the stream tests a path such as "pak::name" goes
// through the stream layer to the registered factories, which look the name up in their store. A
// null answer means the factory does not serve that path, and the next registration may be tried.
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string Wav(int channels, int bits, int rate, std::vector<uint8_t> samples) {
  audiotest::TWavSpec spec;
  spec.channels = channels;
  spec.bits = bits;
  spec.rate = rate;
  spec.samples = std::move(samples);
  return Str(audiotest::MakeWav(spec));
}

TEST(PakAudioSample, WavAndOggItemsDecodeToPcmWithFormatAndRate) {
  TScratchDir dir;
  // Six bytes in two channels of one byte make 3 frames; the eight bytes below, at two bytes per
  // sample in one channel, make 4.
  const std::vector<uint8_t> stereo8 = {0x80, 0x81, 0x7F, 0x90, 0x10, 0x20};
  const std::vector<uint8_t> mono16 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  dir.Put("data.pak", TPakBuilder::V11({{"Stereo8.wav", Wav(2, 8, 11025, stereo8), 4},
                                        {"mono16.wav", Wav(1, 16, 44100, mono16), 4},
                                        {"notes.txt", "not a sound", 1}}));
  dir.Put("music/Tune.ogg", Str(audiotest::MakeOgg(2, 22050, 3000)));
  // The first 60 bytes still begin like an Ogg file, so the failure has to be noticed while
  // decoding.
  dir.Put("music/half.ogg", Str(audiotest::MakeOgg(1, 8000, 3000)).substr(0, 60));
  dir.Put("empty.wav", "");
  auto store = TPakFileManager::Create(dir.Path(), ".pak");

  struct Case {
    const char* name;
    int format, rate, channels, bits;
    int64_t frames;
  };
  // The names differ in case from the stored ones on purpose. Two items come from the pak and one
  // is a loose file in a subfolder.
  for (const Case& c : {Case{"STEREO8.WAV", SF_STEREO8, 11025, 2, 8, 3}, Case{"mono16.wav", SF_MONO16LE, 44100, 1, 16, 4},
                        Case{"music/tune.OGG", SF_STEREO16LE, 22050, 2, 16, 3000}}) {
    auto sample = store->GetAudioSample(c.name);
    ASSERT_TRUE(sample) << c.name;
    EXPECT_EQ(sample->Format, c.format) << c.name;
    EXPECT_EQ(sample->Rate, c.rate) << c.name;
    EXPECT_EQ(sample->Channels(), c.channels) << c.name;
    EXPECT_EQ(sample->Bits(), c.bits) << c.name;
    EXPECT_EQ(sample->Length, c.frames) << c.name;
    // Length counts frames, not bytes: the Ogg item has 3000 * 2 * 16 / 8 = 12000 bytes of
    // samples.
    EXPECT_EQ(sample->Samples.size(), static_cast<size_t>(c.frames * c.channels * c.bits / 8)) << c.name;
  }
  // Samples from a WAV file are passed on byte for byte, with no change of sign or width.
  EXPECT_EQ(store->GetAudioSample("stereo8.wav")->Samples, stereo8);
  EXPECT_EQ(store->GetAudioSample("mono16.wav")->Samples, mono16);

  // Bytes that are no sound, a cut Ogg file, an empty item, no item.
  for (const char* name : {"notes.txt", "music/half.ogg", "empty.wav", "missing.wav"})
    EXPECT_EQ(store->GetAudioSample(name), nullptr) << name;
}

// Registers the store's stream under a protocol for one test.
class PakStream : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Put("data.pak", TPakBuilder::V11({{"Levels/One.txt", "first\r\nsecond\r\n", 1},
                                           {"click.wav", TinyWav(), 4}}));
    dir_.Put("loose.bin", std::string("\x01\x02\x03\x04", 4));
    // The store files what is in the folder when it is created, so the pak and the loose file have
    // to be written first.
    store_ = TPakFileManager::Create(dir_.Path(), ".pak");
  }
  TScratchDir dir_;
  // Declared after the folder, so it is destroyed before it, while the folder object still exists.
  std::unique_ptr<TPakFileManager> store_;
};

TEST_F(PakStream, ItemsOpenForReadingByProtocolAndName) {
  EXPECT_EQ(RegisterPakFileStream(store_.get(), "pak"), 0);

  // Neither the protocol nor the item name depends on case here, although the protocol was
  // registered as "pak".
  auto in = plat::ReadFile("PAK::levels/ONE.txt");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadLine(), "first");
  EXPECT_EQ(in->ReadLine(), "second");
  EXPECT_TRUE(in->Eof());
  // Protocols can be stacked, and the last one before the name picks the store. Read as little
  // endian, the bytes 01 02 03 04 give 0x04030201.
  auto bin = plat::ReadFile("littleendian::utf8::pak::loose.bin");
  ASSERT_TRUE(bin);
  EXPECT_EQ(bin->ReadInt(), 0x04030201);
  // ReadInt used up the four bytes of the item, so one more read throws and does not return zero.
  EXPECT_THROW(bin->ReadByte(), TStreamReadError);

  // Loaders built on the stream layer see the items too.
  auto sound = plat::LoadSound("pak::click.wav");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Rate(), 22050);

  EXPECT_EQ(plat::ReadFile("pak::missing.txt"), nullptr);
  EXPECT_EQ(plat::ReadFile("other::loose.bin"), nullptr);
}

TEST_F(PakStream, WritingIsNotAnswered) {
  RegisterPakFileStream(store_.get(), "pak");
  EXPECT_EQ(plat::WriteFile("pak::loose.bin"), nullptr);
  // OpenFile asks for reading and writing together, so it is refused as well, though the item
  // could be read.
  EXPECT_EQ(plat::OpenFile("pak::loose.bin"), nullptr);
  EXPECT_EQ(Str(store_->GetBinary("loose.bin")), std::string("\x01\x02\x03\x04", 4));

  // Asks the factory directly, without the stream layer. The last two arguments request reading
  // and writing.
  TPakFileStreamFactory factory;
  factory.PakMan = store_.get();
  factory.Protocoll = "pak";
  EXPECT_TRUE(factory.CreateStream("pak::loose.bin", "pak", "loose.bin", true, false));
  EXPECT_EQ(factory.CreateStream("pak::loose.bin", "pak", "loose.bin", true, true), nullptr);
  // The factory compares exactly, yet "PAK::" opened an item through ReadFile, so it is the stream
  // layer that lower-cases the protocol before asking.
  EXPECT_EQ(factory.CreateStream("PAK::loose.bin", "PAK", "loose.bin", true, false), nullptr);  // exact match
  factory.PakMan = nullptr;
  EXPECT_EQ(factory.CreateStream("pak::loose.bin", "pak", "loose.bin", true, false), nullptr);
}

TEST_F(PakStream, AnUpperCaseProtocolIsNeverMatchedAndNoStoreRegistersNothing) {
  // The name is kept as given, while the stream layer asks with "pak", so this registration does
  // not match even a path spelled "Pak::".
  RegisterPakFileStream(store_.get(), "Pak");
  RegisterPakFileStream(nullptr, "pak");
  EXPECT_EQ(plat::ReadFile("Pak::loose.bin"), nullptr);
  // This also relies on the stores of earlier tests having been unlinked when they were destroyed,
  // as one left under "pak" could answer.
  EXPECT_EQ(plat::ReadFile("pak::loose.bin"), nullptr);
}

TEST_F(PakStream, NewestRegistrationFirstAndAGoneStoreIsUnlinked) {
  TScratchDir other;
  other.Put("loose.bin", "other");
  other.Put("only.txt", "only");
  auto second = TPakFileManager::Create(other.Path(), ".pak");
  RegisterPakFileStream(store_.get(), "res");
  RegisterPakFileStream(second.get(), "res");
  EXPECT_EQ(Str(plat::ReadFile("res::loose.bin")->ReadAll()), "other");
  // The newer store has no such item and answers null, so the older registration under the same
  // protocol gets its turn.
  EXPECT_EQ(Str(plat::ReadFile("res::levels/one.txt")->ReadAll()), "first\r\nsecond\r\n");

  // A stream stays readable after its store goes; later opens do not reach it.
  auto open = plat::ReadFile("res::only.txt");
  second.reset();
  // The remaining store never had this item, and the one that did is no longer asked.
  EXPECT_EQ(plat::ReadFile("res::only.txt"), nullptr);
  EXPECT_EQ(Str(plat::ReadFile("res::loose.bin")->ReadAll()), std::string("\x01\x02\x03\x04", 4));
  ASSERT_TRUE(open);
  // The stream holds on to the item's bytes itself, so destroying the store does not cut it off.
  EXPECT_EQ(Str(open->ReadAll()), "only");
}

}  // namespace
