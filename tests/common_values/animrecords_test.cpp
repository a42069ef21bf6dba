/*
 * Pins down the binary records in which animations and sine counters are saved. Most tests save an
 * object to a growing stream, compare the bytes or 32-bit words, then load them back and check how
 * far the stream was read. Both records open with a marker word that tells a present object from a
 * missing one, but the two loaders judge it differently. Other tests damage a good record by hand
 * and expect a specific exception, so the loaders must check counts and lengths before filling
 * their tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/animrecords.h"
#include "graphics/animation.h"
#include "graphics/sinecounter.h"
#include "platform/io/stream.h"

namespace {

// Reads back the 32-bit words of a record.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
  // Whole words only: up to three leftover bytes are dropped, so tests that care about the exact
  // length check the byte count separately. Copying avoids reading the bytes through a misaligned
  // pointer.
  std::vector<uint32_t> w(bytes.size() / 4);
  std::memcpy(w.data(), bytes.data(), w.size() * 4);
  return w;
}
// Gives the stored pattern of a float so that it can be compared exactly as a word; 37.5f becomes
// 0x42160000.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// The caller owns the stream. In calls such as Reader(bytes).get() the temporary lives until the
// full expression ends, which is long enough for the load.
std::unique_ptr<plat::TMemoryStream> Reader(std::vector<uint8_t> bytes) {
  return std::make_unique<plat::TMemoryStream>(std::move(bytes));
}

TEST(AnimationRecord, MissingAnimationIsOneZeroWord) {
  auto out = plat::CreateGrowingStream();
  qmSaveTAnimation<TAnimation>(out.get(), nullptr);
  EXPECT_EQ(out->Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  auto in = Reader(out->Bytes());
  EXPECT_EQ(qmLoadTAnimation<TAnimation>(in.get()), nullptr);
  // Only the marker is consumed, so whatever follows in a save file stays in step.
  EXPECT_EQ(in->Pos(), 4);
  // No stream: nothing written, nothing read.
  TAnimation a;
  qmSaveTAnimation(static_cast<TStream*>(nullptr), &a);
  EXPECT_EQ(qmLoadTAnimation<TAnimation>(nullptr), nullptr);
}

TEST(AnimationRecord, LayoutAndRoundTrip) {
  TAnimation a;
  a.Active = 1;
  a.Counter = 37.5f;
  a.Cycle = 1;
  a.Finished = 0;
  a.LeaveActive = 1;
  a.Reverse = 1;
  a.PingPong = 1;
  a.Direction = 0;
  a.LoopTotal = 3;
  a.LoopCount = 2;
  a.Length[0] = 100;
  a.Length[1] = 55;  // beyond TotalPhases: not saved
  auto out = plat::CreateGrowingStream();
  qmSaveTAnimation(out.get(), &a);
  ASSERT_EQ(out->Bytes().size(), 40u);
  // Word 0 is the marker, word 2 the counter as a raw float, word 8 the number of phases, and the
  // phase lengths follow. The size is 36 + 4 * phases, so one phase gives 40 bytes.
  EXPECT_EQ(Words(out->Bytes()), (std::vector<uint32_t>{1, 1, Bits(37.5f), 0, 1, 0, 1, 1, 1, Bits(100.0f)}));

  auto in = Reader(out->Bytes());
  auto b = qmLoadTAnimation<TAnimation>(in.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(in->Pos(), 40);
  EXPECT_EQ(b->Active, 1);
  EXPECT_FLOAT_EQ(b->Counter, 37.5f);
  EXPECT_EQ(b->Cycle, 1);
  EXPECT_EQ(b->LeaveActive, 1);
  EXPECT_EQ(b->Reverse, 1);
  EXPECT_EQ(b->TotalPhases, 1);
  EXPECT_FLOAT_EQ(b->Length[0], 100);
  EXPECT_FLOAT_EQ(b->Length[1], 0);
  // What the record does not carry comes back at the creation values.
  EXPECT_EQ(b->PingPong, 0);
  EXPECT_EQ(b->Direction, 1);
  EXPECT_EQ(b->LoopTotal, 0);
  EXPECT_EQ(b->LoopCount, 0);

  // Fifty phases fill the table exactly.
  a.TotalPhases = 50;
  for (int i = 0; i < 50; ++i) a.Length[i] = static_cast<float>(i);
  auto full = plat::CreateGrowingStream();
  qmSaveTAnimation(full.get(), &a);
  // 36 fixed bytes and 50 floats of 4 bytes; the last slot is then checked after loading to catch
  // a loop that stops one short.
  EXPECT_EQ(full->Bytes().size(), 36u + 200u);
  auto back = qmLoadTAnimation<TAnimation>(Reader(full->Bytes()).get());
  EXPECT_FLOAT_EQ(back->Length[49], 49);
}

TEST(AnimationRecord, AnyNonZeroMarkerMeansPresent) {
  auto out = plat::CreateGrowingStream();
  TAnimation a;
  qmSaveTAnimation(out.get(), &a);
  std::vector<uint8_t> bytes = out->Bytes();
  // Turns the marker word from 1 into 2. The sine counter's loader treats the same marker as
  // missing.
  bytes[0] = 2;
  EXPECT_NE(qmLoadTAnimation<TAnimation>(Reader(bytes).get()), nullptr);
}

TEST(AnimationRecord, DamagedRecordsAreRefusedWithoutOverrun) {
  TAnimation a;
  auto out = plat::CreateGrowingStream();
  qmSaveTAnimation(out.get(), &a);
  const std::vector<uint8_t> good = out->Bytes();  // 40 bytes, N at offset 32

  // 51 is one more than the table holds, and the negative counts would slip past a check of the
  // upper limit alone. 1 << 30 times 4 is 2^32, which becomes 0 in 32-bit arithmetic.
  for (int32_t n : {51, -1, 1 << 30, INT32_MIN}) {
    std::vector<uint8_t> bad = good;
    std::memcpy(&bad[32], &n, 4);
    // With the 4 bytes already there this makes 224, more than the 204 that 51 floats need, so the
    // refusal must come from the count and not from the end of the data.
    for (int i = 0; i < 220; ++i) bad.push_back(0);  // enough floats for 51
    EXPECT_THROW(qmLoadTAnimation<TAnimation>(Reader(bad).get()), TAnimationRecordError) << n;
  }
  // The cuts fall inside the last float, right after the count, among the fixed fields and inside
  // the marker. Here the error is the stream's, not the record's.
  for (size_t cut : {39u, 36u, 20u, 2u}) {
    std::vector<uint8_t> shortRecord(good.begin(), good.begin() + cut);
    EXPECT_THROW(qmLoadTAnimation<TAnimation>(Reader(shortRecord).get()), TStreamReadError) << cut;
  }

  // An animation whose count was broken in memory is never saved past its table.
  a.TotalPhases = 500;
  // A count of 500 is saved as 50 phases and -4 as none, so saving reads nothing outside the
  // table.
  auto clipped = plat::CreateGrowingStream();
  qmSaveTAnimation(clipped.get(), &a);
  EXPECT_EQ(clipped->Bytes().size(), 36u + 200u);
  a.TotalPhases = -4;
  auto none = plat::CreateGrowingStream();
  qmSaveTAnimation(none.get(), &a);
  EXPECT_EQ(none->Bytes().size(), 36u);
}

TEST(SineCounterRecord, WholeNumbersInRecordOrder) {
  TSineCounter s;
  s.Counter = 123.9f;
  s.Speed = 2.5f;
  s.StartPoint = -2.7f;
  s.EndPoint = 360;
  s.ratio = 0.83f;
  s.RunOnce = 1;
  s.Active = 0;
  auto out = plat::CreateGrowingStream();
  qmSaveTSineCounter(out.get(), &s);
  // The order is marker, Counter, EndPoint, ratio, Speed, StartPoint. Fractions are cut towards
  // zero, so -2.7 is stored as -2 and a ratio of 0.83 as 0.
  EXPECT_EQ(Words(out->Bytes()), (std::vector<uint32_t>{1, 123, 360, 0, 2, static_cast<uint32_t>(-2)}));

  auto in = Reader(out->Bytes());
  auto t = qmLoadTSineCounter<TSineCounter>(in.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(in->Pos(), 24);
  EXPECT_FLOAT_EQ(t->Counter, 123);
  EXPECT_FLOAT_EQ(t->Speed, 2);
  EXPECT_FLOAT_EQ(t->StartPoint, -2);
  EXPECT_FLOAT_EQ(t->EndPoint, 360);
  EXPECT_FLOAT_EQ(t->ratio, 0);
  // Active and RunOnce are not in the record: they were saved as 0 and 1 and come back as 1 and 0.
  EXPECT_EQ(t->Active, 1);
  EXPECT_EQ(t->RunOnce, 0);
  // The first Manage after loading recomputes the ratio.
  EXPECT_EQ(t->Manage(), 1);
  // Manage first adds the speed, 123 + 2 = 125, then takes the sine of that many degrees, about
  // 0.819.
  EXPECT_NEAR(t->ratio, std::sin(125 * M_PI / 180), 1e-6);
}

TEST(SineCounterRecord, OnlyMarkerOneIsPresentAndOddValuesSaturate) {
  auto in = Reader({2, 0, 0, 0, 9, 9, 9, 9});
  EXPECT_EQ(qmLoadTSineCounter<TSineCounter>(in.get()), nullptr);
  EXPECT_EQ(in->Pos(), 4);

  auto out = plat::CreateGrowingStream();
  qmSaveTSineCounter<TSineCounter>(out.get(), nullptr);
  EXPECT_EQ(out->Bytes().size(), 4u);

  TSineCounter s;
  s.Counter = 1e20f;
  s.Speed = -INFINITY;
  s.ratio = NAN;
  auto odd = plat::CreateGrowingStream();
  qmSaveTSineCounter(odd.get(), &s);
  const auto w = Words(odd->Bytes());
  // Values too large for an integer stop at its limits and NaN becomes 0, since converting them
  // directly is undefined in C++.
  EXPECT_EQ(w[1], 0x7fffffffu);
  EXPECT_EQ(w[3], 0u);
  EXPECT_EQ(w[4], 0x80000000u);

  // The marker is valid, but only two of the counter's four bytes follow.
  EXPECT_THROW(qmLoadTSineCounter<TSineCounter>(Reader({1, 0, 0, 0, 5, 0}).get()), TStreamReadError);
}

}  // namespace
