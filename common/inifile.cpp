#include "common/inifile.h"

#include "common/errors.h"
#include "common/inilines.h"
#include "common/pakfile.h"
#include "common/stringhelpers.h"
#include "common/testreport.h"
#include "common/textbytes.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"

int TIniLineList::Add(const std::string& name, const std::string& value) {
  Lines.push_back(TIniLine{ccUpper(name), value});
  return 0;
}

TIniLine* TIniLineList::Find(const std::string& name) {
  const std::string key = ccUpper(name);
  for (TIniLine& line : Lines) {
    if (line.Name == key) return &line;
  }
  return nullptr;
}

const TIniLine* TIniLineList::Find(const std::string& name) const {
  return const_cast<TIniLineList*>(this)->Find(name);
}

void TIniLineList::Remove(const std::string& name) {
  const std::string key = ccUpper(name);
  Lines.remove_if([&](const TIniLine& line) { return line.Name == key; });
}

void TIniLineList::ApplyLine(const std::string& line) {
  const std::string key = ccUpper(ccIniFirstString(line));
  const std::string value = ccIniLastString(line);
  for (TIniLine& declared : Lines) {
    if (declared.Name == key) declared.Value = value;
  }
}

std::string TIniLineList::StreamPath() const { return "utf8::" + FileName + ".ini"; }

bool TIniLineList::WriteLines() {
  std::string text;
  for (const TIniLine& line : Lines) text += line.Name + "=" + line.Value + "\r\n";
  // Creating, writing and closing are one step here: the lines go to a
  // temporary file that replaces the old one only once it is complete, so a
  // crash or a full disk never leaves a cut settings file behind.
  DebugInt = 5007;
  if (!plat::AtomicWriteFile(StreamPath(), text)) return false;
  DebugInt = 5010;
  TestReportSaved(FileName + ".ini");
  ccShareFileOSX(FileName + ".ini");
  return true;
}

TResult<> TIniLineList::Write() {
  if (WriteLines()) return {};
  return Fail("Failed to save file " + StreamPath());
}

int TIniFile::Save() {
  if (LeftAlone) return 0;  // a file Load could not read is not written over
  const std::string path = StreamPath();
  try {
    if (TResult<> written = Write(); !written) ccFatalError(written.error());
  } catch (const std::exception&) {
    // The save's own failure replaces whatever was raised, and carries the
    // step that failed; it is not a runtime error, so the top-level handler
    // shows it without adding the marker a second time.
    throw TIniSaveError("(" + std::to_string(DebugInt) + ") " + "Failed to save the file: " + path);
  }
  return 0;
}

int TIniFile::Load() {
  LeftAlone = false;
  std::vector<uint8_t> bytes;
  switch (plat::ReadWholeFile(StreamPath(), bytes, plat::kMaxPlayerFileBytes)) {
    case plat::FileRead::Missing:
      break;  // made anew from the declared values
    case plat::FileRead::Read:
      // A byte-order mark left by an editor must not hide the first key.
      if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes.erase(bytes.begin(), bytes.begin() + 3);
      }
      for (const std::string& line : ccIniByteLines(bytes)) ApplyLine(line);
      break;
    default:
      // There, but a folder, a FIFO, a file far larger than any settings, or
      // a read error: the declared values stand and the file is left as it
      // is, never overwritten with them.
      LeftAlone = true;
      return 1;
  }
  return Save();
}

int QMIniFile::Save() {
  if (TResult<> written = Write(); !written) ccFatalError(written.error());
  return 0;
}

int QMIniFile::Load(int save, int fromStore) {
  const std::string path = FileName + ".ini";
  DebugInt = 5002;
  std::unique_ptr<TStream> stream;
  if (fromStore == 0) {
    stream = ccLoadFile(path);
  } else {
    if (pakManager) stream = pakManager->GetStream(path);
    if (!stream) ccFatalError("Could not read file '" + path + "'");
  }
  DebugInt = 5003;
  if (stream) {
    DebugInt = 5013;
    const std::vector<uint8_t> bytes = stream->ReadAll();
    for (const std::string& line : ccSplitTextLines(ccDecodeTextBytes(bytes.data(), bytes.size()))) {
      DebugInt = 5004;
      ApplyLine(line);
    }
    DebugInt = 5005;
    stream->Close();
  }
  DebugInt = 5006;
  if (save != 0) Save();
  return 0;
}
