// Named sounds, sound banks and the ambient-sound player.
#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/ambientsounds.h"
#include "audio/audiohost.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "audio/soundbank.h"
#include "common/errors.h"
#include "common/gamelink.h"
#include "platform/io/random.h"
#include "platform/sound/sound.h"
#include "tests/audio/audio_fixtures.h"

using namespace audiotest;

extern int ShowErrors;  // the common code's switch for missing bank names

namespace {

TEST(SoundBank, FileNamesExtensionsAndKeys) {
  // WriteTemp makes a new folder per file, so each file gets its own bank path.
  TWavSpec spec;
  spec.samples = Sine16(200, 2, 440, 1000);
  // Returns the folder without its last slash, so SetPath has to add one; the bonus case passes a
  // path that already has it.
  auto folderOf = [](const std::string& p) { return p.substr(0, p.rfind('/')); };

  TSoundBank bank;
  std::string swish = WriteTemp("swish.wav", MakeWav(spec));
  bank.SetPath(folderOf(swish));
  EXPECT_EQ(bank.Path, folderOf(swish) + "/");
  // A name without an extension gets ".wav", and the sound is filed under the name in capitals.
  bank.Load("swish", 1.0f, 1.0f);
  ASSERT_TRUE(bank.Items.count("SWISH"));
  EXPECT_TRUE(bank.Find("Swish")->sound);

  std::string bonus = WriteTemp("bonus.ogg", MakeOgg(2, 44100, 2000));
  bank.SetPath(folderOf(bonus) + "/");
  // A given extension picks the file but is left out of the key, so this sound is found as
  // "bonus".
  bank.Load("bonus.ogg", 1.5f, 0.5f);
  auto b = bank.Find("bonus");
  EXPECT_FLOAT_EQ(b->pitch, 1.5f);
  EXPECT_FLOAT_EQ(b->volume, 0.5f);

  std::string dotted = WriteTemp("a.b.wav", MakeWav(spec));
  bank.SetPath(folderOf(dotted));
  // Only the last dot starts the extension; earlier ones stay in the key.
  bank.Load("a.b.wav", 1.0f, 1.0f);
  EXPECT_TRUE(bank.Items.count("A.B"));

  std::string click = WriteTemp("click.wav", MakeWav(spec));
  bank.SetPath(folderOf(click));
  // The fourth argument takes the place of the file name as the key, in capitals too.
  bank.Load("click", 1.0f, 1.0f, "Tick");
  auto tick = bank.Find("tick");
  EXPECT_EQ(tick, bank.Find("TICK"));
  EXPECT_EQ(tick->name, "TICK");
  bank.Load("click", 1.0f, 0.25f, "tick");
  EXPECT_NE(bank.Find("Tick"), tick) << "a second load under a key replaces the first";
}

TEST(SoundBank, MissingNamesAndFilesAreFatal) {
  ccGraphicalErrors = 0;  // as after start-up: an alert, then the runtime error
  TSoundBank bank;
  try {
    bank.Find("tutnext");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Sound 'TUTNEXT' was not found in the SoundBank");
  }
  bank.SetPath("/nonexistent");
  try {
    bank.Load("swish", 1.0f, 1.0f);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error loading sample /nonexistent/swish.wav");
  }
  // A failed load must not leave an empty entry behind.
  EXPECT_TRUE(bank.Items.empty());
  // With the switch off, a missing name gives null instead of an exception. It is global, so it is
  // set back to 1 for later tests.
  ShowErrors = 0;
  EXPECT_EQ(bank.Find("tutnext"), nullptr);
  ShowErrors = 1;
}

TEST(AmbientSounds, PeriodChanceAndDraws) {
  ASSERT_TRUE(plat::OpenLoopbackAudio());
  auto& host = AudioHost();
  // Ambient sounds play through this shared pool, so it must exist before Manage runs.
  host.Pool = TChannelArray::Create(16);
  TAmbientSounds ambient;
  ambient.Init(2000, 100);
  EXPECT_EQ(ambient.SoundCounterMax, 400);
  TWavSpec spec;
  spec.samples = Sine16(44100, 2, 440, 1000);
  std::string path = WriteTemp("bird0.wav", MakeWav(spec));
  // Cuts off "0.wav", five characters; Fill puts the index and extension back to reach bird0.wav.
  std::string prefix = path.substr(0, path.size() - 5);
  ambient.Fill(prefix, 1, ".wav");
  EXPECT_EQ(ambient.TotalSounds, 1);
  for (int i = 0; i < 25; ++i) ambient.AddSound(ambient.Sounds[0]);
  EXPECT_EQ(ambient.TotalSounds, TAmbientSounds::MAX_SOUNDS) << "the twenty-first sound is refused";

  Delta = 1.0f;
  // The period of 2000 became 400 counts, and each call takes one off at a Delta of 1, so 399
  // calls stop just short.
  for (int i = 0; i < 399; ++i) ambient.Manage();
  EXPECT_EQ(host.Pool->CountPlaying(), 0);
  ambient.Manage();
  EXPECT_EQ(host.Pool->CountPlaying(), 1) << "chance 100 plays at the end of the period";
  // The counter runs down and is then refilled with the whole period.
  EXPECT_FLOAT_EQ(ambient.SoundCounter, 400.0f);

  ambient.Chance = 0;
  for (int i = 0; i < 400; ++i) ambient.Manage();
  // Still 1, not 0: the device moves only when rendered, so the first sound never finishes.
  EXPECT_EQ(host.Pool->CountPlaying(), 1);

  TAmbientSounds empty;
  empty.Init(5, 100);
  empty.Manage();  // nothing to choose from: nothing plays
  ambient.Kill();
  EXPECT_FALSE(ambient.Sounds[0]);
  host.Pool->Kill();
  host.Pool.reset();
  plat::CloseAudio();
}

}  // namespace
