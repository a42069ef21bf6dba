// The options, help and high-score screens headless: the sliders' zones and
// test clicks, what "ok" and Esc save, the full-screen switch; the help
// pages kept between visits and their text block; the high-score rows'
// slide, flash and colours, the tabs, and the "clear" question.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/gamesound.h"
#include "core/game_display.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "storage/gameconfig.h"
#include "storage/solitairehighscorelist.h"
#include "screens/qmtutorial.h"
#include "tests/screens/front_screen_fixture.h"
#include "ui/dialogyesno.h"
#include "ui/slider.h"
#include "ui/button.h"

namespace fs = std::filesystem;
using testsupport::FrontScreenTest;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a test that compares bytes
// has to rule out empty first or a missing file would compare equal to another missing one.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Shared set-up and input helpers for the screen tests. The helpers drive the game through its own
// key and mouse state and then tick it, so a check made before a tick sees the state from before
// the input.
class MenuScreensTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    Touch("Ace.dat");
    Game->ProfileName = "Ace";
    Arrive();
  }
  // TFakeDisplay has no destructor to take its hooks out of the shared backend, and its Open hook
  // points to a local of the test body. The backend is therefore reset here, before the base class
  // tears down the rest.
  void TearDown() override {
    ResetDisplayBackend();
    FrontScreenTest::TearDown();
  }
  // Enters the screen as the frame loop does (coming from the title) and runs
  // its fade-in out.
  void Enter(TScreen& screen) {
    // The title is made the current screen first, so that the switch to the new screen has a
    // screen to come from. The 110 ticks then carry the fade through, which the check below
    // confirms.
    Game->CurrentTScreen = TitleScreen.get();
    screen.Load();
    screen.Start();
    Tick(110);
    // A failed ASSERT in a helper returns from the helper alone; the test body that called it goes
    // on.
    ASSERT_EQ(Game->CurrentTScreen, &screen);
  }
  // Esc through the game object's key handling.
  void Esc() {
    // The press is read into the game's keys before the tick, so the screen's logic finds it in
    // that same tick. Zeroing the Keys entry afterwards keeps this press out of later ticks.
    h->PressKey(plat::kKeyEsc);
    Game->ReadKeys();
    Tick();
    h->ReleaseKey(plat::kKeyEsc);
    Keys[plat::kKeyEsc] = 0;
  }
  // The left button held down and let go, as the platform's events set it.
  void Hold() {
    // Clearing the hit leaves the button down with no fresh click pending, so what follows in a
    // test rests on the held state alone.
    Game->Mouse.ButtonDown(1);
    Game->Mouse.ClearMouseHit();
  }
  void Let() { Game->Mouse.ButtonUp(1); }
  // Counts from the last ClearPlayed, not from the last call; to find a click in one tick, compare
  // the count before and after it.
  int Clicks() const {
    int n = 0;
    for (const auto& s : h->Sounds.Played()) n += s == "BUTTONCLICK";
    return n;
  }
};

// ---- Options ----

TEST_F(MenuScreensTest, SliderZonesGiveZeroAndHundredOnlyWithinTheBarsHeight) {
  // The slider takes presses from 10 pixels left of its edge up to, but not including, 10 pixels
  // past its right edge. With x = 346 and a border of 22, a press at 336 or at 368 gives 0, while
  // 335 changes nothing.
  Enter(*OptionsScreen);
  TSlider& s = *OptionsScreen->MusicSlider;
  const int x = 346, y = 138, w = s.w, hgt = s.h;
  ASSERT_EQ(s.Border, 22);
  struct TCase {
    int px, py, value;  // -1: the value stays
  };
  // The cases go in pairs around a limit: the last pixel that counts and the first that does not.
  // The rows that count run from y to y + hgt - 1.
  const TCase cases[] = {{x - 10, y, 0},           {x + 22, y + hgt - 1, 0}, {x + w - 22, y, 100},
                         {x + w + 9, y + hgt - 1, 100}, {x - 11, y, -1},   {x + w + 10, y, -1},
                         {x + w / 2, y - 1, -1},   {x + w / 2, y + hgt, -1}, {x + w / 2, y, 50}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    // 37 is a value that no zone gives, so a slider left alone can be told from one set to 0, 50
    // or 100. The music volume starts equal to it, so the comparison below also holds where
    // nothing changes.
    s.SetValue(37);
    Game->MusicSetVolume(37, 0);
    h->MoveMouse(c.px, c.py);
    Hold();
    Tick();
    // The button is let go and ticked through before the checks, so the next case begins with a
    // press of its own and not with a drag carried over.
    Let();
    Tick();
    const int expected = c.value < 0 ? 37 : c.value;
    // The ends must be exact. The middle may be one off, since w / 2 drops the half pixel of an
    // odd width.
    EXPECT_NEAR(s.Value, expected, c.value == 50 ? 1 : 0);
    EXPECT_EQ(Game->MusicVolume, s.Value);
  }
}

