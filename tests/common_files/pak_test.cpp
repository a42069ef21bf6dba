// The pak reader: both layouts item by item, and every kind of damage.
#include <gtest/gtest.h>

#include "common/pakfile.h"
#include "platform/io/stream.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// Feeds raw file bytes through an in-memory stream to a new reader, so most tests need no file on
// disk. An exception from ReadFromStream passes through, and ErrorOf depends on that.
std::unique_ptr<TPakFile> ReadPak(const std::string& bytes) {
  auto stream = plat::CreateMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  auto pak = std::make_unique<TPakFile>();
  pak->ReadFromStream(*stream);
  return pak;
}

// Built from a begin and end pair, so zero bytes inside the data survive and the lengths can be
// compared as well.
std::string DataOf(const TPakItem& item) { return std::string(item.Data.Data.begin(), item.Data.Data.end()); }

// Text that compresses well but is not trivial.
std::string Sample(size_t size) {
  // The generator has a fixed start value and unsigned arithmetic that wraps at 32 bits, so a
  // given size yields the same text on every run. Bits 16 to 18 pick the letter: the first step
  // gives x = 3554416254, x >> 16 is 54236, its low three bits are 4, and the text starts with
  // 'e'. The result holds only the letters a to h, never a NUL, which the cut-stream test relies
  // on.
  std::string s;
  uint32_t x = 12345;
  while (s.size() < size) {
    x = x * 1103515245 + 12345;
    s += "abcdefgh"[(x >> 16) & 7];
  }
  return s;
}

