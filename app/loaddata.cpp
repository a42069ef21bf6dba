/*
 * Loads the sounds, music and pictures the game needs and shows a loading bar meanwhile. The name
 * tables below drive two passes: DecodeStartUpFilesAhead hands the files to be decoded early, and
 * LoadData later asks for the same files through the banks and the pak store. The first pass needs
 * the bank paths and pakManager set, and both must build the same file names for the early work to
 * be of use. Step runs between loads, so the bar moves and a request to quit is noticed.
 */
#include "app/gameinits.h"

#include <string>
#include <utility>
#include <vector>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/pakfile.h"
#include "common/pakitem.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "graphics/imagebank.h"
#include "platform/gfx/decodeahead.h"
#include "platform/gfx/image.h"
#include "platform/sound/sound.h"
#include "screens/frontscreens.h"
#include "table/cardimages.h"
#include "ui/loadingbar.h"

namespace {

// Can end the run: a pending quit goes to Shutdown from here, between two loads, instead of
// waiting for the whole sequence.
void Step() {
  LoadingScreen->MoveBar();
  EndStartUpOnQuit();
}

const char* const kSounds[] = {"buttonclick",  "buttonmo",     "bonus.ogg", "buttonclick2", "buttonclick3.ogg",
                               "applause.ogg", "applause2.ogg", "invalid",   "swish",        "hint1",
                               "hint2"};

const char* const kImages[] = {
    "cardback1",   "cardback2", "cardback3", "cardback4",      "cardback5",      "cardback6",   "carddenied",
    "cardmo",      "cardempty", "cardfoundationempty",         "cardstockempty", "cardhint1",   "cardhint2",
    "cardmarked",  "cardflip",  "levelback", "levelhighlight", "check",          "textback",    "helptextback",
    "helptextback2", "scoreplus", "scoreminus1", "scoreminus2", "paused",        "generating",  "music",
    "sound",       "blackback", "input",     "inputlong",      "helpimage",      "helpimage2",  "helpimage3",
    "manager",     "menu",      "cardsmall", "optionsback", "nameplate"};

// Runs parallel to kPakExtensions: entry i of one belongs to entry i of the other, so
// "titlescreen" at index 6 gives "titlescreen.jpg" and "particle1" at index 7 gives
// "particle1.png". Loops are bounded by this table, so a name added here needs its extension at
// the same place.
const char* const kPakImages[] = {"gamescreen1", "gamescreen2", "gamescreen3", "gamescreen4", "gamescreen5",
                                  "playscreen",  "titlescreen", "particle1",   "particle2"};
const char* const kPakExtensions[] = {".jpg", ".jpg", ".jpg", ".jpg", ".jpg", ".jpg", ".jpg", ".png", ".png"};

std::string PakImageFile(size_t i) { return std::string(kPakImages[i]) + kPakExtensions[i]; }

// The card faces: each suit's bank and the first part of its file names.
std::vector<std::pair<const char*, TImageBank*>> SuitBanks() {
  return {{"hearts", &imagesHearts}, {"diamonds", &imagesDiamonds}, {"spades", &imagesSpades}, {"clubs", &imagesClubs}};
}

}  // namespace

void DecodeStartUpFilesAhead() {
  // In the order they are loaded, so that the first are ready first.
  for (const char* name : {"loadingbar.png", "loadingbarempty.png", "loadingbarfinal.png", "loading.png"})
    plat::DecodePictureFileAhead(ccDataPathCase(Game->ImagePath + name));
  for (const char* name : kSounds) plat::DecodeSoundFileAhead(ccDataPathCase(sounds.FilePath(name)));
  for (const char* name : kImages) plat::DecodePictureFileAhead(ccDataPathCase(images.FilePath(name)));
  // Ranks are appended as plain numbers, "hearts1" to "hearts13", which makes 52 faces over the
  // four suits.
  for (const auto& [suit, bank] : SuitBanks())
    for (int rank = 1; rank <= 13; ++rank)
      plat::DecodePictureFileAhead(ccDataPathCase(bank->FilePath(suit + std::to_string(rank))));
  for (size_t i = 0; i < std::size(kPakImages); ++i) {
    // The item's own bytes, kept alive by the item for as long as the decoding needs them.
    if (std::shared_ptr<TPakItem> item = pakManager->GetItem(PakImageFile(i)))
      plat::DecodePictureAhead(plat::TDecodeBytes(item, &item->Data.Data));
  }
}

int LoadSounds() {
  for (const char* name : kSounds) {
    sounds.Load(name, 1.0f, 1.0f, "", 0);
    Step();
  }
  return 0;
}

int LoadMusic() {
  // Checked now, decoded while they play.
  for (const char* name : {"music1.ogg", "music2.ogg"}) {
    music.Load(name, 1.0f, 1.0f, "", SOUND_STREAM);
    Step();
  }
  return 0;
}

// The bar moves once for this whole group, not once per picture, so a quit request is not looked
// at until all of them are loaded.
int LoadImages() {
  Game->Mouse.Load("pointer");
  for (const char* name : kImages) images.Load(name, "", -1, 1);
  for (const auto& [suit, bank] : SuitBanks())
    for (int rank = 1; rank <= 13; ++rank) bank->Load(suit + std::to_string(rank), "", -1, 1);

  TakeCardImagesFromBank();

  // Relies on "paused" being in kImages, which the loop above has already loaded.
  Game->SpritePausedCreate(images.Find("paused"));
  Step();
  return 0;
}

int LoadData() {
  // Magenta is the mask colour for everything loaded from here on, the title screen's own load
  // included; it goes back to black at the end.
  plat::SetMaskColor(255, 0, 255);
  plat::AutoMidHandle(true);
  ccClsVSync(0, 0, 0);
  LoadingScreen->SpecialLoad("", "loadingbar.png", "loading.png");
  LoadingScreen->LoadingBar->Centre(ScreenHeight - 175);
  LoadingScreen->LoadingBar->Mode = 1;
  LoadingScreen->SetSteps(24);
  LoadingScreen->Draw();

  LoadSounds();
  LoadMusic();
  LoadImages();

  for (size_t i = 0; i < std::size(kPakImages); ++i) {
    const std::string file = PakImageFile(i);
    std::shared_ptr<TImage> image = pakManager->GetImage(file, -1);
    // Filing a missing picture would leave a hole every later Find trips on.
    if (!image) ccFatalError("Error loading bitmap " + file);
    // Filed under the bare name without its extension, so later lookups use "playscreen", not
    // "playscreen.jpg".
    AddToImageBank(std::move(image), kPakImages[i], 1, nullptr);
    Step();
  }

  // Whatever was decoded ahead and not asked for is let go.
  plat::DropPicturesDecodedAhead();
  plat::DropSoundsDecodedAhead();

  // The loading screen stays current and gets the title screen as its destination, which is loaded
  // and started before that.
  Game->CurrentTScreen = LoadingScreen.get();
  TitleScreen->Load();
  TitleScreen->Start();
  LoadingScreen->Destination = TitleScreen.get();
  plat::SetMaskColor(0, 0, 0);
  return 0;
}