TEST_F(MenuScreensTest, DraggingTheSoundSliderClicksAtMostFourTimesASecond) {
  Enter(*OptionsScreen);
  TSlider& sound = *OptionsScreen->SoundSlider;
  TSlider& musicSlider = *OptionsScreen->MusicSlider;
  // The music slider: no test clicks at all.
  h->Sounds.ClearPlayed();
  h->MoveMouse(static_cast<int>(musicSlider.x) + 30, static_cast<int>(musicSlider.y) + 2);
  Hold();
  for (int i = 0; i < 200; ++i) {
    h->MoveMouse(static_cast<int>(musicSlider.x) + 30 + i % 150, static_cast<int>(musicSlider.y) + 2);
    Tick();
  }
  Let();
  Tick();
  EXPECT_EQ(Clicks(), 0);
  // The sound slider dragged for two seconds, a new value on every tick.
  std::vector<int> at;  // clock of every click
  // Counts the clicks at which the game's volume already equalled the slider's value; it has to
  // match the number of clicks recorded.
  int volumeOk = 0;
  h->MoveMouse(static_cast<int>(sound.x) + 30, static_cast<int>(sound.y) + 2);
  Hold();
  const int start = h->Clock.Now();
  for (int i = 0; i < 400; ++i) {
    // The pointer goes one pixel to the right per tick, from 30 to 179 pixels past the slider's
    // left edge, and jumps back to 30 at i = 150 and i = 300.
    h->MoveMouse(static_cast<int>(sound.x) + 30 + i % 150, static_cast<int>(sound.y) + 2);
    const int before = Clicks();
    Tick();
    // The comparison is made in the tick of the click itself, because the next tick moves the
    // slider on and its value would no longer be the one the click was played at.
    if (Clicks() > before) {
      at.push_back(h->Clock.Now() - start);
      volumeOk += Game->SoundVolume == sound.Value;
    }
  }
  Let();
  // Must stay an ASSERT: front() on an empty vector is undefined.
  ASSERT_FALSE(at.empty());
  EXPECT_LE(at.front(), 5) << "the first click comes at once";
  EXPECT_EQ(volumeOk, static_cast<int>(at.size())) << "each click at the volume just set";
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 250);
  // 400 ticks make two seconds, so a tick is 5 ms. With a first click at 5 ms and 250 ms between
  // clicks, the eighth falls at 1755 ms and a ninth would fall at 2005 ms, after the drag has
  // ended.
  EXPECT_EQ(at.size(), 8u);
}

TEST_F(MenuScreensTest, OkSavesBothFilesEscSavesNeitherButKeepsTheChanges) {
  TConfigValues values{0, 0};
  ASSERT_TRUE(ConfigIniRead(Game->SubPath, values).has_value());
  GamePlay.ShowTimer = 0;
  const std::string config = Game->SubPath + "config.ini";
  const std::string settings = Game->Ini.FileName + ".ini";
  const std::string marker = Game->SubPath + "inichanged.dat";
  // The order of the rounds matters. The Esc round turns the timer from 0 to 1 and leaves it
  // there, so the "ok" round turns it from 1 back to 0, and that 0 is what the file must hold.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "ok" : "Esc");
    // All three files are removed in each round, so a file found later was written by that round.
    fs::remove(config);
    fs::remove(settings);
    fs::remove(marker);
    Enter(*OptionsScreen);
    TSlider& sound = *OptionsScreen->SoundSlider;
    // 22 pixels in is the last column of the zone that gives 0, and one pixel down is within the
    // bar's height, so a single held tick sets the volume to 0.
    h->MoveMouse(static_cast<int>(sound.x) + 22, static_cast<int>(sound.y) + 1);
    Hold();
    Tick();
    Let();
    Tick(60);  // past the button's hover
    ASSERT_EQ(Game->SoundVolume, 0);
    ClickButton(*OptionsScreen->OptionsMenu, "showtimer");
    const int timer = GamePlay.ShowTimer;
    EXPECT_EQ(timer, ok ? 0 : 1);
    // The button keeps its name whichever way the box is set, so the second round can find it by
    // the same name.
    EXPECT_EQ(OptionsScreen->OptionsMenu->FindButton("showtimer")->name, "SHOWTIMER");
    if (ok)
      ClickButton(*OptionsScreen->Menu, "ok");
    else
      Esc();
    // The destination is set as soon as the screen is left; the current screen changes later, once
    // the ticks below have run the fade.
    EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
    EXPECT_EQ(fs::exists(config), ok);
    EXPECT_EQ(fs::exists(settings), ok);
    EXPECT_EQ(fs::exists(marker), ok);
    if (ok) {
      EXPECT_NE(FileBytes(config).find("SHOWTIMER=0"), std::string::npos) << FileBytes(config);
      EXPECT_NE(FileBytes(settings).find("SOUND VOLUME=0"), std::string::npos) << FileBytes(settings);
    }
    EXPECT_EQ(Game->SoundVolume, 0);
    EXPECT_EQ(GamePlay.ShowTimer, timer);
    Tick(120);
    ASSERT_EQ(Game->CurrentTScreen, TitleScreen.get());
    // Raised again so that the next round's drag to 0 is a real change and not a leftover of this
    // one.
    Game->SoundSetVolume(80, 0);
  }
}

