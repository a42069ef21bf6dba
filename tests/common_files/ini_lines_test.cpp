// Single ini lines read and replaced in files, and sectioned text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/errors.h"
#include "common/inilines.h"
#include "platform/io/stream.h"
#include "tests/common_files/files_fixtures.h"

namespace {

// Exercises the ini line helpers and the sectioned-text loaders on scratch files, string arrays
// and in-memory streams, comparing the output byte for byte. The line tests go from splitting one
// line, through reading and replacing a key in a file on disk, to writing lines into a growing
// stream. The section tests pass a cursor from call to call: an index for arrays, and for streams
// the line at which the last call stopped. Lines written by the helpers end in CR LF, whatever the
// source used.
TEST(IniLines, KeyAndValueSplitAtTheFirstEquals) {
  EXPECT_EQ(ccIniFirstString("A=b=c"), "A");
  EXPECT_EQ(ccIniLastString("A=b=c"), "b=c");
  EXPECT_EQ(ccIniFirstString("ONLYKEY"), "ONLYKEY");
  EXPECT_EQ(ccIniLastString("ONLYKEY"), "");
  EXPECT_EQ(ccIniFirstString(" K = v"), " K ");
}

TEST(IniLines, ReadFindsTheFirstLineInAnyCase) {
  TScratchDir dir;
  dir.Put("s.ini", "SOUND=1\r\nProfile Name=Ann\r\nPROFILE NAME=Bob\r\nEMPTY\nLAST=no end");
  EXPECT_EQ(ccReadIniLine(dir / "s.ini", "profile name"), "Ann");
  EXPECT_EQ(ccReadIniLine(dir / "s.ini", "last"), "no end");
  // A key without "=", an absent key and a missing file give the same empty string, so a caller
  // cannot tell them apart by the result.
  EXPECT_EQ(ccReadIniLine(dir / "s.ini", "empty"), "");
  EXPECT_EQ(ccReadIniLine(dir / "s.ini", "absent"), "");
  EXPECT_EQ(ccReadIniLine(dir / "missing.ini", "sound"), "");
}

TEST(IniLines, WriteReplacesEveryMatchingLine) {
  TScratchDir dir;
  dir.Put("default.ini", "SOUND=1\nprofile name=\r\nMUSIC=1\nPROFILE NAME=x\nZo\xC3\xAB=1");
  // The 1 means success and is not a count: two lines match here. Both are rewritten with the key
  // in upper case, whatever case the call or the file used.
  EXPECT_EQ(ccWriteIniLine(dir / "default.ini", dir / "out.ini", "Profile Name", "Ann"), 1);
  EXPECT_EQ(dir.Get("out.ini"),
            "SOUND=1\r\nPROFILE NAME=Ann\r\nMUSIC=1\r\nPROFILE NAME=Ann\r\nZo\xC3\xAB=1\r\n");

  // No matching line: a copy with CR LF line ends, the key not added.
  EXPECT_EQ(ccWriteIniLine(dir / "default.ini", dir / "copy.ini", "REGION", "1"), 1);
  EXPECT_EQ(dir.Get("copy.ini"), "SOUND=1\r\nprofile name=\r\nMUSIC=1\r\nPROFILE NAME=x\r\nZo\xC3\xAB=1\r\n");

  // Writing over the source itself is safe: it is read whole first.
  EXPECT_EQ(ccWriteIniLine(dir / "copy.ini", dir / "copy.ini", "SOUND", "0"), 1);
  // "SOUND=0" and CR LF make nine bytes, so this compares just the first line.
  EXPECT_EQ(dir.Get("copy.ini").substr(0, 9), "SOUND=0\r\n");
}

TEST(IniLines, WriteFromAMissingOrReadOnlySourceWritesNothing) {
  TScratchDir dir;
  dir.Put("dest.ini", "KEEP=1\r\n");
  EXPECT_EQ(ccWriteIniLine(dir / "missing.ini", dir / "dest.ini", "A", "1"), 0);
  // The destination exists beforehand, so its unchanged line shows that it was not truncated
  // before the source was found unusable.
  EXPECT_EQ(dir.Get("dest.ini"), "KEEP=1\r\n");

  // A source the player may read but not write. Permissions do not bind
  // the superuser, so that case takes a kernel file no one may write.
  std::string readOnly = dir / "ro.ini";
  dir.Put("ro.ini", "A=0\r\n");
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  if (geteuid() == 0) readOnly = "/sys/devices/system/cpu/online";
  if (access(readOnly.c_str(), R_OK) != 0) GTEST_SKIP() << "no readable, unwritable file here";
  // For an ordinary user the file does hold A=0, so the empty result shows that the reader wants
  // write access to the file too.
  EXPECT_EQ(ccReadIniLine(readOnly, "A"), "");
  EXPECT_EQ(ccWriteIniLine(readOnly, dir / "dest.ini", "A", "1"), 0);
  EXPECT_EQ(dir.Get("dest.ini"), "KEEP=1\r\n");
  EXPECT_EQ(ccWriteIniLine(readOnly, dir / "new.ini", "A", "1"), 0);
  EXPECT_FALSE(dir.Exists("new.ini"));
}

TEST(IniLines, WriteIniNumberAndString) {
  auto out = plat::CreateGrowingStream();
  ccWriteIniNumber(*out, "Sound Volume", -5);
  ccWriteIniString(*out, "name", "a=b");
  // Keys are upper-cased but values go out as they are. The "=" in "a=b" needs no escape because
  // lines are split at their first "=".
  EXPECT_EQ(std::string(out->Bytes().begin(), out->Bytes().end()), "SOUND VOLUME=-5\r\nNAME=a=b\r\n");
}

TEST(SectionedText, HeaderTest) {
  ccGraphicalErrors = 0;
  EXPECT_EQ(ccTestSectionHeader("TEXT", "[text]"), 0);
  EXPECT_EQ(ccTestSectionHeader("TEXT", "[TeXt]"), 0);
  // Apart from case the match is exact: a trailing blank, missing brackets and a longer name all
  // throw.
  for (const char* bad : {"[TEXT] ", "TEXT", "[TEXTS]"}) {
    try {
      ccTestSectionHeader("TEXT", bad);
      ADD_FAILURE() << bad;
    } catch (const TRunTimeError& e) {
      EXPECT_EQ(std::string(e.what()), "[TEXT] header hot found");
    }
  }
}

TEST(SectionedText, SectionsFromAnArray) {
  const std::vector<std::string> lines = {"[TEXT]", "Key", "", "value", "[TEXT]", "Other", "v2"};
  int index = 0;
  EXPECT_TRUE(ccLoadSectionArrayFromArray(lines, index).empty());  // on a header
  // The index stays on the header, so a caller has to step past it before loading the section, or
  // it would get the same empty result again.
  EXPECT_EQ(index, 0);
  index = 1;
  EXPECT_EQ(ccLoadSectionArrayFromArray(lines, index), (std::vector<std::string>{"Key", "", "value"}));
  // Loading stops on the next header without taking it: entries 1 to 3 are returned, the empty one
  // included, and 4 is the second "[TEXT]".
  EXPECT_EQ(index, 4);
  index = 5;
  EXPECT_EQ(ccLoadSectionArrayFromArray(lines, index), (std::vector<std::string>{"Other", "v2"}));
  EXPECT_EQ(index, 7);
  EXPECT_EQ(ccLoadSectionStringFromArray(lines, index), "");
  // Reading at the end gives an empty string yet still moves the index, from 7 to 8, so it can
  // pass the size of the array.
  EXPECT_EQ(index, 8);
  index = 1;
  EXPECT_EQ(ccLoadSectionStringFromArray(lines, index), "Key");
  EXPECT_EQ(index, 2);
}

TEST(SectionedText, SectionsFromAStream) {
  auto stream = [](const std::string& text) {
    return plat::CreateMemoryStream(std::vector<uint8_t>(text.begin(), text.end()));
  };
  std::string line;
  auto s = stream("a\r\nb\r\n[NEXT]\r\nc\r\nlast");
  EXPECT_EQ(ccLoadSectionArrayFromFile(*s, line), (std::vector<std::string>{"a", "b"}));
  // The header that ended the section has been taken from the stream and is kept here, so the next
  // call starts at "c".
  EXPECT_EQ(line, "[NEXT]");
  EXPECT_EQ(ccLoadSectionArrayFromFile(*s, line), (std::vector<std::string>{"c", "last"}));

  s = stream("[HEAD]\r\nx\r\n");
  EXPECT_TRUE(ccLoadSectionArrayFromFile(*s, line).empty());
  // Unlike the array loader, this one uses the header up; the text survives in the line variable
  // alone.
  EXPECT_EQ(line, "[HEAD]");

  s = stream("a\r\n\r\n");  // ends with an empty line, which is left out
  EXPECT_EQ(ccLoadSectionArrayFromFile(*s, line), (std::vector<std::string>{"a"}));

  s = stream("one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(ccLoadSectionStringFromFile(*s, line), "one");
  // The string loader also leaves the following line in the variable, so a caller must look there
  // before reading on.
  EXPECT_EQ(line, "two");
}

}  // namespace
