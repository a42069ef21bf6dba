// The frame loop, screen switching, the framework keys and pause, driven by
// a scripted event queue and the replaceable clock.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/testreport.h"
#include "common/gamelink.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "core/screen.h"
#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/events.h"
#include "platform/window/keycodes.h"
#include "ui/pointerparticles.h"
#include "tests/core/core_fixture.h"

namespace {

std::vector<std::string> gLog;

// A screen that writes down what the frame loop does to it.
class RecordingScreen : public TScreen {
 public:
  explicit RecordingScreen(const std::string& screenName, bool fadeIn = false) : fadeIn_(fadeIn) {
    name = screenName;
  }
  int PreStart() override {
    gLog.push_back(name + ".PreStart last=" + (Game->LastTScreen ? Game->LastTScreen->name : "none"));
    return TScreen::PreStart();
  }
  int Start() override {
    TScreen::Start();
    if (fadeIn_) Game->GameFade.Init(FADE_SPEED, 0, nullptr, 0, 0, nullptr);
    return 0;
  }
  int Kill() override {
    gLog.push_back(name + ".Kill");
    return TScreen::Kill();
  }
  int Logic() override {
    deltas.push_back(Delta);
    gLog.push_back(name + ".Logic");
    if (onLogic) onLogic();
    return 0;
  }
  int SetEscDestination() override {
    gLog.push_back(name + ".SetEscDestination");
    Game->DestinationTScreen = escTo ? escTo : Game->ExitScreen.get();
    return escLength;
  }
  int SpecificKeys() override {
    ++specificKeys;
    if (KeyHit(plat::kKeyEnter)) ++enters;
    return 0;
  }
  int Draw() override {
    ++draws;
    return 0;
  }

  std::vector<float> deltas;
  std::function<void()> onLogic;
  TScreen* escTo = nullptr;
  int escLength = 0;
  int specificKeys = 0;
  int enters = 0;  // Enter presses the screen took
  int draws = 0;

 private:
  bool fadeIn_;
};

// Counts display switches instead of opening a real window; `onToggle`
// stands for what the window system does meanwhile.
class TestGame : public TQuillmereGame {
 public:
  int ToggleFullScreen() override {
    ++fullScreenToggles;
    if (onToggle) onToggle();
    return 0;
  }
  int fullScreenToggles = 0;
  std::function<void()> onToggle;
};

class LoopTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    clock.Set(10000);
    Game = std::make_unique<TestGame>();
    Game->FixedRateLogic.JitterCorrection = 0;
    Game->FixedRateLogic.Create();
    StartTime = clock.Now();
    a.Start();
    Game->FixedRateLogic.Init();
    gLog.clear();
  }
  TestGame& game() { return static_cast<TestGame&>(*Game); }
  // One pass of the frame loop `ms` after the previous one.
  int Pass(int ms) {
    clock.Advance(ms);
    return Game->MainLogicLoop();
  }
  // Exactly one whole logic tick.
  int Tick() {
    clock.Advance(5);
    return Game->MainLogicLoop();
  }
  static void Press(int key) {
    Post(plat::EVENT_KEYDOWN, key);
    Post(plat::EVENT_KEYUP, key);
  }
  // Posts a quit request and runs up to 200 ticks; the last tick's answer.
  int QuitAndRun() {
    Post(plat::EVENT_APPTERMINATE);
    int result = 1;
    for (int i = 0; i < 200 && result != -1; ++i) result = Tick();
    return result;
  }
  int Count(const std::string& entry) { return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry)); }

  plat::TManualClock clock;
  RecordingScreen a{"A"}, b{"B", true};
};

TEST_F(LoopTest, APassRunsItsWholeTicksAndOneShortTick) {
  Pass(3);
  ASSERT_EQ(a.deltas.size(), 1u);
  EXPECT_NEAR(a.deltas[0], 0.6f, 1e-5);
  a.deltas.clear();
  Pass(100);
  EXPECT_EQ(a.deltas, std::vector<float>(10, 1.0f));
  a.deltas.clear();
  Pass(7);
  ASSERT_EQ(a.deltas.size(), 2u);
  EXPECT_FLOAT_EQ(a.deltas[0], 1.0f);
  EXPECT_NEAR(a.deltas[1], 0.4f, 1e-5);
  a.deltas.clear();
  Pass(0);
  EXPECT_TRUE(a.deltas.empty());
}