// A display on which every mode opens; counts the windows opened.
struct TFakeDisplay {
  int opened = 0;
  // Open captures this object, so it must not be copied or moved, and must live as long as
  // anything may still open a window through the backend.
  TFakeDisplay() {
    TDisplayBackend& d = DisplayBackend();
    d.Modes = [] { return std::vector<plat::TGraphicsMode>{{800, 600, 32, 60}}; };
    d.ModeExists = [](int, int, int, int) { return true; };
    d.Open = [this](int, int, int, int, const std::string&) { ++opened; return true; };
    d.Close = [] {};
    d.PumpEvents = [] {};
  }
};

TEST_F(MenuScreensTest, FullScreenTogglesAndSavesOrIsRefusedWhileWindowedIsForced) {
  TFakeDisplay display;
  const std::string marker = Game->SubPath + "inichanged.dat";
  for (int forced : {0, 1}) {
    SCOPED_TRACE(forced);
    Game->FullScreen = 0;
    Game->ForceWindowedMode = forced;
    Enter(*OptionsScreen);
    // Looked up afresh on each use, so the checks do not depend on the button object staying the
    // same across a switch.
    auto button = [&] { return OptionsScreen->OptionsMenu->FindButton("fullscreen"); };
    for (int click = 1; click <= 2; ++click) {
      fs::remove(marker);
      ClickButton(*OptionsScreen->OptionsMenu, "fullscreen");
      Tick(60);
      // Starting windowed, click 1 gives 1 % 2 = 1, full screen, and click 2 gives 0, windowed
      // again. With windowed mode forced the answer stays 0.
      const int expectFull = forced ? 0 : click % 2;
      EXPECT_EQ(Game->FullScreen, expectFull) << click;
      EXPECT_EQ(fs::exists(marker), !forced) << "the settings file saved";
      EXPECT_EQ(button()->image->name, expectFull ? "FULLSCREENON" : "FULLSCREEN") << click;
      EXPECT_EQ(button()->name, "FULLSCREEN");
      if (forced) break;
    }
  }
  // Both windows come from the two clicks of the first round; the refused click must not open one.
  EXPECT_EQ(display.opened, 2);
}

// Alt+Enter switches the mode while the options are open: the box shows each
// switch, and a click then asks for the opposite of what the box shows.
TEST_F(MenuScreensTest, FullScreenBoxFollowsAltEnterAndAClickTurnsOverWhatItShows) {
  TFakeDisplay display;
  Game->FullScreen = 0;
  Game->ForceWindowedMode = 0;
  Enter(*OptionsScreen);
  auto shown = [&] { return OptionsScreen->OptionsMenu->FindButton("fullscreen")->image->name; };
  // Alt goes down before Enter and both are held when ReadKeys runs, since the combination is
  // recognised from the two together.
  auto altEnter = [&] {
    h->PressKey(plat::kKeyLeftAlt);
    h->PressKey(plat::kKeyEnter);
    Game->ReadKeys();
    h->ReleaseKey(plat::kKeyEnter);
    h->ReleaseKey(plat::kKeyLeftAlt);
    Tick();
  };
  altEnter();
  ASSERT_EQ(Game->FullScreen, 1);
  EXPECT_EQ(shown(), "FULLSCREENON");
  altEnter();
  ASSERT_EQ(Game->FullScreen, 0);
  EXPECT_EQ(shown(), "FULLSCREEN");
  // A third switch leaves the mode on without a click on the box. A box that kept a state of its
  // own would now ask for full screen again, and the click below would not turn it off.
  altEnter();
  ASSERT_EQ(Game->FullScreen, 1);
  ClickButton(*OptionsScreen->OptionsMenu, "fullscreen");
  Tick(60);
  EXPECT_EQ(Game->FullScreen, 0) << "the box showed full screen";
  EXPECT_EQ(shown(), "FULLSCREEN");
  ClickButton(*OptionsScreen->OptionsMenu, "fullscreen");
  Tick(60);
  EXPECT_EQ(Game->FullScreen, 1);
  EXPECT_EQ(shown(), "FULLSCREENON");
  // Three switches by Alt+Enter and two by clicks, with one window opened for each.
  EXPECT_EQ(display.opened, 5);
}

