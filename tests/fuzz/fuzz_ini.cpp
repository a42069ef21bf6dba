// Feeds arbitrary bytes to the ini readers (the ini file, the single-line
// reader and the sectioned-text helpers) through a scratch file kept in
// memory, so the readers' own write-backs cost no disk write.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/inifile.h"
#include "common/inilines.h"
#include "common/textbytes.h"
#include "platform/io/stream.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ccGraphicalErrors = 0;
  const std::string base = fuzzsupport::ScratchFolder() + "fuzz";
  fuzzsupport::WriteScratch("fuzz.ini", data, size);
  // The same bytes through the line reader and the copier.
  (void)ccReadIniLine(base + ".ini", "SOUND");
  ccWriteIniLine(base + ".ini", base + ".out", "PROFILE NAME", "x");

  QMIniFile qm;
  qm.FileName = base;
  qm.Add("SOUND", "1");
  qm.Add("", "");
  try {
    qm.Load(0, 0);
  } catch (const TRunTimeError&) {
  }

  TIniFile ini;
  ini.FileName = base;
  ini.Add("SOUND", "1");
  ini.Add("PROFILE NAME", "");
  ini.Load();  // rewrites the file from the declared keys

  const std::string text = ccDecodeTextBytes(data, size);
  const std::vector<std::string> lines = ccSplitTextLines(text);
  int index = 0;
  while (static_cast<size_t>(index) < lines.size()) {
    (void)ccLoadSectionStringFromArray(lines, index);
    (void)ccLoadSectionArrayFromArray(lines, index);
  }
  auto stream = plat::CreateMemoryStream(std::vector<uint8_t>(data, data + size));
  std::string line;
  while (!stream->Eof()) (void)ccLoadSectionArrayFromFile(*stream, line);
  return 0;
}