TEST_F(LoopTest, InputOfATickIsDrainedBeforeTheScreenLogicAndTheClickTracker) {
  int seenHit = -1, seenMBL = -1;
  a.onLogic = [&] {
    seenHit = KeyHit(81);  // Q without Command stays with the screen
    seenMBL = qmouse.LeftClick();
  };
  Press(81);
  Post(plat::EVENT_MOUSEDOWN, 1);
  Tick();
  EXPECT_EQ(seenHit, 1);
  EXPECT_EQ(seenMBL, 1);
  EXPECT_EQ(Game->TerminatedEvent, 0);
  EXPECT_EQ(a.specificKeys, 1);
}

// Mouse events as the window gets them from the system, into SDL's own queue:
// the drain takes them through the translation into the game's queue.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(LoopTest, EveryPressAndReleaseOfOneBatchReachesATickOfItsOwn) {
  ASSERT_TRUE(plat::AppInit());
  // What the screen's logic sees of the left button, tick by tick.
  struct Seen {
    int held, hit, left, doubleClick, x, y, dragX, dragY;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  a.onLogic = [&] {
    seen.push_back({Game->Mouse.b1, Game->Mouse.h1, qmouse.LeftClick(), qmouse.DoubleClick(), qmouse.x, qmouse.y,
                    qmouse.DragStartX, qmouse.DragStartY});
  };
  constexpr Uint32 kMove = SDL_MOUSEMOTION, kDown = SDL_MOUSEBUTTONDOWN, kUp = SDL_MOUSEBUTTONUP;
  struct Event {
    Uint32 type;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Event> batch;  // all in the queue before one tick
    std::vector<Seen> ticks;
  } cases[] = {
      {"a click",
       {{kMove, 100, 120}, {kDown, 100, 120}, {kUp, 100, 120}},
       {{1, 1, 1, 0, 100, 120, 100, 120}, {0, 0, 0, 0, 100, 120, -1, -1}}},
      {"a double click",
       {{kMove, 300, 200}, {kDown, 300, 200}, {kUp, 300, 200}, {kDown, 300, 200}, {kUp, 300, 200}},
       {{1, 1, 1, 0, 300, 200, 300, 200},
        {0, 0, 0, 0, 300, 200, -1, -1},
        {1, 1, 1, 1, 300, 200, 300, 200},
        {0, 0, 0, 0, 300, 200, -1, -1}}},
      {"a press and a step of 12 px down",
       {{kMove, 400, 300}, {kDown, 400, 300}, {kMove, 400, 312}},
       {{1, 1, 1, 0, 400, 300, 400, 300}, {1, 0, 2, 0, 400, 312, 400, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlushMouse();
    qmouse = QMMouse{};
    Tick();
    seen.clear();
    for (const Event& e : c.batch) PushMouse(e.type, e.x, e.y);
    for (size_t i = 0; i < c.ticks.size(); ++i) Tick();
    ASSERT_EQ(seen.size(), c.ticks.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      const Seen& s = seen[i];
      EXPECT_EQ(s, c.ticks[i]) << "tick " << i + 1 << ": held " << s.held << " hit " << s.hit << " left " << s.left
                               << " double " << s.doubleClick << " at " << s.x << "," << s.y << " drag from "
                               << s.dragX << "," << s.dragY;
    }
  }
}

// The drain takes the pointer's leaving and entering to the drawn pointer:
// no sparkle is made while it is outside, and it comes back where it entered.
// What the screens see of its place and buttons stays as the moves left it.
TEST_F(LoopTest, ThePointerOutsideTheWindowMakesNoSparklesAndComesBackWhereItEntered) {
  TMousePointer& mouse = Game->Mouse;
  mouse.ParticleFunc = PointerParticles;
  Post(plat::EVENT_MOUSEMOVE, 0, 100, 200);
  for (int i = 0; i < 40; ++i) Tick();
  ASSERT_GT(mouse.ParticleList->Count(), 0);

  Post(plat::EVENT_MOUSELEAVE);
  Tick();
  EXPECT_EQ(mouse.ParticleList->Count(), 0);
  for (int i = 0; i < 200; ++i) Tick();
  EXPECT_EQ(mouse.ParticleList->Count(), 0);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouse.y, 200);

  Post(plat::EVENT_MOUSEENTER, 0, 500, 400);
  Tick();
  EXPECT_EQ(mouse.Inside, 1);
  EXPECT_EQ(mouse.x, 500);
  EXPECT_EQ(mouse.y, 400);
  for (int i = 0; i < 40; ++i) Tick();
  ASSERT_GT(mouse.ParticleList->Count(), 0);
  for (auto& p : mouse.ParticleList->Items) EXPECT_GT(p->x, 400);
  mouse.ParticleFunc = nullptr;
  mouse.ParticleList->Clear();
}

// A window moved under the resting pointer, then the pointer moved off it:
// the compositor's leaving, entering where the window now lies and leaving
// again, all read by one tick. The game has the pointer out, and the test
// build's report, written after the frame, ends on that leaving.
TEST_F(LoopTest, ALeavingAfterAnEnteringInOneTickLeavesThePointerOutAndTheReportEndsOnIt) {
  // Lines other tests left waiting for a frame go nowhere.
  TestReportFramePresented();
  TestReportShownFrame();
  ccErrorPath = home_ + "/";
  Game->CurrentTScreen = &a;
  Post(plat::EVENT_MOUSELEAVE);
  Post(plat::EVENT_MOUSEENTER, 0, 317, 226);
  Post(plat::EVENT_MOUSEMOVE, 0, 317, 226);
  Post(plat::EVENT_MOUSELEAVE);
  Tick();
  Game->ScreenDraw();
  EXPECT_EQ(Game->Mouse.Inside, 0);
  const std::string report = ReadText(ccErrorPath + "testreport.txt");
  ccErrorPath.clear();
  if (!TestReportEnabled()) GTEST_SKIP() << "a build without the report";
  EXPECT_EQ(report, "pointer\tleft\npointer\tentered\t317\t226\npointer\tleft\n");
}

TEST_F(LoopTest, CommandQAsksToQuitAndTheExitFadeEndsTheLoop) {
  Post(plat::EVENT_KEYDOWN, 91);
  Press(81);
  Tick();
  EXPECT_EQ(Game->TerminatedEvent, 1);
  Tick();  // the quit request starts the fade-out to the exit screen
  EXPECT_TRUE(Game->Fading());
  EXPECT_EQ(Game->DestinationTScreen, Game->ExitScreen.get());
  int result = 1;
  for (int i = 0; i < 200 && result != -1; ++i) result = Tick();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Game->LastTScreen, &a);
}

TEST_F(LoopTest, AScreenChangeKillsRemembersAndStartsInThisOrder) {
  a.onLogic = [&] {
    if (Game->DestinationTScreen) return;
    Game->DestinationTScreen = &b;
    Game->GameFade.Init(FADE_SPEED, 1, nullptr, 0, 0, nullptr);
  };
  Tick();
  gLog.clear();
  for (int i = 0; i < 99; ++i) Tick();  // the old screen is frozen while it fades out
  EXPECT_EQ(Count("A.Logic"), 0);
  Tick();  // the fade-out completes: change and the new screen's first logic, same tick
  EXPECT_EQ(gLog, (std::vector<std::string>{"A.Kill", "B.PreStart last=A", "B.Logic"}));
  EXPECT_EQ(Game->CurrentTScreen, &b);
  gLog.clear();
  for (int i = 0; i < 99; ++i) Tick();  // B's fade-in holds its logic
  EXPECT_EQ(Count("B.Logic"), 0);
  Tick();
  Tick();
  EXPECT_GE(Count("B.Logic"), 1);
}

TEST_F(LoopTest, AKeyDuringAFadeOutCompletesItAndTheChangeFollowsInTheSameTick) {
  Game->DestinationTScreen = &b;
  Game->GameFade.Init(FADE_SPEED, 1, nullptr, 0, 0, nullptr);
  Tick();
  Press(65);
  Tick();
  EXPECT_EQ(gLog.at(0), "A.Kill");
  EXPECT_EQ(Game->CurrentTScreen, &b);
}

TEST_F(LoopTest, AChangeWithoutDestinationIsFatalAndNamesTheScreen) {
  Game->GameFade.Init(FADE_SPEED, 1, nullptr, 0, 0, nullptr);
  Game->GameFade.Finish();
  try {
    Tick();
    FAIL() << "no error";
  } catch (const TRunTimeError& e) {
    EXPECT_STREQ(e.what(), "Screen 'A' does not have a destination screen set!");
  }
}

TEST_F(LoopTest, TheExitScreenEndsTheLoopOnTheNextTick) {
  Game->Fade = 0;
  a.onLogic = [&] {
    Game->DestinationTScreen = Game->ExitScreen.get();
    Game->GameFade.Init(FADE_SPEED, 1, nullptr, 0, 0, nullptr);
  };
  EXPECT_EQ(Tick(), 1);  // with fades off the change follows in the same tick
  EXPECT_EQ(Game->CurrentTScreen, Game->ExitScreen.get());
  EXPECT_EQ(Game->InstantExit, 1);
  EXPECT_EQ(Count("A.Kill"), 1);
  EXPECT_EQ(Tick(), -1);
}

TEST_F(LoopTest, EscFinishesAFadeElseUnpausesElseIsLeftToTheScreenElseFadesOut) {
  // A running fade-in is finished and marked aborted.
  Game->GameFade.Init(FADE_SPEED, 0, nullptr, 0, 0, nullptr);
  Press(27);
  Tick();
  EXPECT_FALSE(Game->Fading());
  EXPECT_EQ(Game->GameFade.FadeInAborted, 1);

  // Paused: Esc only resumes.
  Press(80);
  Tick();
  ASSERT_EQ(Game->Paused, 1);
  Press(27);
  Tick();
  EXPECT_EQ(Game->Paused, 0);
  EXPECT_FALSE(Game->Fading());

  // Left to the screen: the hit is put back for it.
  Game->IgnoreEscapeKey = 1;
  int seen = 0;
  a.onLogic = [&] { seen = KeyHit(27); };
  Press(27);
  Tick();
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(Game->Fading());
  a.onLogic = nullptr;

  // Otherwise the screen names its destination and its fade length.
  Game->IgnoreEscapeKey = 0;
  a.escTo = &b;
  a.escLength = 1500;
  Press(27);
  Tick();
  EXPECT_EQ(Count("A.SetEscDestination"), 1);
  EXPECT_TRUE(Game->Fading());
  EXPECT_EQ(Game->GameFade.Length, 300);
  EXPECT_EQ(Game->DestinationTScreen, &b);
}

TEST_F(LoopTest, ASkippedFrameDrawsNothingAndOnlyThatFrameIsSkipped) {
  Game->CurrentTScreen = &a;
  Game->NoDraw = 1;
  Game->ScreenDraw();
  EXPECT_EQ(a.draws, 0);
  EXPECT_EQ(Game->NoDraw, 0) << "the skip is used up";
  Game->ScreenDraw();
  EXPECT_EQ(a.draws, 1);
}

TEST_F(LoopTest, TheOldScreenRunsDuringAFadeOnlyWhenTheFadeAllowsIt) {
  for (int allowAnim : {0, 1}) {
    gLog.clear();
    Game->GameFade.Init(FADE_SPEED, 1, nullptr, allowAnim, 0, nullptr);
    Game->DestinationTScreen = &b;
    for (int i = 0; i < 10; ++i) Tick();
    ASSERT_TRUE(Game->Fading()) << "the fade runs for " << FADE_SPEED << " ms";
    EXPECT_EQ(Count("A.Logic"), allowAnim ? 10 : 0) << "allowAnim " << allowAnim;
    Game->GameFade.Active = 0;  // dropped, not finished: no screen change
  }
}

TEST_F(LoopTest, BlockedKeysLeaveEscAndPauseToTheTextField) {
  for (int blocked : {1, 0}) {
    gLog.clear();
    Game->BlockKeys = blocked;
    Press(80);  // pause
    Tick();
    EXPECT_EQ(Game->Paused, blocked ? 0 : 1) << "blocked " << blocked;
    if (Game->Paused) {
      Press(80);
      Tick();
    }
    Press(27);
    Tick();
    EXPECT_EQ(Count("A.SetEscDestination"), blocked ? 0 : 1) << "blocked " << blocked;
    EXPECT_EQ(Game->Fading(), !blocked) << "blocked " << blocked;
    // What the framework did not take is still there for the field.
    if (blocked) {
      EXPECT_EQ(KeyHit(27), 1);
    }
  }
}

TEST_F(LoopTest, PauseAndSuspendStopTheLogicOnlyAfterTheFirstFiveSeconds) {
  Press(80);
  Tick();
  EXPECT_EQ(Game->Paused, 1);
  gLog.clear();
  Tick();
  EXPECT_EQ(Count("A.Logic"), 1);  // still within 5000 ms of start-up
  clock.Set(StartTime + 5001);
  Game->FixedRateLogic.Init();
  gLog.clear();
  EXPECT_EQ(Tick(), 1);
  EXPECT_EQ(Count("A.Logic"), 0);
  const int keysBefore = a.specificKeys;
  Post(plat::EVENT_MOUSEDOWN, 1);  // a click resumes and is used up
  Tick();
  EXPECT_EQ(a.specificKeys, keysBefore + 1);  // called again once resumed
  EXPECT_EQ(Game->Paused, 0);
  EXPECT_EQ(Game->Mouse.h1, 0);

  Post(plat::EVENT_APPSUSPEND);
  gLog.clear();
  Tick();
  EXPECT_EQ(Game->Suspended, 1);
  EXPECT_EQ(Count("A.Logic"), 0);
  Post(plat::EVENT_APPRESUME);
  Tick();
  EXPECT_EQ(Game->Suspended, 0);
  EXPECT_GE(Count("A.Logic"), 1);
}

// The focus lost, then given back: with a click in the same batch (a
// compositor gives the keyboard back for a click in the window), that click
// ends the pause the loss made in full screen; given back alone, the pause
// stays until the player ends it. Windowed the loss makes no pause, and the
// click that comes with the focus is used up.
TEST_F(LoopTest, AClickThatBringsTheFocusBackEndsThePauseTheLossMade) {
  struct TCase {
    const char* name;
    int fullScreen;
    bool clickWithFocus;
    int pausedAfter;
  };
  for (const TCase& c : {TCase{"full screen, a click with the focus", 1, true, 0},
                         TCase{"full screen, the focus alone", 1, false, 1},
                         TCase{"windowed, a click with the focus", 0, true, 0}}) {
    SCOPED_TRACE(c.name);
    clock.Set(StartTime + 5001);
    Game->FixedRateLogic.Init();
    Game->FullScreen = c.fullScreen;
    Game->PauseOnLossOfFullScreenFocus = 1;
    Post(plat::EVENT_APPSUSPEND);
    Tick();
    ASSERT_EQ(Game->Suspended, 1);
    ASSERT_EQ(Game->Paused, c.fullScreen);
    Post(plat::EVENT_APPRESUME);
    if (c.clickWithFocus) {
      Post(plat::EVENT_MOUSEDOWN, 1);
      Post(plat::EVENT_MOUSEUP, 1);
    }
    Tick();
    Tick();
    EXPECT_EQ(Game->Suspended, 0);
    EXPECT_EQ(Game->Paused, c.pausedAfter);
    EXPECT_EQ(Game->Mouse.h1, 0);
    if (Game->Paused) {
      Post(plat::EVENT_MOUSEDOWN, 1);
      Post(plat::EVENT_MOUSEUP, 1);
      Tick();
      Tick();
      EXPECT_EQ(Game->Paused, 0) << "a click on the paused game";
    }
  }
}

// A quit request (a logout's SIGTERM, the close box) while the game is paused
// or its window has lost the focus still fades out and ends the loop.
TEST_F(LoopTest, AQuitRequestEndsTheLoopWhilePaused) {
  clock.Set(StartTime + 5001);
  Game->FixedRateLogic.Init();
  Press(80);
  Tick();
  ASSERT_EQ(Game->Paused, 1);
  EXPECT_EQ(QuitAndRun(), -1);
  EXPECT_EQ(Game->CurrentTScreen, Game->ExitScreen.get());
}

// The close box pressed while a screen fades in (the title just after
// start-up) or while one fades out toward another screen still ends the run.
TEST_F(LoopTest, AQuitRequestDuringAScreenFadeEndsTheLoop) {
  for (const bool out : {false, true}) {
    SCOPED_TRACE(out ? "fading out toward B" : "fading in");
    Game->CurrentTScreen = &a;
    Game->DestinationTScreen = out ? &b : nullptr;
    Game->GameFade.Init(FADE_SPEED, out ? 1 : 0, nullptr, 0, 0, nullptr);
    Tick();
    ASSERT_EQ(Game->GameFade.Active, 1);
    EXPECT_EQ(QuitAndRun(), -1);
    EXPECT_EQ(Game->CurrentTScreen, Game->ExitScreen.get());
    EXPECT_EQ(Count("B.PreStart last=A"), 0);
    Game->GameFade.Active = 0;
    Game->InstantExit = 0;
    gLog.clear();
  }
}

TEST_F(LoopTest, AQuitRequestEndsTheLoopInTheBackground) {
  clock.Set(StartTime + 5001);
  Game->FixedRateLogic.Init();
  Post(plat::EVENT_APPSUSPEND);
  Tick();
  ASSERT_EQ(Game->Suspended, 1);
  EXPECT_EQ(QuitAndRun(), -1);
  EXPECT_EQ(Game->CurrentTScreen, Game->ExitScreen.get());
}

TEST_F(LoopTest, AltEnterTogglesFullScreenOncePerHold) {
  Post(plat::EVENT_KEYDOWN, 164);
  Post(plat::EVENT_KEYDOWN, 13);
  Tick();
  for (int i = 0; i < 5; ++i) {
    Post(plat::EVENT_KEYREPEAT, 13);
    Tick();
  }
  EXPECT_EQ(game().fullScreenToggles, 1);
  Post(plat::EVENT_KEYUP, 13);
  Post(plat::EVENT_KEYDOWN, 165);
  Post(plat::EVENT_KEYDOWN, 13);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 2);
}