// ---- Help ----

TEST_F(MenuScreensTest, HelpKeepsThePageBetweenVisitsCentresItInThePanelAndMarksItsTab) {
  struct TPage {
    const char* tab;
    int mode;
    const char* picture;
    const char* key;
  };
  const TPage pages[] = {{"klondike", 2, "helpimage", "Help Message Klondike"},
                         {"matching", 3, "helpimage2", "Help Message Matching"},
                         {"tripeaks", 4, "helpimage3", "Help Message Tripeaks"}};
  // Finds the page from what was drawn, not from the screen's own state: the picture's image must
  // stand at exactly (175, 351). An empty string means that none of the three was there.
  auto shownPicture = [&]() -> std::string {
    for (const TPage& p : pages)
      for (const auto& r : h->Frame())
        if (r.Op == plat::TDrawOp::Image && r.Image == images.Find(p.picture)->image.get() && r.X == 175 &&
            r.Y == 351)
          return p.picture;
    return "";
  };
  Enter(*HelpScreen);
  EXPECT_EQ(HelpScreen->CurrentGameMode, 3);
  EXPECT_EQ(shownPicture(), "helpimage2");
  for (const TPage& p : pages) {
    SCOPED_TRACE(p.tab);
    ClickButton(*HelpScreen->GameMenu, p.tab);
    ClickButton(*HelpScreen->GameMenu, p.tab);  // the tab of the page shown changes nothing
    EXPECT_EQ(HelpScreen->CurrentGameMode, p.mode);
    EXPECT_EQ(shownPicture(), p.picture);
    // The open page's tab is drawn lit, the others are not.
    for (const TPage& other : pages) {
      // Lit means that the tab's mouse-over image was drawn, looked for by its pointer. Exactly
      // one draw is expected for the open page and none for the other two.
      const auto tab = HelpScreen->GameMenu->FindButton(other.tab);
      int lit = 0;
      for (const auto& r : h->Frame())
        if (r.Op == plat::TDrawOp::Image && r.Image == tab->ImageMouseOver->image.get()) ++lit;
      EXPECT_EQ(lit, other.mode == p.mode ? 1 : 0) << other.tab;
    }
    // The text: white, shadowed, from x 285, its n lines 25 apart centred on
    // the panel's middle line (y 351) as the picture is.
    std::vector<plat::TDrawRecord> lines;
    for (const auto& r : Texts())
      if (r.R == 255 && r.G == 255 && r.B == 255 && r.Font == FontCalibri25.get()) lines.push_back(r);
    const auto expected = GameText->Find(p.key);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the same count.
    ASSERT_EQ(lines.size(), expected.size());
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(lines[static_cast<size_t>(i)].Text, expected[static_cast<size_t>(i)]);
      EXPECT_FLOAT_EQ(lines[static_cast<size_t>(i)].X, 285.0f);
      // Y is the top of a line, so the last line starts 25 above the block's lower end. For n = 4
      // that is 351 + 50 - 25 = 376, the lines start at 301, 326, 351 and 376, and the block from
      // 301 to 401 has its middle at 351. For n = 3 the sum 363.5 rounds to 364.
      const float last = std::round(351.0f + 25.0f * static_cast<float>(n) / 2 - 25.0f);
      EXPECT_FLOAT_EQ(lines[static_cast<size_t>(i)].Y, last - static_cast<float>(25 * (n - 1 - i)));
    }
  }
  // Tri Peaks chosen, left by "ok", entered again: Tri Peaks.
  ClickButton(*HelpScreen->GameMenu, "tripeaks");
  ClickButton(*HelpScreen->Menu, "ok");
  Tick(120);
  ASSERT_EQ(Game->CurrentTScreen, TitleScreen.get());
  Enter(*HelpScreen);
  EXPECT_EQ(shownPicture(), "helpimage3");
  // A key the text table lacks: the picture alone.
  GameText->Items.erase("HELP MESSAGE TRIPEAKS");
  h->Frame();
  EXPECT_EQ(shownPicture(), "helpimage3");
  EXPECT_TRUE(std::none_of(Texts().begin(), Texts().end(),
                           [](const plat::TDrawRecord& r) { return r.Font == FontCalibri25.get(); }));
  // Esc leads back to the title.
  Esc();
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
}

// ---- High scores ----