// The text of the error reading these bytes raises, or "" when none.
std::string ErrorOf(const std::string& bytes) {
  // The reader itself is thrown away; only the exception text matters here. Since "" stands for
  // success, a damaged file that reads without complaint fails against the non-empty text its case
  // expects.
  try {
    ReadPak(bytes);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Fields are the name, the data and the type number. Names holding NULs are given with an explicit
// length (11 letters and 3 NULs make 14), because a std::string built from a plain literal would
// stop at the first NUL. The empty item checks that a size of zero is accepted and does not
// disturb the item after it.
const std::vector<TPakBuilder::Item> kItems = {
    {"  Title.PNG", std::string("\x89PNG\r\n\x1a\n", 8) + Sample(500), 2},
    {std::string("calibri.ttf\0\0\0", 14), Sample(3000), 3},
    {"empty.dat", "", 0},
    {std::string("mid\0dle.txt", 11), "text", 1},
};

// Shared by the tests of both layouts, so the two must yield the same names, data and order from
// kItems.
void ExpectSampleItems(const TPakFile& pak) {
  // Stops this helper before it indexes a list that is too short. It returns only from the helper,
  // so the calling test still goes on to its next statement.
  ASSERT_EQ(pak.Items.size(), 4u);
  EXPECT_EQ(pak.Items[0]->Name, "Title.PNG");  // blanks trimmed, case kept
  EXPECT_EQ(pak.Items[0]->VarType, 2);
  EXPECT_EQ(DataOf(*pak.Items[0]), kItems[0].data);
  EXPECT_EQ(pak.Items[1]->Name, "calibri.ttf");  // NUL filler trimmed
  EXPECT_EQ(DataOf(*pak.Items[1]), kItems[1].data);
  EXPECT_EQ(pak.Items[2]->Name, "empty.dat");
  EXPECT_TRUE(pak.Items[2]->Data.Data.empty());
  EXPECT_EQ(pak.Items[3]->Name, std::string("mid\0dle.txt", 11));  // inner NUL stays
  EXPECT_EQ(DataOf(*pak.Items[3]), "text");
}

TEST(PakFile, ReadsVersionOneItemByItem) { ExpectSampleItems(*ReadPak(TPakBuilder::V1(kItems))); }

TEST(PakFile, ReadsVersionOneOneItemByItemWhateverTheOffsets) {
  // The same four items must come out with 0 and with -77777, so the reader has to find the data
  // by its order in the file and not by the value varied here.
  ExpectSampleItems(*ReadPak(TPakBuilder::V11(kItems, 0)));
  ExpectSampleItems(*ReadPak(TPakBuilder::V11(kItems, -77777)));
}

TEST(PakFile, EmptyPaksAndTrailingBytes) {
  EXPECT_TRUE(ReadPak(TPakBuilder::V1({}))->Items.empty());
  EXPECT_TRUE(ReadPak(TPakBuilder::V11({}))->Items.empty());
  // Bytes after the last item are never looked at.
  EXPECT_EQ(ReadPak(TPakBuilder::V1(kItems) + "garbage")->Items.size(), 4u);
}

TEST(PakFile, CreateReadsAFileAndSkipsAMissingOne) {
  TScratchDir dir;
  dir.Put("data.pak", TPakBuilder::V11(kItems));
  auto pak = TPakFile::Create(dir / "data.pak");
  ASSERT_TRUE(pak);
  ExpectSampleItems(*pak);
  // A missing file is reported by a null pointer, not by an exception, so callers have to test the
  // result before using it.
  EXPECT_EQ(TPakFile::Create(dir / "none.pak"), nullptr);
}

// The low 16 bits hold the number before the dot and the high 16 bits the one after it: 0x00020001
// has 1 low and 2 high, giving "1.2", while a plain 2 gives "2.0".
TEST(PakFile, VersionText) {
  EXPECT_EQ(VersionString(1), "1.0");
  EXPECT_EQ(VersionString(0x00010001), "1.1");
  EXPECT_EQ(VersionString(2), "2.0");
  EXPECT_EQ(VersionString(0x00020001), "1.2");
}

TEST(PakFile, RefusesDamagedFilesWithAClearError) {
  const std::string good1 = TPakBuilder::V1(kItems);
  const std::string good11 = TPakBuilder::V11(kItems);
  // A valid compressed block, so that in the rows using it the false number is the only thing
  // wrong.
  const std::string zipped = Zip("hello");
  // One table entry is 272 bytes: four 4-byte numbers and a name field of 256. This table
  // therefore inflates to exactly one blank entry, and the row that claims two entries states 2 *
  // 272 = 544.
  const std::string table = Zip(std::string(272, '\0'));

  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // the whole text, or its start when it ends in "..."
  };
  // Rows build the header by hand. In version 1 an item is a 52-byte name, a number, the packed
  // size and the real size; in 1.1 the count is followed by the packed and the real size of the
  // table. Sizes that are negative or larger than the file can back up must end in the damage
  // error, while running out of table entries or header bytes shows up as the stream's own read
  // error.
  const std::vector<Case> cases = {
      {"magic in another order", "PAK!" + good1.substr(4), "TPakFile::Invalid pak file"},
      {"magic stored big-endian", std::string("KAP!") + good1.substr(4), "TPakFile::Invalid pak file"},
      {"version 2", TPakBuilder().Header(2).Int(0).bytes, "TPakFile::Unsupported pakfile version 2.0"},
      {"version 1.2", TPakBuilder().Header(0x00020001).Int(0).bytes, "TPakFile::Unsupported pakfile version 1.2"},
      {"empty file", "", "Error reading from stream"},
      {"header cut short", good1.substr(0, 6), "Error reading from stream"},
      {"v1 negative count", TPakBuilder().Header(1).Int(-1).bytes, "TPakFile::Damaged pak file..."},
      {"v1 count larger than the file", TPakBuilder().Header(1).Int(0x7FFFFFFF).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1 item cut short", good1.substr(0, good1.size() - 10), "TPakFile::Damaged pak file..."},
      {"v1 negative packed size",
       TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(-5).Int(5).Raw(zipped).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1 negative size",
       TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(int32_t(zipped.size())).Int(-1).Raw(zipped).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1 lying size",
       TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(int32_t(zipped.size())).Int(0x7FFFFFFF).Raw(zipped)
           .bytes,
       "TPakFile::Damaged pak file..."},
      {"v1 lying packed size",
       TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(0x7FFFFFF0).Int(5).Raw(zipped).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1.1 negative count", TPakBuilder().Header(0x00010001).Int(-3).Int(0).Int(0).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1.1 table cut short", good11.substr(0, 30), "TPakFile::Damaged pak file..."},
      {"v1.1 negative table size",
       TPakBuilder().Header(0x00010001).Int(1).Int(int32_t(table.size())).Int(-272).Raw(table).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1.1 lying table size",
       TPakBuilder().Header(0x00010001).Int(1).Int(int32_t(table.size())).Int(0x7FFFFFFF).Raw(table).bytes,
       "TPakFile::Damaged pak file..."},
      {"v1.1 table shorter than its entries",
       TPakBuilder().Header(0x00010001).Int(2).Int(int32_t(table.size())).Int(544).Raw(table).bytes,
       "Error reading from stream"},
      {"v1.1 huge count", TPakBuilder().Header(0x00010001).Int(0x7FFFFFFF).Int(int32_t(table.size())).Int(272)
                              .Raw(table).bytes,
       "Error reading from stream"},
      {"v1.1 item cut short", good11.substr(0, good11.size() - 3), "TPakFile::Damaged pak file..."},
  };
  for (const Case& c : cases) {
    const std::string got = ErrorOf(c.bytes);
    const std::string want = c.error;
    // The length test comes first because size() - 3 is unsigned and would wrap for a shorter
    // text. For "TPakFile::Damaged pak file..." the dots are dropped and the first 26 characters
    // are compared, leaving the reader free to add details after them.
    if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0) {
      EXPECT_EQ(got.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << c.what << ": " << got;
    } else {
      EXPECT_EQ(got, want) << c.what;
    }
  }
}

TEST(PakFile, NegativeOrLyingSizesInTheTableAreRefused) {
  // Builds one 272-byte entry in which only the packed size and the real size vary; the other two
  // numbers stay zero.
  auto table_entry = [](int32_t size, int32_t realSize) {
    return TPakBuilder().Int(size).Int(0).Int(realSize).Int(0).Name("x", 256).bytes;
  };
  const std::string block = Zip("hello");
  // The element type is deduced from the first pair, which is why that one is spelled out and the
  // rest are bare braces. 1 << 30 claims a gigabyte for a block of a few bytes.
  for (auto [size, realSize] : {std::pair{-1, 5}, {int32_t(block.size()), -1}, {int32_t(block.size()), 1 << 30},
                                {1 << 30, 5}}) {
    // The table is packed properly and its header sizes are true, so the refusal has to come from
    // checking the entry inside it.
    const std::string table = Zip(table_entry(size, realSize));
    const std::string bytes =
        TPakBuilder().Header(0x00010001).Int(1).Int(int32_t(table.size())).Int(272).Raw(table).Raw(block).bytes;
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test; otherwise the result is npos.
    EXPECT_EQ(ErrorOf(bytes).rfind("TPakFile::Damaged pak file", 0), 0u) << size << " " << realSize;
  }
}

TEST(PakFile, DamagedZlibDataGivesAZeroFilledItem) {
  const std::string original = Sample(4000);
  const std::string packed = Zip(original);
  // Not zlib at all: nothing inflates, the item is all zeros of its size.
  auto garbage = TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(16).Int(100).Raw(std::string(16, '\xFF'));
  // Bad compressed data is no reason to refuse the file: the read succeeds and the item keeps its
  // stated size of 100.
  auto pak = ReadPak(garbage.bytes);
  ASSERT_EQ(pak->Items.size(), 1u);
  EXPECT_EQ(DataOf(*pak->Items[0]), std::string(100, '\0'));

  // A stream cut in half: what inflated comes first, zeros fill the rest.
  const std::string half = packed.substr(0, packed.size() / 2);
  // The packed size is that of the half actually present, so the item is not refused as cut short;
  // only the zlib stream inside it is incomplete.
  auto cut = TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(int32_t(half.size())).Int(4000).Raw(half);
  pak = ReadPak(cut.bytes);
  const std::string data = DataOf(*pak->Items[0]);
  ASSERT_EQ(data.size(), 4000u);
  // The sample text has no NUL, so the first one marks where inflated text ends and filler begins.
  // Finding none would mean the whole text came out, and position 0 that nothing did.
  const size_t inflated = data.find('\0');
  ASSERT_NE(inflated, std::string::npos);
  EXPECT_GT(inflated, 0u);
  EXPECT_EQ(data.substr(0, inflated), original.substr(0, inflated));
  EXPECT_EQ(data.substr(inflated), std::string(4000 - inflated, '\0'));
}

TEST(PakFile, AnItemLargerThanItsSizeIsCut) {
  const std::string original = Sample(1000);
  const std::string packed = Zip(original);
  // The stream inflates to 1000 bytes while the item claims 10 or 600. The stated size wins:
  // exactly that many leading bytes are kept, and no error is raised.
  for (int32_t size : {10, 600}) {  // below and above the size + size/2 + 12 buffer's reach
    auto b = TPakBuilder().Header(1).Int(1).Name("a", 52).Int(0).Int(int32_t(packed.size())).Int(size).Raw(packed);
    EXPECT_EQ(DataOf(*ReadPak(b.bytes)->Items[0]), original.substr(0, size));
  }
}

TEST(PakFile, DuplicateNamesInOneFileAreBothRead) {
  // The names differ only in case. The reader neither merges nor replaces them, and the second
  // keeps its place in file order.
  auto pak = ReadPak(TPakBuilder::V1({{"a.txt", "one"}, {"A.TXT", "two"}}));
  ASSERT_EQ(pak->Items.size(), 2u);
  EXPECT_EQ(DataOf(*pak->Items[1]), "two");
}

}  // namespace
