// The packed-resource store: paks in listing order, then loose files.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/pakfile.h"
#include "platform/io/stream.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// Builds scratch folders of paks and loose files and checks what the store files from them and
// under which names. Creating a store reads its folder, and a reload reads it again; lookups then
// ignore case. Where names clash, a later pak replaces an earlier one and a loose file replaces
// both. The getters work on the bytes of the shared item, so a change made through one is seen by
// the others, and an open stream keeps its item alive.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(PakStore, LaterPaksAndLooseFilesWin) {
  TScratchDir dir;
  dir.Put("a.pak", TPakBuilder::V1({{"Shared.txt", "from a"}, {"only_a.txt", "a"}, {"both.dat", "a"}}));
  dir.Put("b.pak", TPakBuilder::V11({{"shared.TXT", "from b"}, {"both.dat", "b"}}));
  dir.Put("BOTH.DAT", "loose");  // any case replaces the pak item
  // The added "/./" must be gone from the stored path, since the names of loose files are counted
  // from that folder.
  auto store = TPakFileManager::Create(dir.Path() + "/./", ".pak");

  EXPECT_EQ(store->Path, std::filesystem::path(dir.Path()).lexically_normal().string());
  // Both paks hold this name in different case. They share one entry, and b.pak, read after a.pak,
  // wins.
  EXPECT_EQ(store->GetString("shared.txt"), "from b");
  EXPECT_EQ(store->GetString("ONLY_A.TXT"), "a");
  EXPECT_EQ(Bytes(store->GetBinary("both.dat")), "loose");
  // The item keeps the spelling found on disk; just the key it is filed under is lower-cased.
  EXPECT_EQ(store->GetItem("both.dat")->Name, "BOTH.DAT");
  // Pak files themselves are not filed as loose items.
  EXPECT_EQ(store->GetItem("a.pak"), nullptr);
}

TEST(PakStore, LooseFilesAreFiledBelowTheFolderLowerCased) {
  TScratchDir dir;
  dir.Put("Sub/Deeper/Card.PNG", "png bytes");
  dir.Put("UPPER.PAK", "not a pak");  // the pak ending is case-sensitive
  dir.Put("effect.par", "p");
  dir.Put("noext", "n");
  dir.Put(".hidden", "h");
  auto store = TPakFileManager::Create(dir.Path(), ".pak");

  auto card = store->GetItem("SUB/deeper/card.png");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->Name, "Sub/Deeper/Card.PNG");
  EXPECT_EQ(card->VarType, PAK_IMAGE);
  // The key is the whole path below the folder, so the bare file name finds nothing.
  EXPECT_EQ(store->GetItem("card.png"), nullptr);
  // As its ending does not match ".pak" in case, the file is filed like a loose one, and its bytes
  // are not parsed as a pak.
  EXPECT_EQ(store->GetItem("upper.pak")->VarType, PAK_BINARY);
  EXPECT_EQ(store->GetItem("effect.par")->VarType, PAK_BINARY);
  EXPECT_EQ(store->GetItem("noext")->VarType, PAK_BINARY);
  EXPECT_TRUE(store->GetItem(".hidden"));
}

TEST(PakStore, KindsByExtension) {
  EXPECT_EQ(GetVarType("a.txt"), PAK_TEXT);
  EXPECT_EQ(GetVarType("a.JPG"), PAK_IMAGE);
  EXPECT_EQ(GetVarType("x/calibri.ttf"), PAK_FONT);
  EXPECT_EQ(GetVarType("m.ogg"), PAK_SOUND);
  // The dot belongs to the folder, and the last part of the path has no extension, so this is not
  // a picture.
  EXPECT_EQ(GetVarType("dir.png/file"), PAK_BINARY);
  EXPECT_EQ(GetVarType("a.bin"), PAK_BINARY);
}

TEST(PakStore, SymbolicLinksAreNotFollowed) {
  TScratchDir outside;
  outside.Put("secret.txt", "secret");
  outside.Put("dir/inner.txt", "inner");
  TScratchDir dir;
  dir.Put("real.txt", "real");
  std::filesystem::create_symlink(outside / "secret.txt", dir / "link.txt");
  std::filesystem::create_directory_symlink(outside / "dir", dir / "linkdir");
  // This link points back at the folder being read; following it would go round without end.
  std::filesystem::create_directory_symlink(dir.Path(), dir / "loop");
  auto store = TPakFileManager::Create(dir.Path(), ".pak");
  EXPECT_TRUE(store->GetItem("real.txt"));
  EXPECT_EQ(store->GetItem("link.txt"), nullptr);
  EXPECT_EQ(store->GetItem("linkdir/inner.txt"), nullptr);
  // Counting the entries also rules out that a link was filed under some other name.
  EXPECT_EQ(store->Map.size(), 1u);
}