class HighScoreScreenTest : public MenuScreensTest {
 protected:
  // Gives the three tables ten, two and no entries, the counts the tab test relies on. The
  // matching scores fall from 1000 to 910, so M0 to M9 are already in rank order. Matching alone
  // is saved, so the klondike table's path stays free for the test that puts something else there.
  void SetUp() override {
    MenuScreensTest::SetUp();
    for (auto* table : {&GamePlay.HighscoreListMatching, &GamePlay.HighscoreListSolitaire,
                        &GamePlay.HighscoreListTripeaks}) {
      table->Create(table == &GamePlay.HighscoreListMatching   ? "matching"
                    : table == &GamePlay.HighscoreListSolitaire ? "klondike"
                                                                : "tripeaks",
                    10);
    }
    auto& m = GamePlay.HighscoreListMatching;
    for (int i = 0; i < 10; ++i) m.Add("M" + std::to_string(i), 1000 - 10 * i);
    ASSERT_TRUE(m.Save().has_value());
    GamePlay.HighscoreListSolitaire.Add("K0", 77);
    GamePlay.HighscoreListSolitaire.Add("K1", 66);
  }
  // Name and score draws of the rows, in drawing order.
  std::vector<std::pair<plat::TDrawRecord, plat::TDrawRecord>> Rows() {
    // Leaves out the yellow headings and pairs what remains two by two, which relies on a row's
    // name being drawn right before its score. The i + 1 < size() form also copes with an empty
    // list, where size() - 1 would wrap round.
    std::vector<plat::TDrawRecord> texts;
    for (const auto& r : Texts())
      if (r.Font == FontCalibri25.get() && !(r.R == 255 && r.G == 255 && r.B == 0)) texts.push_back(r);
    std::vector<std::pair<plat::TDrawRecord, plat::TDrawRecord>> rows;
    for (size_t i = 0; i + 1 < texts.size(); i += 2) rows.emplace_back(texts[i], texts[i + 1]);
    return rows;
  }
  // Entering with the fade-in cut short, so the rows move from the first tick.
  void EnterNow() {
    // No tick is run here, so tick 1 of the caller's loop is the first one the rows move in.
    Game->CurrentTScreen = TitleScreen.get();
    HighScoreScreen->Load();
    HighScoreScreen->Start();
    Game->GameFade.Finish();
    Game->GameFade.Active = 0;
  }
};

TEST_F(HighScoreScreenTest, TenRowsSlideInFromAlternatingSidesThenFlashGreenToWhite) {
  EnterNow();
  // At the start: every row waits at -570, the first row leaving at once.
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const auto& [name, score] = rows[static_cast<size_t>(i)];
    EXPECT_EQ(name.Text, "M" + std::to_string(i));
    EXPECT_FLOAT_EQ(name.Y, static_cast<float>(216 + 30 * i));
    EXPECT_FLOAT_EQ(name.X, -570.0f);
  }
  // Headings in yellow (the larger font) at y 180: "Name" from 150, "Score"
  // ending at 650; the rows in the 25-pixel font 30 apart below them.
  int headings = 0;
  for (const auto& r : Texts()) {
    // Of the two headings, the one that is not "Name" is checked by its right edge, since it is
    // right-aligned. The count after the loop is needed because the loop would pass with nothing
    // drawn.
    if (!(r.R == 255 && r.G == 255 && r.B == 0)) continue;
    ++headings;
    EXPECT_EQ(r.Font, FontCalibri34.get());
    EXPECT_FLOAT_EQ(r.Y, 180.0f);
    if (r.Text == Text("Name")) {
      EXPECT_FLOAT_EQ(r.X, 150.0f);
    } else {
      EXPECT_NEAR(r.X + static_cast<float>(FontCalibri34->TextWidth(r.Text)), 650.0f, 0.5f);
    }
  }
  EXPECT_EQ(headings, 2);
  // Follow the tenth row (odd: from 800) tick by tick; the phases last the
  // logic ticks of 270 ms (its wait), 600 ms and 500 ms.
  auto ticks = [](int ms) { return static_cast<int>(Game->CalcAnimLengthFromFloat(static_cast<float>(ms))); };
  const int wait = ticks(270), slide = ticks(600), flash = ticks(500);
  // -1 means not seen yet; each variable keeps the first tick at which its event was seen.
  int tenthLeftAt = -1, tenthRestAt = -1, tenthWhiteAt = -1;
  bool sawGreen = false;
  for (int t = 1; t <= wait + slide + flash + 20; ++t) {
    Tick();
    rows = Rows();
    const auto& [name, score] = rows[9];
    // Name and score move as one block 500 wide: at rest the name starts at 150 and the score ends
    // at 650, under the ends of the headings.
    EXPECT_NEAR(score.X + static_cast<float>(FontCalibri25->TextWidth(score.Text)) - name.X, 500.0f, 0.5f);
    if (tenthLeftAt < 0 && name.X != -570.0f) {
      tenthLeftAt = t;
      EXPECT_GT(name.X, 700.0f) << "the tenth row comes from the right";
    }
    if (tenthRestAt < 0 && name.X == 150.0f) tenthRestAt = t;
    if (name.R == 100 && name.G == 255 && name.B == 0) sawGreen = true;
    // Counted only once the row has come to rest, so a row that is white while it still slides is
    // not taken for the end of the flash.
    if (tenthRestAt >= 0 && tenthWhiteAt < 0 && name.R == 255 && name.B == 255) tenthWhiteAt = t;
    if (tenthRestAt >= 0 && name.R != 255) {
      // (255 - 155r, 255, 255 - 255r): both parts follow one r.
      const float r = (255.0f - static_cast<float>(name.R)) / 155.0f;
      EXPECT_NEAR(static_cast<float>(name.B), 255.0f - 255.0f * r, 2.0f);
      EXPECT_EQ(name.G, 255);
    }
  }
  EXPECT_NEAR(tenthLeftAt, wait, 2);
  EXPECT_NEAR(tenthRestAt, wait + slide, 2);
  EXPECT_NEAR(tenthWhiteAt, wait + slide + flash, 2);
  // 270 and 1370 ms on the game's logic clock.
  EXPECT_NEAR(Game->CalcMilliSecsFromFrames(tenthLeftAt), 270, 10);
  // 1370 is the sum of the three phases: 270 + 600 + 500.
  EXPECT_NEAR(Game->CalcMilliSecsFromFrames(tenthWhiteAt), 1370, 10);
  EXPECT_TRUE(sawGreen);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Rows()[static_cast<size_t>(i)].first.X, 150.0f);
}

