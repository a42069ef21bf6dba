// Decoding ahead on worker threads: a loader asking for bytes equal to
// those queued gets what a worker made of them, once; anything else (bytes
// never queued, a decoding that failed, work dropped) leaves the loader to
// decode the bytes itself.
#include "platform/io/decodeahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <optional>
#include <string>

namespace {

using TDecoder = plat::TDecodeAhead<std::optional<std::string>>;

plat::TDecodeBytes Bytes(const std::string& text) {
  return std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
}

// "Decodes" text by upper-casing it; "bad" fails.
std::optional<std::string> Decode(const std::vector<uint8_t>& bytes, std::atomic<int>& calls) {
  ++calls;
  std::string text(bytes.begin(), bytes.end());
  if (text == "bad") return std::nullopt;
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(DecodeAhead, EqualBytesTakeTheirResultOnceAndEverythingElseIsLeftToTheLoader) {
  std::atomic<int> calls = 0;
  TDecoder decoder([&](const std::vector<uint8_t>& bytes) { return Decode(bytes, calls); });
  for (const char* text : {"one", "two", "bad", "three"}) decoder.Add(Bytes(text));
  decoder.Add(nullptr);  // an unreadable file queues nothing
  decoder.WaitDone();

  // Equal bytes in another buffer, in another order than queued.
  const std::string three = "three", one = "one", bad = "bad", other = "four";
  EXPECT_EQ(decoder.Take(three.data(), three.size()), "THREE");
  EXPECT_EQ(decoder.Take(one.data(), one.size()), "ONE");
  EXPECT_EQ(decoder.Take(one.data(), one.size()), std::nullopt) << "taken once";
  EXPECT_EQ(decoder.Take(bad.data(), bad.size()), std::nullopt) << "a failure is decoded again by its loader";
  EXPECT_EQ(decoder.Take(other.data(), other.size()), std::nullopt) << "never queued";
  EXPECT_EQ(decoder.Taken(), 2);

  // "two" was never asked for: dropping forgets it, and a later ask for it
  // finds nothing.
  EXPECT_TRUE(decoder.Drop());
  const std::string two = "two";
  EXPECT_EQ(decoder.Take(two.data(), two.size()), std::nullopt);
  EXPECT_FALSE(decoder.Drop()) << "nothing left";
  EXPECT_EQ(calls.load(), 4);

  // Work can be queued again after a drop.
  decoder.Add(Bytes("again"));
  decoder.WaitDone();
  const std::string again = "again";
  EXPECT_EQ(decoder.Take(again.data(), again.size()), "AGAIN");
}

TEST(DecodeAhead, WorkersStartedBeforeAnyBytesDecodeWhatIsQueuedLater) {
  std::atomic<int> calls = 0;
  TDecoder decoder([&](const std::vector<uint8_t>& bytes) { return Decode(bytes, calls); });
  decoder.Start();
  decoder.Start();  // started already: nothing more
  decoder.Add(Bytes("late"));
  decoder.WaitDone();
  const std::string late = "late";
  EXPECT_EQ(decoder.Take(late.data(), late.size()), "LATE");
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(decoder.Drop()) << "its workers stopped";
}

TEST(DecodeAhead, ManyBytesDecodedWhileTheyAreTakenGiveEachItsOwnResult) {
  std::atomic<int> calls = 0;
  TDecoder decoder([&](const std::vector<uint8_t>& bytes) { return Decode(bytes, calls); });
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) texts.push_back("item" + std::to_string(i));
  for (const std::string& text : texts) decoder.Add(Bytes(text));
  int ahead = 0;
  for (const std::string& text : texts) {
    std::optional<std::string> got = decoder.Take(text.data(), text.size());
    if (!got) continue;  // no worker had begun: the loader decodes it
    ++ahead;
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(*got, upper);
  }
  EXPECT_EQ(decoder.Taken(), ahead);
  decoder.Drop();
}

}  // namespace
