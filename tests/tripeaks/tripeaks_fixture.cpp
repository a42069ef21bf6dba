/*
 * Turns card places into a layout file, starts a Tri Peaks game on it from a fixed seed, and feeds
 * it clicks and key presses between ticks. The running game sits in the global GamePlay and Mode()
 * fetches it from there, so Start or StartFile must come before Mode(), SettleDeal or Play.
 * Waiting is counted in game ticks, not in time.
 */
#include "tests/tripeaks/tripeaks_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/particle.h"
#include "graphics/victoryparticles.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"

namespace tripeakstest {

std::vector<TPlace> LooseCards(int n) {
  std::vector<TPlace> places;
  // Card 13 falls in column 3 of row 1: 40 + 222 = 262 across, 60 + 104 = 164 down.
  for (int i = 0; i < n; ++i) places.push_back({40 + 74 * (i % 10), 60 + 104 * (i / 10)});
  return places;
}

std::vector<TPlace> Pyramid(const std::vector<int>& rowLengths) {
  std::vector<TPlace> places;
  for (size_t row = 0; row < rowLengths.size(); ++row) {
    const int n = rowLengths[row];
    // Centres each row on x 375: three cards start at 301, four at 264. The half-card shift of 37
    // therefore needs neighbouring rows whose lengths differ by an odd number.
    const int x0 = 375 - (n - 1) * 37;
    for (int i = 0; i < n; ++i) places.push_back({x0 + 74 * i, 60 + 50 * static_cast<int>(row)});
  }
  return places;
}

std::string WriteLayout(const std::vector<TPlace>& places) {
  // Both statics last for the whole test run, so layouts share one folder and the counter keeps
  // their names apart.
  static int made = 0;
  static const std::string dir = testsupport::MakeTempDir("tripeaks");
  const std::string path = dir + "/layout" + std::to_string(++made) + ".layout";
  std::ofstream out(path, std::ios::binary);
  out << "Tarnwick Card Layout\r\n";
  for (const TPlace& p : places) {
    char angle[32];
    // The # flag keeps the decimal point and trailing zeros, so an angle of 0 is written as
    // 0.00000000; nine digits are enough to restore any float exactly.
    std::snprintf(angle, sizeof angle, "%#.9g", static_cast<double>(p.Angle));
    out << p.X << "," << p.Y << "," << angle << "\r\n";
  }
  return path;
}

std::string StandardLayout(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/layouts/tripeaks/%03d.layout", n);
  return testsupport::BuildDir() + name;
}

namespace {

void DescribeCard(std::ostringstream& out, const TCard& c) {
  // The Bezier is printed as an address, so a card that holds one matches only a description taken
  // with the same object.
  out << c.CardSuit << "/" << c.CardNumber << " o" << c.Opened << " t" << c.HasCardsOnTop << " @" << c.x << ","
      << c.y << " r" << c.RotationAngle << " p" << c.Position << " m" << c.IsMoving << " k" << c.AnimationType
      << " b" << c.Bezier.get() << "\n";
}

}  // namespace

std::string Describe(const TGameModeTripeaks& mode) {
  std::ostringstream out;
  out << "layout " << mode.Cards->Count() << " cp " << mode.Cards->CurrentPosition << "\n";
  for (const auto& c : *mode.Cards) DescribeCard(out, *c);
  out << "stock " << mode.Stock->Cards->Count() << " cp " << mode.Stock->Cards->CurrentPosition << " moving "
      << mode.Stock->MovingCards->Count() << " owner " << mode.Stock->GameMode << "\n";
  for (const auto& c : *mode.Stock->Cards) DescribeCard(out, *c);
  out << "waste ";
  if (mode.Stock->StockCard1) DescribeCard(out, *mode.Stock->StockCard1);
  // The marks are addresses too and differ once cards are copied. They come last so that a caller
  // can cut them off.
  out << "\nmarks " << mode.MarkedCard1.get() << " " << mode.MarkedCard2.get() << "\n";
  return out.str();
}

void TripeaksTest::SetUp() {
  // The skip leaves only this function; a derived SetUp has to test IsSkipped() itself.
  if (!h.HasArt()) GTEST_SKIP() << "no card art in the build folder";
  Game->DataPrefix = testsupport::BuildDir() + "/";  // a bonus play loads its token's effect
  RegisterTripeaksMode();
}

void TripeaksTest::TearDown() { TGamePlay::RegisterGameMode(4, nullptr); }

TGameModeTripeaks& TripeaksTest::Start(const std::vector<TPlace>& places, int seed) {
  return StartFile(WriteLayout(places), seed);
}

TGameModeTripeaks& TripeaksTest::StartFile(const std::string& path, int seed) {
  // Seeded ahead of both Init calls, so that a repeated seed repeats whatever they draw.
  plat::SeedRnd(seed);
  GamePlay.Init(4, 1);
  EXPECT_TRUE(GamePlay.GameMode->Init(path, 0)) << path;
  return Mode();
}

TGameModeTripeaks& TripeaksTest::Mode() const { return dynamic_cast<TGameModeTripeaks&>(*GamePlay.GameMode); }

int TripeaksTest::TickUntil(const std::function<bool()>& pred, int max) {
  // The condition is tested before each tick, so one that already holds gives 0 and nothing moves.
  for (int n = 0; n <= max; ++n) {
    if (pred()) return n;
    h.Tick();
  }
  return -1;
}

void TripeaksTest::SettleDeal() {
  TGameModeTripeaks& m = Mode();
  const int ticks = TickUntil([&] {
    bool flying = false;
    for (const auto& c : *m.Stock->Cards) flying |= c->IsMoving != 0;
    // Resting stock cards alone prove nothing, as they also rest before the fan-out; hence the
    // finished deal and the waste card. An empty stock never yields a waste card and counts as
    // settled without one.
    return m.DealAnimationFinished && !flying && (m.Stock->StockCard1 || m.Stock->Cards->IsEmpty());
  });
  ASSERT_GE(ticks, 0) << "the deal never settled";
}

void TripeaksTest::ClickAt(int x, int y) {
  h.MoveMouse(x, y);
  h.PressLeft();
  h.Tick();
  h.ReleaseLeft();
}

void TripeaksTest::PressDraw() {
  h.PressKey(TTripeaksStock::DrawKey);
  h.Tick();
  h.ReleaseKey(TTripeaksStock::DrawKey);
}

void TripeaksTableTest::SetUp() {
  TripeaksTest::SetUp();
  if (IsSkipped()) return;
  images.SetPath(testsupport::BuildDir() + "/data/graphics/");
  for (const char* name : {"helptextback", "helptextback2", "scoreplus", "scoreminus1"}) images.Load(name, "", -1, 1);
  GamePlay.Score = 0;
  GamePlay.ScoreAdder = 0;
  GamePlay.ShowVictoryParticles = 0;
  states = TState{};
}

void TripeaksTableTest::TearDown() {
  TripeaksTest::TearDown();
  VictoryParticles.reset();
  GamePlay.ShowVictoryParticles = 0;
  states = TState{};
}

TGameModeTripeaks& TripeaksTableTest::Settled(int n, int seed) {
  TGameModeTripeaks& m = Start(LooseCards(n), seed);
  m.CardBackground = 1;
  SettleDeal();
  h.MoveMouse(-100, -100);
  h.Tick();
  h.Sounds.ClearPlayed();
  return m;
}

void TripeaksTableTest::Play(int i) {
  TGameModeTripeaks& m = Mode();
  // Holding the pointer keeps the card alive after the layout list drops it, so the Contains test
  // below compares a valid address.
  const auto card = m.Cards->ValueAtIndex(i);
  Click(*card);
  ASSERT_TRUE(card->IsMoving) << "card " << i << " is no play";
  ASSERT_GE(TickUntil([&] { return !m.Cards->Contains(card.get()); }), 0);
}

}  // namespace tripeakstest