TEST_F(HighScoreScreenTest, TabsRestartTheSlideAndShowOnlyTheRowsTheTableHas) {
  Enter(*HighScoreScreen);
  struct TCase {
    const char* tab;
    size_t rows;
  };
  // Matching comes twice in a row: a click on the tab already shown restarts the slide as well,
  // unlike on the help screen, where it changes nothing.
  for (const TCase& c : {TCase{"klondike", 2}, TCase{"tripeaks", 0}, TCase{"matching", 10}, TCase{"matching", 10}}) {
    SCOPED_TRACE(c.tab);
    ClickButton(*HighScoreScreen->GameMenu, c.tab);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.rows);
    if (!rows.empty()) {
      // The last rows here, i = 1 and i = 9, are odd and come in from 800. An X below 150
      // therefore means the row is still waiting at -570.
      EXPECT_LT(rows.back().first.X, 150.0f) << "the slide restarted";
    }
    // Lets the rows come to rest at 150, so that the next round finds them to the left of it only
    // if its click started the slide again.
    Tick(300);
  }
  // Klondike chosen, left, entered again: Matching.
  ClickButton(*HighScoreScreen->GameMenu, "klondike");
  ClickButton(*HighScoreScreen->Menu, "ok");
  Tick(120);
  ASSERT_EQ(Game->CurrentTScreen, TitleScreen.get());
  Enter(*HighScoreScreen);
  EXPECT_EQ(HighScoreScreen->CurrentHighScoreList, &GamePlay.HighscoreListMatching);
  EXPECT_EQ(Rows().front().first.Text, "M0");
}