// Alt held through a switch to full screen and back, Enter tapped for each
// (down and up within one tick's events). Each switch makes a new window:
// SDL lets go of every key as the old one closes and presses the modifiers
// still held again once the new one has the keyboard, while the game flushes
// the queue as the window opens, its keys after the switch, and again as the
// focus comes back. Each tap is an Alt+Enter, never an Enter for the screen;
// with the Alt let go, an Enter is one.
TEST_F(LoopTest, AnAltHeldAcrossSwitchesMakesEachEnterTapAnAltEnter) {
  Game->CurrentTScreen = &a;
  bool keyboardAtOnce = true;
  game().onToggle = [&] {
    Post(plat::EVENT_KEYUP, plat::kKeyLeftAlt);
    Post(plat::EVENT_KEYUP, plat::kKeyEnter);
    if (keyboardAtOnce) {
      Post(plat::EVENT_APPRESUME);
      Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
    }
    ccDisablePolledInput();  // as the new window opens
  };
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
  Tick();
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 1);

  // The next window gets the keyboard only later, the focus gone meanwhile:
  // the Alt comes back with the focus, and the flush for the focus coming
  // back follows in the same tick.
  keyboardAtOnce = false;
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 2);
  Post(plat::EVENT_APPSUSPEND);
  Tick();
  Post(plat::EVENT_APPRESUME);
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
  Tick();
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 3);
  EXPECT_EQ(a.enters, 0);

  Post(plat::EVENT_KEYUP, plat::kKeyLeftAlt);
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 3);
  EXPECT_EQ(a.enters, 1);
}

