/*
 * Fixes what streams over files, memory and banks must do: their byte layout, line ends, path
 * prefixes and errors. Layouts are compared with literal bytes, since a mistake made alike in
 * writing and reading would pass a round trip unseen. Where a test reads back a file it has
 * written, the writing stream is closed first, by the end of an inner scope or by Close.
 */
#include "platform/io/stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/io/files.h"
#include "tests/platform_io/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the writer on an empty memory stream and returns the bytes it left there.
Bytes Written(const std::function<void(TStream&)>& write) {
  plat::TMemoryStream s;
  write(s);
  return s.Bytes();
}

struct LayoutCase {
  const char* name;
  std::function<void(TStream&)> write;
  Bytes expected;
};

// The low byte comes first: -2 as a short is 0xFFFE, written FE FF, and -2.5f is 0xC0200000,
// written 00 00 20 C0.
TEST(StreamLayout, EveryTypeIsLittleEndian) {
  const LayoutCase cases[] = {
      {"byte", [](TStream& s) { s.WriteByte(0xAB); }, {0xAB}},
      {"short", [](TStream& s) { s.WriteShort(-2); }, {0xFE, 0xFF}},
      {"short", [](TStream& s) { s.WriteShort(0x1234); }, {0x34, 0x12}},
      {"int", [](TStream& s) { s.WriteInt(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
      {"int", [](TStream& s) { s.WriteInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"long", [](TStream& s) { s.WriteLong(0x0102030405060708LL); },
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {"float", [](TStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"float", [](TStream& s) { s.WriteFloat(-2.5f); }, {0x00, 0x00, 0x20, 0xC0}},
      {"double", [](TStream& s) { s.WriteDouble(1.0); },
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
      {"line", [](TStream& s) { s.WriteLine("ab"); }, {'a', 'b', '\r', '\n'}},
      {"string", [](TStream& s) { s.WriteString("ab"); }, {'a', 'b'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST(StreamLayout, FileRoundTripKeepsEveryValue) {
  TTempDir dir;
  const std::string path = "littleendian::" + (dir / "values.bin");
  {
    auto out = plat::WriteFile(path);
    ASSERT_TRUE(out);
    out->WriteByte(200);
    out->WriteShort(-12345);
    out->WriteInt(-123456789);
    out->WriteLong(-1234567890123456789LL);
    out->WriteFloat(3.25f);
    out->WriteDouble(-0.1);
  }
  // 27 bytes in all: values lie end to end, with no padding and nothing added for the prefix in
  // the path.
  EXPECT_EQ(plat::FileSize(dir / "values.bin"), 1 + 2 + 4 + 8 + 4 + 8);
  auto in = plat::ReadFile(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadByte(), 200);
  EXPECT_EQ(in->ReadShort(), -12345);
  EXPECT_EQ(in->ReadInt(), -123456789);
  EXPECT_EQ(in->ReadLong(), -1234567890123456789LL);
  EXPECT_EQ(in->ReadFloat(), 3.25f);
  // -0.1 has no exact binary form, so it compares equal only if all eight bytes came through.
  EXPECT_EQ(in->ReadDouble(), -0.1);
  EXPECT_TRUE(in->Eof());
}

TEST(StreamLayout, UnsignedReadsOfTheSameBytes) {
  auto s = plat::CreateMemoryStream({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // The first two bytes make 0xFFFE, or 65534, where ReadShort would give -2.
  EXPECT_EQ(s->ReadUShort(), 0xFFFE);
  EXPECT_EQ(s->ReadUInt(), 0xFFFFFFFFu);
}

TEST(StreamErrors, ReadingPastTheEndThrowsTheGameMessage) {
  // Each read finds one byte fewer than it needs.
  const std::pair<size_t, std::function<void(TStream&)>> reads[] = {
      {1, [](TStream& s) { s.ReadByte(); }},   {2, [](TStream& s) { s.ReadShort(); }},
      {4, [](TStream& s) { s.ReadInt(); }},    {8, [](TStream& s) { s.ReadLong(); }},
      {4, [](TStream& s) { s.ReadFloat(); }},  {8, [](TStream& s) { s.ReadDouble(); }},
      {9, [](TStream& s) { s.ReadString(9); }},
  };
  for (const auto& [needed, read] : reads) {
    // Round brackets make this needed - 1 bytes of value 7; braces would make a list of two bytes.
    // For ReadByte the stream is empty.
    auto s = plat::CreateMemoryStream(Bytes(needed - 1, 7));
    try {
      read(*s);
      ADD_FAILURE() << "a read of " << needed << " bytes did not throw";
    } catch (const TStreamReadError& e) {
      EXPECT_STREQ(e.what(), "Error reading from stream");
    }
  }
}

TEST(StreamErrors, TruncatedFileThrowsInsteadOfInventingData) {
  TTempDir dir;
  dir.Put("short.bin", std::string("\x01\x02\x03", 3));
  auto in = plat::ReadFile(dir / "short.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadShort(), 0x0201);
  // One byte is left of the four an int needs.
  EXPECT_THROW(in->ReadInt(), TStreamReadError);
}

TEST(StreamErrors, MissingOrUnopenableFilesGiveNoStream) {
  TTempDir dir;
  EXPECT_EQ(plat::ReadFile(dir / "missing.txt"), nullptr);
  EXPECT_EQ(plat::OpenFile(dir / "missing.txt"), nullptr);
  EXPECT_EQ(plat::ReadFile(dir.Path()), nullptr) << "a folder is not a file";
  EXPECT_EQ(plat::WriteFile(dir / "no/such/folder/x.txt"), nullptr);
  EXPECT_EQ(plat::ReadFile(""), nullptr);
  EXPECT_EQ(plat::LoadBank(dir / "missing.txt"), nullptr);
  // Starts with a byte in it, so the check below shows that a failed load empties the vector.
  Bytes bytes{1};
  EXPECT_FALSE(plat::LoadFileBytes(dir.Path(), bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(StreamLines, AllThreeLineEndsOnFilesAndMemory) {
  // After "four" the first CR LF ends that line and the second ends an empty one. "last" has no
  // line end and must still come out.
  const std::string text = "one\r\ntwo\nthree\rfour\r\n\r\nlast";
  const std::vector<std::string> expected = {"one", "two", "three", "four", "", "last"};
  TTempDir dir;
  dir.Put("lines.txt", text);
  std::vector<std::unique_ptr<TStream>> streams;
  streams.push_back(plat::ReadFile(dir / "lines.txt"));
  streams.push_back(plat::CreateMemoryStream(Bytes(text.begin(), text.end())));
  for (auto& s : streams) {
    ASSERT_TRUE(s);
    std::vector<std::string> lines;
    while (!s->Eof()) lines.push_back(s->ReadLine());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(s->ReadLine(), "") << "reading a line at the end is not an error";
  }
}

TEST(StreamLines, LoneCrAtTheEndAndCrCrLf) {
  // The first CR ends "a"; the second belongs with the LF and ends an empty line. The last CR ends
  // "b" and leaves no further line behind it.
  auto s = plat::CreateMemoryStream(Bytes{'a', '\r', '\r', '\n', 'b', '\r'});
  EXPECT_EQ(s->ReadLine(), "a");
  EXPECT_EQ(s->ReadLine(), "");
  EXPECT_EQ(s->ReadLine(), "b");
  EXPECT_TRUE(s->Eof());
}

TEST(StreamPrefixes, Utf8PrefixOpensThePlainPathAndKeepsTheBytes) {
  TTempDir dir;
  const std::string name = "Zoë ♠.txt";
  {
    auto out = plat::WriteFile("utf8::" + (dir / name));
    ASSERT_TRUE(out);
    out->WriteLine("Zoë ♠ über");
  }
  // WriteLine ends the line with CR LF, and the prefix adds no mark at the file's start.
  EXPECT_EQ(dir.Get(name), "Zoë ♠ über\r\n");
  auto in = plat::ReadFile("littleendian::utf8::" + (dir / name));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadLine(), "Zoë ♠ über");
}

TEST(StreamPrefixes, StrippedInAnyOrderAndCase) {
  // Prefixes come off the front one after another until none is left there. One further along the
  // path stays, and so does "utf8:" with its single colon.
  const std::pair<const char*, const char*> cases[] = {
      {"utf8::a/b.txt", "a/b.txt"},
      {"littleendian::a.bin", "a.bin"},
      {"utf8::littleendian::a", "a"},
      {"littleendian::utf8::a", "a"},
      {"LittleEndian::UTF8::a", "a"},
      {"a/utf8::b", "a/utf8::b"},
      {"utf8:a", "utf8:a"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(plat::StripStreamPrefixes(in), out) << in;
}

TEST(BankStream, ReadsAndWritesOnlyInsideTheBank) {
  // The stream works on this bank itself, not on a copy: writes show in bank.Data, and the later
  // Resize shows in the stream.
  TBank bank(6);
  auto s = plat::CreateBankStream(bank);
  s->WriteInt(0x04030201);
  // The two bytes that fit are written before the throw: 7 and 0, the low half of the int, which
  // ReadShort finds below.
  EXPECT_THROW(s->WriteInt(7), TStreamWriteError) << "only two bytes are left";
  EXPECT_EQ(s->Pos(), 6);
  EXPECT_EQ(bank.Data, (Bytes{1, 2, 3, 4, 7, 0}));
  // Seek holds the position between 0 and the size and returns the place reached.
  EXPECT_EQ(s->Seek(100), 6);
  EXPECT_EQ(s->Seek(-5), 0);
  EXPECT_EQ(s->ReadInt(), 0x04030201);
  EXPECT_EQ(s->ReadShort(), 7);
  EXPECT_THROW(s->ReadByte(), TStreamReadError);
  // A bank that shrinks under its stream is not read past its end.
  bank.Resize(2);
  EXPECT_TRUE(s->Eof());
  // The position was 6 and is drawn back to the new end.
  EXPECT_EQ(s->Pos(), 2);
}

TEST(MemoryStreams, GrowingStreamExtendsAndOverwrites) {
  auto s = plat::CreateGrowingStream();
  s->WriteString("hello");
  s->Seek(1);
  s->WriteString("EY");
  // Place 5 is the end of "hello", so this byte extends the stream where "EY" overwrote places 1
  // and 2.
  s->Seek(5);
  s->WriteByte('!');
  EXPECT_EQ(s->Size(), 6);
  EXPECT_EQ(std::string(s->Bytes().begin(), s->Bytes().end()), "hEYlo!");
  s->Seek(0);
  EXPECT_EQ(s->ReadAll().size(), 6u);
  // Taking the bytes leaves the stream empty, so its other checks must come first.
  EXPECT_EQ(s->TakeBytes().size(), 6u);
  EXPECT_EQ(s->Size(), 0);
}

TEST(MemoryStreams, ReadOnlyMemoryStreamRefusesWrites) {
  auto s = plat::CreateMemoryStream({1, 2});
  EXPECT_THROW(s->WriteByte(3), TStreamWriteError);
  EXPECT_EQ(s->ReadShort(), 0x0201);
}

TEST(FileStreams, ReadWriteStreamMixesReadsAndWrites) {
  TTempDir dir;
  dir.Put("rw.bin", "abcdef");
  {
    auto s = plat::OpenFile(dir / "rw.bin");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReadString(2), "ab");
    // Reads and writes share one position: "ab" was read, so "XY" replaces "cd" and the next read
    // finds "e".
    s->WriteString("XY");
    EXPECT_EQ(s->ReadString(1), "e");
    // Place 6 is the end of the file, so the write makes it two bytes longer.
    s->Seek(6);
    s->WriteString("gh");
    EXPECT_EQ(s->Size(), 8);
    s->Seek(0);
    EXPECT_EQ(s->ReadString(8), "abXYefgh");
    EXPECT_TRUE(s->Eof());
  }
  EXPECT_EQ(dir.Get("rw.bin"), "abXYefgh");
}

TEST(FileStreams, WriteStreamTruncatesAndCannotRead) {
  TTempDir dir;
  dir.Put("t.txt", "old contents");
  auto s = plat::WriteFile(dir / "t.txt");
  ASSERT_TRUE(s);
  s->WriteString("new");
  EXPECT_THROW(s->ReadByte(), TStreamReadError);
  // Closed before the file is read back, so that nothing written is still waiting in a buffer.
  s->Close();
  EXPECT_EQ(dir.Get("t.txt"), "new");
  // A raw Read of nothing returns 0 on a closed stream, while a write throws.
  EXPECT_EQ(s->Read(nullptr, 0), 0u);
  EXPECT_THROW(s->WriteByte(1), TStreamWriteError) << "a closed stream takes nothing";
}

TEST(FileStreams, LoadBankHoldsTheWholeFile) {
  TTempDir dir;
  // The length is given because the leading zero byte would otherwise end the string at once.
  dir.Put("b.bin", std::string("\x00\x01\x02", 3));
  auto bank = plat::LoadBank("utf8::" + (dir / "b.bin"));
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Data, (Bytes{0, 1, 2}));
}

}  // namespace