TEST_F(HighScoreScreenTest, ClearAnsweredNoOrYesThenEscNoLongerLeaves) {
  const std::string file = GamePlay.HighscoreListMatching.filepath;
  const std::string before = FileBytes(file);
  // Without this, a file that was never written would count as unchanged in the "No" round.
  ASSERT_FALSE(before.empty());
  // "No" comes first, since "Yes" replaces both the table and its file, and the checks against M0
  // and the old bytes would fail after it.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Enter(*HighScoreScreen);
    ClickButton(*HighScoreScreen->Menu, "clear");
    ASSERT_TRUE(HighScoreScreen->ClearHighscore);
    // The click only raises the flag; the question itself is up after the next tick.
    Tick();
    EXPECT_EQ(HighScoreScreen->ShowingInput, 1);
    // The buttons take no clicks while the question is open.
    ClickButton(*HighScoreScreen->GameMenu, "klondike");
    EXPECT_EQ(HighScoreScreen->CurrentHighScoreList, &GamePlay.HighscoreListMatching);
    Press(yes ? 'Y' : 'N');
    Tick(2);
    EXPECT_FALSE(HighScoreScreen->ClearHighscore);
    EXPECT_EQ(HighScoreScreen->ShowingInput, 0);
    if (yes) {
      TSolitaireHighScoreList defaults;
      defaults.Create("defaults", 10);
      (void)defaults.CreateDefault();
      // Must stop the test on a mismatch, because d steps through the default list alongside this
      // one and would run past its end.
      ASSERT_EQ(GamePlay.HighscoreListMatching.Entries.size(), 10u);
      auto d = defaults.Entries.begin();
      for (const auto& e : GamePlay.HighscoreListMatching.Entries) {
        EXPECT_EQ(e.name, d->name);
        EXPECT_EQ(e.score, d->score);
        ++d;
      }
      // Comparing with the encoded defaults shows that the cleared table was saved, not just
      // changed in memory.
      EXPECT_EQ(FileBytes(file), defaults.Encode());
      EXPECT_EQ(Rows().front().first.Text, defaults.Entries.front().name);
    } else {
      EXPECT_EQ(FileBytes(file), before);
      EXPECT_EQ(GamePlay.HighscoreListMatching.Entries.front().name, "M0");
    }
    // Esc does nothing now; Enter (the OK button) leaves.
    Esc();
    Tick(5);
    EXPECT_FALSE(Game->Fading());
    EXPECT_EQ(Game->CurrentTScreen, HighScoreScreen.get());
    Press(13);
    EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
    Tick(120);
    ASSERT_EQ(Game->CurrentTScreen, TitleScreen.get());
  }
  // Entered again, Esc leaves once more.
  Enter(*HighScoreScreen);
  Esc();
  EXPECT_TRUE(Game->Fading());
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
}

// A table whose file is there but could not be read is cleared on the screen
// only: the game goes on, the file is left as it is, the log says so.
TEST_F(HighScoreScreenTest, ClearingATableThatCouldNotBeReadLeavesItsFileAlone) {
  auto& table = GamePlay.HighscoreListSolitaire;
  // A FIFO exists at the path but is not a regular file, so Load has to return an error. mkfifo
  // itself fails if the path is taken, which is why this test needs a table that set-up did not
  // save.
  ASSERT_EQ(mkfifo(table.filepath.c_str(), 0644), 0);
  ASSERT_FALSE(table.Load().has_value());
  Enter(*HighScoreScreen);
  ClickButton(*HighScoreScreen->GameMenu, "klondike");
  ClickButton(*HighScoreScreen->Menu, "clear");
  ASSERT_TRUE(HighScoreScreen->ClearHighscore);
  Tick();
  Press('Y');
  Tick(2);
  EXPECT_FALSE(HighScoreScreen->ClearHighscore);
  EXPECT_EQ(table.Entries.size(), 10u) << "the default table is shown";
  // Still a FIFO means that nothing was written in its place, neither directly nor by renaming a
  // new file over it.
  EXPECT_EQ(std::filesystem::status(table.filepath).type(), std::filesystem::file_type::fifo);
  EXPECT_NE(FileBytes(Game->SubPath + "log.txt").find("High scores not saved: could not read file '" + table.filepath +
                                                        "'"),
            std::string::npos);
  Press(13);
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
}

// ---- The tutorial ----

class TutorialTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    // No loader files these two: the tutorial's tests bring them.
    for (const char* name : {"TUTPREV", "TUTNEXT"}) {
      // The sound carries just its name, which is what the list of played sounds is searched for.
      auto sound = std::make_shared<TGameSound>();
      sound->name = name;
      sounds.Items[name] = sound;
    }
    Game->CurrentTScreen = TitleScreen.get();
  }
  // The sound table outlives the test, so both entries are taken out again before the base class
  // tears down.
  void TearDown() override {
    sounds.Items.erase("TUTPREV");
    sounds.Items.erase("TUTNEXT");
    FrontScreenTest::TearDown();
  }
  // The buttons drawn in the last frame, by name.
  std::vector<std::string> Shown(QMTutorial& t) {
    // The hook holds a reference to t, so t must be alive for every frame drawn while it is set. A
    // button counts as shown when an image stands at exactly its position, and names come in the
    // menu's order, not the drawing order.
    h->OnFrame = [&t] { t.Draw(); };
    std::vector<std::string> out;
    const auto& frame = h->Frame();
    for (const auto& b : t.menu->Items)
      for (const auto& r : frame)
        if (r.Op == plat::TDrawOp::Image && r.X == b->x && r.Y == b->y) {
          out.push_back(b->name);
          break;
        }
    return out;
  }
  void ClickTutorial(QMTutorial& t, const std::string& name) {
    h->OnTick = [&t] { t.Logic(); };
    auto b = t.menu->FindButton(name);
    ASSERT_TRUE(b);
    // The pointer is moved and ticked first, so the button is already under it when pressed. Press
    // and release then fall into one tick, and the pointer is moved away so that no hover remains
    // for the next look at the frame.
    h->MoveMouse(static_cast<int>(b->x) + b->w / 2, static_cast<int>(b->y) + b->h / 2);
    Tick();
    Game->Mouse.ButtonDown(1);
    Game->Mouse.ButtonUp(1);
    Tick();
    Game->Mouse.ClearMouseHit();
    h->MoveMouse(0, 0);
    Tick(40);
  }
  // Counts over the whole test, so a count that stays at 1 after a second click proves that the
  // click made no sound.
  int Played(const std::string& name) {
    int n = 0;
    for (const auto& s : h->Sounds.Played()) n += s == name;
    return n;
  }
};

