// The text table: encodings, sections, lookups and the fatal faults.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/pakfile.h"
#include "tests/support/test_display.h"
#include "tests/ui_text/fixtures.h"
#include "ui/gametext.h"

namespace {

using uitest::FatalMessage;
using uitest::WriteFile;

// Points the global text path at a fresh folder for each test and puts the old one back
// afterwards, so the tests can pass bare file names and leave nothing behind in the global.
class GameTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ccGraphicalErrors = 0;
    dir_ = testsupport::MakeTempDir("gametext") + "/";
    savedPath_ = GameTextPath;
    GameTextPath = dir_;
  }
  void TearDown() override { GameTextPath = savedPath_; }

  // Writes the same file each time, so a later call replaces the bytes of the earlier one but not
  // the tables already returned.
  TGameText Load(const std::string& bytes) {
    WriteFile(dir_ + "gametext.txt", bytes);
    TGameText t;
    t.Read("gametext.txt");
    return t;
  }

  std::string dir_, savedPath_;
};

std::string Utf16(const std::u16string& s, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    // For plain letters the high byte is 0. The braces build the pair from two characters, so that
    // zero is kept and does not end the string.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST_F(GameTextTest, EveryEncodingGivesTheSameTable) {
  const std::u16string text = u"[TEXT]\nCaf\u00e9 Sign\nCr\u00e8me br\u00fbl\u00e9e\n";
  // The literal is split before the last e because a hex escape would otherwise take that letter
  // as another digit.
  const std::string latin1 = "[TEXT]\nCaf\xE9 Sign\nCr\xE8me br\xFBl\xE9" "e\n";
  const std::string utf8 = "[TEXT]\nCaf\xC3\xA9 Sign\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\n";
  const std::string expected = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e";
  for (const std::string& bytes : {Utf16(text, false), Utf16(text, true), "\xEF\xBB\xBF" + utf8, latin1}) {
    TGameText t = Load(bytes);
    ASSERT_EQ(t.Items.size(), 1u);
    EXPECT_EQ(t.FindString("caf\xC3\xA9 sign"), expected);
    // Keys are stored in upper case, but only the ASCII letters change: the accented one stays as
    // it was.
    EXPECT_EQ(t.Items.begin()->first, "CAF\xC3\xA9 SIGN");
  }
  // Without a mark every byte is one character, even bytes that would be UTF-8.
  EXPECT_EQ(Load(utf8).FindString("Caf\xC3\x83\xC2\xA9 Sign"), "Cr\xC3\x83\xC2\xA8me br\xC3\x83\xC2\xBBl\xC3\x83\xC2\xA9" "e");
}

TEST_F(GameTextTest, SectionsKeysAndLookups) {
  const std::string file =
      "[text]\r\nWelcome\r\nHello there\r\n  two  \r\n"
      "[TeXt]\r\nKey Only\r\n"
      "[TEXT]\r\n"        // no key line: stores nothing
      "[TEXT]\r\nGap\r\nvalue\r\n\r\n"
      "[TEXT]\r\nwelcome\r\nReplaced\r\n"
      "[TEXT]\r\nLast\r\nfinal line";
  TGameText crlf = Load(file);
  std::string lf = file;
  // Each pass removes one carriage return and leaves its line feed, so the search runs out and the
  // loop ends.
  for (size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
  TGameText plain = Load(lf);
  EXPECT_EQ(crlf.Items, plain.Items);

  // Six headers leave four keys: one has no key line, and the second "welcome" replaces the first.
  EXPECT_EQ(crlf.Items.size(), 4u);
  EXPECT_EQ(crlf.FindString("WELCOME"), "Replaced");  // the last duplicate wins, keys in any case
  EXPECT_EQ(crlf.FindString("Gap"), "value\r\n");       // a blank line before the next header is a line
  EXPECT_EQ(crlf.FindString("key only"), "");
  EXPECT_TRUE(crlf.Find("Key Only").empty());
  // FindString gives "" both for a key without lines and for a missing key; only the table itself
  // tells them apart.
  EXPECT_EQ(crlf.Items.count("KEY ONLY"), 1u);
  EXPECT_EQ(crlf.FindString("last"), "final line");
  EXPECT_EQ(crlf.FindString("missing"), "");
  EXPECT_EQ(crlf.Items.count(""), 0u);

  EXPECT_TRUE(Load("").Items.empty());
  EXPECT_TRUE(Load("[TEXT]").Items.empty());  // a header at the very end stores nothing
  TGameText multi = Load("[TEXT]\nA\none\n  two\nthree %s %n\n");
  // Lines are joined with CR LF even when the file has bare line feeds. Leading blanks and percent
  // signs come through untouched, and the final line feed adds no empty line.
  EXPECT_EQ(multi.FindString("a"), "one\r\n  two\r\nthree %s %n");
  EXPECT_EQ(multi.Find("a"), (std::vector<std::string>{"one", "  two", "three %s %n"}));
}

TEST_F(GameTextTest, BadFilesStopTheProgram) {
  const std::string header = "[TEXT] header hot found";
  // The first line must be exactly the header, letter case aside: text before it, a blank line or
  // a trailing space all stop the load, and so does another bracketed name further down.
  EXPECT_EQ(FatalMessage([&] { Load("Welcome\n[TEXT]\nA\nb\n"); }), header);
  EXPECT_EQ(FatalMessage([&] { Load("\n[TEXT]\nA\nb\n"); }), header);
  EXPECT_EQ(FatalMessage([&] { Load("[TEXT] \nA\nb\n"); }), header);
  EXPECT_EQ(FatalMessage([&] { Load("[TEXT]\nA\nb\n[OTHER]\nB\nc\n"); }), header);
  EXPECT_EQ(FatalMessage([&] {
              TGameText t;
              t.Read("Missing.txt");
            }),
            "Error loading file " + dir_ + "Missing.txt");
}

TEST_F(GameTextTest, ASecondReadReplacesEverything) {
  TGameText t = Load("[TEXT]\nOld\nold\n");
  WriteFile(dir_ + "other.txt", "[TEXT]\nNew\nnew\n");
  t.Read("other.txt");
  EXPECT_EQ(t.FindString("old"), "");
  EXPECT_EQ(t.FindString("new"), "new");
}

TEST_F(GameTextTest, PakVariantReadsTheStoreOrTheLooseFile) {
  const std::string res = testsupport::MakeTempDir("gametext-pak") + "/";
  WriteFile(res + "strings.txt", "[TEXT]\nFrom Pak\nyes\n");
  // The store is a global, so it is moved aside here and must be put back at the end, or later
  // tests would read from this folder.
  auto saved = std::move(pakManager);
  pakManager = TPakFileManager::Create(res, ".pak");
  // The name differs from the file's in case and is still found. With 1 the text comes from the
  // store, with 0 from the loose file under GameTextPath.
  auto fromPak = QMGameText::Create("Strings.TXT", 1);
  EXPECT_EQ(fromPak->FindString("from pak"), "yes");
  EXPECT_EQ(FatalMessage([] { QMGameText::Create("absent.txt", 1); }), "Could not read file 'absent.txt'");
  WriteFile(dir_ + "gametext.txt", "[TEXT]\nLoose\nfile\n");
  EXPECT_EQ(QMGameText::Create("gametext.txt", 0)->FindString("loose"), "file");
  pakManager = std::move(saved);
}

}  // namespace