TEST(PakStore, MissingFolderGivesAnEmptyStore) {
  // The missing folder raises no error. Afterwards the getters answer with empty text, empty bytes
  // or null, as for an unknown name.
  auto store = TPakFileManager::Create("/nonexistent/tarnwick/resources/", ".pak");
  EXPECT_TRUE(store->Map.empty());
  EXPECT_TRUE(store->GetBinary("x").empty());
  EXPECT_EQ(store->GetString("x"), "");
  EXPECT_EQ(store->GetText("x"), "");
  EXPECT_EQ(store->GetBank("x"), nullptr);
  EXPECT_EQ(store->GetStream("x"), nullptr);
  EXPECT_EQ(store->GetPixmap("x"), nullptr);
}

TEST(PakStore, ReloadDropsGoneItemsAndADamagedPakChangesNothing) {
  TScratchDir dir;
  dir.Put("data.pak", TPakBuilder::V1({{"old.txt", "old"}}));
  dir.Put("loose.txt", "loose");
  auto store = TPakFileManager::Create(dir.Path(), ".pak");
  // The two are old.txt from the pak and loose.txt; the pak file itself is not an entry.
  ASSERT_EQ(store->Map.size(), 2u);

  std::filesystem::remove(dir / "loose.txt");
  dir.Put("data.pak", TPakBuilder::V11({{"new.txt", "new"}}));
  store->Reload();
  EXPECT_EQ(store->GetItem("old.txt"), nullptr);
  EXPECT_EQ(store->GetItem("loose.txt"), nullptr);
  EXPECT_EQ(store->GetString("new.txt"), "new");

  // The header carries 2 as its version, which the loader refuses with an exception.
  dir.Put("zz.pak", TPakBuilder().Header(2).bytes);
  EXPECT_THROW(store->Reload(), TPakFileError);
  // The failed reload leaves the earlier items in place, so a running program keeps its resources.
  // Create has no earlier contents to fall back on and passes the error on.
  EXPECT_EQ(store->GetString("new.txt"), "new");
  EXPECT_THROW(TPakFileManager::Create(dir.Path(), ".pak"), TPakFileError);
}

TEST(PakStore, GettersShareTheItemsBytes) {
  TScratchDir dir;
  // The literal is split before the "A" because A is a hex digit and would otherwise become part
  // of the escape.
  dir.Put("bom.txt", "\xEF\xBB\xBF" "A");
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one, after "H".
  dir.Put("utf16.txt", std::string("\xFF\xFEH\0i\0", 6));
  auto store = TPakFileManager::Create(dir.Path(), ".pak");

  EXPECT_EQ(store->GetString("bom.txt"), "A");  // the store's GetString is the text
  EXPECT_EQ(store->GetText("bom.txt"), "A");
  // The item's own GetString turns every byte into one character, the mark included: EF becomes C3
  // AF, BB becomes C2 BB and BF becomes C2 BF.
  EXPECT_EQ(store->GetItem("bom.txt")->GetString(), "\xC3\xAF\xC2\xBB\xC2\xBF" "A");  // four characters
  EXPECT_EQ(store->GetText("utf16.txt"), "Hi");

  // Index 3 is the letter after the three bytes of the mark. GetBinary gives access to the item's
  // own bytes, so the text read next has changed.
  store->GetBinary("bom.txt")[3] = 'B';
  EXPECT_EQ(store->GetText("bom.txt"), "B");
  EXPECT_EQ(store->GetBank("bom.txt")->Buf(), store->GetBinary("bom.txt").data());

  auto stream = store->GetStream("BOM.TXT");
  ASSERT_TRUE(stream);
  // The open stream keeps its item alive across a reload.
  std::filesystem::remove(dir / "bom.txt");
  store->Reload();
  EXPECT_EQ(store->GetItem("bom.txt"), nullptr);
  // The stream gives the raw bytes, so the mark is still there: three bytes and the edited letter
  // make four.
  EXPECT_EQ(stream->ReadString(4), "\xEF\xBB\xBF" "B");
  EXPECT_TRUE(stream->Eof());
}

TEST(PakStore, LoadPakFileAddsOneFile) {
  TScratchDir dir;
  dir.Put("extra.bin", TPakBuilder::V1({{"Extra.txt", "x"}}));
  TPakFileManager store;
  store.LoadPakFile(dir / "extra.bin");
  // A missing file is passed over without an error, and the entry added before it stays.
  store.LoadPakFile(dir / "missing.pak");
  EXPECT_EQ(store.GetString("extra.txt"), "x");
  // A store made without a folder starts empty, and the ending of the file does not matter when it
  // is named directly, so just Extra.txt is in it.
  EXPECT_EQ(store.Map.size(), 1u);
}

}  // namespace