// An Alt pressed during a fade-out (which it ends) and held through the
// change of screen: the change, the new screen's start and its fade-in each
// flush the keys. The Enter after it is an Alt+Enter.
TEST_F(LoopTest, AnAltHeldThroughAChangeOfScreenMakesTheNextEnterAnAltEnter) {
  Game->CurrentTScreen = &a;
  a.onLogic = [&] {
    if (Game->DestinationTScreen) return;
    Game->DestinationTScreen = &b;
    Game->GameFade.Init(FADE_SPEED, 1, nullptr, 0, 0, nullptr);
  };
  Tick();
  Post(plat::EVENT_KEYDOWN, plat::kKeyRightAlt);
  Tick();
  ASSERT_EQ(Game->CurrentTScreen, &b);
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 1);
  EXPECT_EQ(b.enters, 0);
}

// A rolled Alt+Enter: the Alt let go a moment after the Enter went down,
// before the Enter came up, all within one tick's events. By the tick's
// check the Alt is up, yet the Enter was pressed while it was held: a
// switch, never an Enter for the screen (on the title it would open the
// game's chooser, on a "Leave this game?" box answer Yes).
TEST_F(LoopTest, AnEnterPressedWhileAltWasHeldIsAnAltEnterHoweverSoonAltComesUp) {
  Game->CurrentTScreen = &a;
  for (const int alt : {plat::kKeyLeftAlt, plat::kKeyRightAlt}) {
    SCOPED_TRACE(alt);
    const int before = game().fullScreenToggles;
    Post(plat::EVENT_KEYDOWN, alt);
    Post(plat::EVENT_KEYDOWN, plat::kKeyEnter);
    Post(plat::EVENT_KEYCHAR, plat::kKeyEnter);
    Post(plat::EVENT_KEYUP, alt);
    Post(plat::EVENT_KEYUP, plat::kKeyEnter);
    Tick();
    EXPECT_EQ(game().fullScreenToggles, before + 1);
    EXPECT_EQ(a.enters, 0);
    EXPECT_EQ(GetChar(), 0);
  }
  // The Alt let go just before the Enter: a plain Enter.
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
  Post(plat::EVENT_KEYUP, plat::kKeyLeftAlt);
  Press(plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 2);
  EXPECT_EQ(a.enters, 1);
}