TEST_F(TutorialTest, ButtonsStandBackCloseForwardInARowUnderThePage) {
  QMTutorial t;
  t.Init(1, 2, "", "");
  const auto prev = t.menu->FindButton("tutprev"), close = t.menu->FindButton("tutclose"),
             next = t.menu->FindButton("tutnext");
  // The row stands 160 below the page's centre, at y = 460; the two comparisons after it allow the
  // buttons to touch but not to overlap.
  for (const auto& b : {prev, close, next}) EXPECT_FLOAT_EQ(b->y, 300.0f + 160.0f) << b->name;
  EXPECT_LE(prev->x + static_cast<float>(prev->w), close->x);
  EXPECT_LE(close->x + static_cast<float>(close->w), next->x);
  EXPECT_EQ(next->OKButton, 1);
  EXPECT_EQ(t.isActive, 1);
}

TEST_F(TutorialTest, PagingShowsTheRightButtonsAndStopsAtEmptyPages) {
  // Three pages declared, two added.
  QMTutorial t;
  t.Init(1, 3, "", "");
  EXPECT_EQ(t.AddPage("helpimage"), 0);
  EXPECT_EQ(t.AddPage("helpimage2"), 1);
  h->OnTick = [&t] { t.Logic(); };
  Tick();
  EXPECT_EQ(Shown(t), std::vector<std::string>{"TUTNEXT"});
  ClickTutorial(t, "tutnext");
  EXPECT_EQ(t.currPage, 1);
  EXPECT_EQ(Played("TUTNEXT"), 1);
  // The forward button follows the three pages declared, not the two added, so it is still shown
  // on the second page although the third is empty.
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"TUTPREV", "TUTNEXT"}));
  // Forward onto the empty third page: nothing happens, no sound.
  ClickTutorial(t, "tutnext");
  EXPECT_EQ(t.currPage, 1);
  EXPECT_EQ(Played("TUTNEXT"), 1);
  ClickTutorial(t, "tutprev");
  EXPECT_EQ(t.currPage, 0);
  EXPECT_EQ(Played("TUTPREV"), 1);
  // The third page filled: forward reaches it and close replaces forward.
  EXPECT_EQ(t.AddPage("helpimage3"), 2);
  // 0 is also the index the first page got, so the result alone does not tell a refused page from
  // a first one.
  EXPECT_EQ(t.AddPage("helpimage"), 0) << "beyond numPages";
  // Two clicks from page 0: the page that stopped the walk before is now filled, so the second
  // click reaches index 2.
  ClickTutorial(t, "tutnext");
  ClickTutorial(t, "tutnext");
  EXPECT_EQ(t.currPage, 2);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"TUTPREV", "TUTCLOSE"}));
  ClickTutorial(t, "tutclose");
  EXPECT_EQ(t.isActive, 0);
}

TEST_F(TutorialTest, OnePageShowsOnlyCloseAndNoPagesShowNothing) {
  QMTutorial one;
  one.Init(1, 1, "", "logo");
  one.AddPage("helpimage");
  h->OnTick = [&one] { one.Logic(); };
  Tick();
  EXPECT_EQ(Shown(one), std::vector<std::string>{"TUTCLOSE"});
  bool title = false, page = false;
  for (const auto& r : h->Frame()) {
    // The title picture stands 177 above the page's centre, at y = 123, and the page itself at
    // (400, 300).
    title |= r.Op == plat::TDrawOp::Image && r.X == 400 && r.Y == 300 - 177;
    page |= r.Op == plat::TDrawOp::Image && r.X == 400 && r.Y == 300;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(page);

  QMTutorial none;
  none.Init(1, 0, "", "");
  // Replaced before the tick, which would otherwise still run the logic of the first tutorial.
  h->OnTick = [&none] { none.Logic(); };
  Tick();
  EXPECT_TRUE(Shown(none).empty());
  EXPECT_TRUE(h->Frame().empty());
  EXPECT_EQ(none.AddPage("helpimage"), 0);
}

}  // namespace
