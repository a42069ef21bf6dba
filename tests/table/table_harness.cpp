/*
 * Sets up a fresh game for each table test and lets the test drive it by hand. Building the
 * harness replaces the global Game, installs recording sounds, resets the shared input and play
 * state, and loads the card art. A test then sets mouse or key state, calls Tick to advance time
 * and logic, and calls Frame to draw and read back the draw records. Game, GamePlay, qmouse and
 * the image banks are globals, so only one harness should be alive at a time.
 */
#include "tests/table/table_harness.h"

#include "audio/channelarray.h"
#include "audio/gamechannel.h"
#include "common/ccimages.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "platform/io/files.h"
#include "platform/sound/sound.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"

namespace testsupport {

bool LoadCardArt() {
  // -1 means not tried yet, 0 that the art is missing and 1 that it is loaded. The files are read
  // at most once per process, and a missing folder is not looked for again.
  static int loaded = -1;
  if (loaded < 0) {
    const std::string folder = BuildDir() + "/data/graphics/";
    loaded = 0;
    if (plat::FileType(folder + "cardback1.png") == plat::FILETYPE_FILE) {
      // As start-up loads them: masked by (255, 0, 255), handles at the centre.
      plat::SetMaskColor(255, 0, 255);
      images.SetPath(folder);
      for (const char* name : {"cardback1", "cardback2", "cardback3", "cardback4", "cardback5", "cardback6",
                               "carddenied", "cardmo", "cardempty", "cardfoundationempty", "cardstockempty",
                               "cardhint1", "cardhint2", "cardmarked", "cardflip"})
        images.Load(name, "", -1, 1);
      const std::pair<const char*, TImageBank*> suits[] = {
          {"hearts", &imagesHearts}, {"diamonds", &imagesDiamonds}, {"spades", &imagesSpades}, {"clubs", &imagesClubs}};
      for (const auto& [suit, bank] : suits) {
        bank->SetPath(folder);
        for (int rank = 1; rank <= 13; ++rank) bank->Load(suit + std::to_string(rank), "", -1, 1);
      }
      plat::SetMaskColor(0, 0, 0);
      loaded = 1;
    }
  }
  // Runs on every call, not just the first, so each new harness takes its card images from the
  // banks already filled.
  if (loaded == 1) TakeCardImagesFromBank();
  return loaded == 1;
}

// ---- Sounds ----

std::vector<std::string> TRecordingSounds::DefaultNames() {
  return {"swish", "hint1", "hint2", "invalid", "buttonclick", "buttonclick2", "buttonclick3", "applause", "applause2", "bonus"};
}

TRecordingSounds::TRecordingSounds(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    auto sound = std::make_shared<TGameSound>();
    // The ccUpper form is both the key and the stored name, so it is also what GameSoundPlay
    // records.
    sound->name = ccUpper(name);
    sound->sound = std::make_shared<TSound>(1, 16, 22050, 100, 0);
    sounds.Items[sound->name] = sound;
  }
  Pool = std::make_shared<TChannelArray>();
  for (int i = 0; i < 16; ++i) {
    auto channel = std::make_shared<TGameChannel>();
    channel->Channel = std::make_shared<TChannel>();
    Pool->Items.push_back(channel);
  }
  if (Game) Game->Channels = Pool;
  SetAudioHost(this);
}

TRecordingSounds::~TRecordingSounds() {
  SetAudioHost(nullptr);
  // Clears the game's channels only if they are still this object's pool; one installed since is
  // left alone.
  if (Game && Game->Channels == Pool) Game->Channels.reset();
  sounds.Items.clear();
}

int TRecordingSounds::GameSoundPlay(const std::shared_ptr<TChannel>& channel, TGameSound& sound, float pan) {
  (void)channel;
  (void)pan;
  played_.push_back(sound.name);
  return 0;
}

// ---- The harness ----

namespace {

// The game object must exist before the sounds install their pool.
bool MakeGame() {
  Game = std::make_unique<TQuillmereGame>();
  return true;
}

}  // namespace

// The comma expression creates Game before Sounds is constructed, because the TRecordingSounds
// constructor hands its pool to Game only if Game exists.
TTableHarness::TTableHarness() : Sounds((MakeGame(), TRecordingSounds::DefaultNames())) {
  Delta = 1.0f;
  ShowErrors = 1;
  FlushKeys();
  qmouse = QMMouse{};
  qmouse.DraggingPixels = 2;  // as start-up sets it
  qmouse.UpdateMouseClicks();
  states = TState{};
  GamePlay.GameMode.reset();
  GamePlay.Score = GamePlay.ScoreAdder = 0;
  GamePlay.CurrentLevel.clear();
  GamePlay.IsCustomLevel = GamePlay.ShowVictoryParticles = 0;
  hasArt_ = LoadCardArt();
  OnTick = [] { GamePlay.Logic(); };
  OnFrame = [] { GamePlay.Draw(); };
}

TTableHarness::~TTableHarness() {
  // The mode goes while the members, Sounds among them, still exist, as they are destroyed after
  // this body.
  GamePlay.GameMode.reset();
  states = TState{};
  FlushKeys();
}

void TTableHarness::MoveMouse(int x, int y) {
  Game->Mouse.x = x;
  Game->Mouse.y = y;
}

void TTableHarness::PressLeft() { Game->Mouse.b1 = 1; }
void TTableHarness::ReleaseLeft() { Game->Mouse.b1 = 0; }
void TTableHarness::PressRight() { Game->Mouse.b2 = 1; }
void TTableHarness::ReleaseRight() { Game->Mouse.b2 = 0; }

void TTableHarness::PressKey(int code) {
  if (code < 0 || code > 255) return;
  // Keys counts presses, while KeyStates stays 1 until ReleaseKey, which leaves the count alone.
  Keys[static_cast<size_t>(code)]++;
  KeyStates[static_cast<size_t>(code)] = 1;
  // As from the window: Backspace, Enter and Esc also arrive as characters.
  if (code == 8 || code == 13 || code == 27) PutChar(code);
}

void TTableHarness::ReleaseKey(int code) {
  if (code < 0 || code > 255) return;
  KeyStates[static_cast<size_t>(code)] = 0;
}

void TTableHarness::Tick(int n) {
  for (int i = 0; i < n; ++i) {
    Delta = 1.0f;
    // Each tick is 5 ms, so Tick(99) reaches 495 ms. Clock and clicks are updated before OnTick,
    // so the logic sees this tick's values.
    Clock.Advance(5);
    qmouse.UpdateMouseClicks();
    if (OnTick) OnTick();
  }
}

// The returned reference is to the live list, which the next call clears; copy it to compare two
// frames.
const std::vector<plat::TDrawRecord>& TTableHarness::Frame() {
  recording_.Rec.Clear();
  if (OnFrame) OnFrame();
  return recording_.Rec.Records;
}

// Filters the last Frame's records and returns copies; a null image matches every image draw.
std::vector<plat::TDrawRecord> TTableHarness::Drawn(const TImage* image) const {
  std::vector<plat::TDrawRecord> out;
  for (const auto& r : recording_.Rec.Records)
    if (r.Op == plat::TDrawOp::Image && (!image || r.Image == image)) out.push_back(r);
  return out;
}

}  // namespace testsupport