// A text field has the keyboard (the framework's keys stop, so that P and
// Esc are typed). Alt+Enter is still a switch and never the field's OK: the
// Enter it types, and that of its repeats, go nowhere, and what was typed
// before it stays for the field to take. Letters, P and Esc still reach it,
// and a plain Enter is its OK.
TEST_F(LoopTest, AltEnterInATextFieldSwitchesAndKeepsWhatWasTyped) {
  Game->CurrentTScreen = &a;
  Game->BlockKeys = 1;
  for (const int c : {'B', 'o'}) Post(plat::EVENT_KEYCHAR, c);
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
  Post(plat::EVENT_KEYDOWN, plat::kKeyEnter);
  Post(plat::EVENT_KEYCHAR, plat::kKeyEnter);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 1);
  for (int i = 0; i < 3; ++i) {
    Post(plat::EVENT_KEYREPEAT, plat::kKeyEnter);
    Post(plat::EVENT_KEYCHAR, plat::kKeyEnter);
  }
  Post(plat::EVENT_KEYUP, plat::kKeyEnter);
  Post(plat::EVENT_KEYUP, plat::kKeyLeftAlt);
  Press('P');
  Post(plat::EVENT_KEYCHAR, 'p');
  Post(plat::EVENT_KEYCHAR, plat::kKeyEsc);
  Tick();
  EXPECT_EQ(game().fullScreenToggles, 1);
  EXPECT_EQ(Game->Paused, 0);
  std::string typed;
  for (int c; (c = GetChar()) != 0;) typed += static_cast<char>(c);
  EXPECT_EQ(typed, "Bop\x1b");
  EXPECT_EQ(a.specificKeys, 0);

  Press(plat::kKeyEnter);
  Post(plat::EVENT_KEYCHAR, plat::kKeyEnter);
  Tick();
  EXPECT_EQ(GetChar(), plat::kKeyEnter);
  EXPECT_EQ(game().fullScreenToggles, 1);
}

TEST_F(LoopTest, FrameworkKeysAreOffInThisGame) {
  Game->IgnoreFrameworkKeys = 1;
  Game->IgnoreDebugKey = 1;
  for (int key : {70, 77, 83, 86, 68}) Press(key);
  Tick();
  EXPECT_EQ(Game->Music, 1);
  EXPECT_EQ(Game->Sound, 1);
  EXPECT_EQ(Game->Debug, 0);
  EXPECT_EQ(game().fullScreenToggles, 0);
}

}  // namespace
