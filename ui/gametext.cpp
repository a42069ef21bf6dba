/*
 * Loads the game's texts into a map and looks them up by key. Read fetches the bytes from a loose
 * file or the pak, and ReadBytes decodes them, splits them into lines and cuts these into
 * sections. Keys are upper-cased both when stored and when looked up, which is what makes the case
 * irrelevant.
 */
#include "ui/gametext.h"

#include "common/errors.h"
#include "common/inilines.h"
#include "common/pakfile.h"
#include "common/stringhelpers.h"
#include "common/textbytes.h"
#include "platform/io/stream.h"

std::string GameTextPath = "data/text/";
std::unique_ptr<TGameText> GameText;

namespace {

bool HasByteOrderMark(const std::vector<uint8_t>& b) {
  // The marks are FF FE or FE FF for UTF-16 and EF BB BF for UTF-8. The size tests come first so
  // that a very short file is not read past its end.
  if (b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) return true;
  return b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

}  // namespace

std::unique_ptr<TGameText> TGameText::Create(const std::string& fileName) {
  auto t = std::make_unique<TGameText>();
  t->Read(fileName);
  return t;
}

void TGameText::Read(const std::string& fileName) {
  Items.clear();
  auto stream = ccLoadFile(GameTextPath + fileName);
  ReadBytes(stream->ReadAll());
  stream->Close();
}

void TGameText::ReadBytes(const std::vector<uint8_t>& bytes) {
  Items.clear();
  // Without a mark the file is one character per byte, whatever it holds.
  const std::string text = HasByteOrderMark(bytes) ? ccDecodeTextBytes(bytes.data(), bytes.size())
                                                   : ccBytesToLatin1Text(bytes.data(), bytes.size());
  const std::vector<std::string> lines = ccSplitTextLines(text);
  int i = 0;
  while (static_cast<size_t>(i) < lines.size()) {
    ccTestSectionHeader("TEXT", lines[i]);
    ++i;
    // The loader takes i by reference and moves it to the next header. The lines "[TEXT]",
    // "Hello", "Hi" give the body "Hello", "Hi", stored as key "HELLO" with the single line "Hi".
    std::vector<std::string> body = ccLoadSectionArrayFromArray(lines, i);
    // A header directly followed by another header or the end has no key.
    if (body.empty()) continue;
    std::string key = ccUpper(body.front());
    body.erase(body.begin());
    // When a key occurs twice, the later section replaces the earlier one.
    Items[std::move(key)] = std::move(body);
  }
}

std::vector<std::string> TGameText::Find(const std::string& key) const {
  auto it = Items.find(ccUpper(key));
  // The caller gets a copy, and an absent key looks the same as a key without lines.
  return it == Items.end() ? std::vector<std::string>{} : it->second;
}

std::string TGameText::FindString(const std::string& key) const {
  auto it = Items.find(ccUpper(key));
  if (it == Items.end()) return "";
  std::string result;
  for (size_t i = 0; i < it->second.size(); ++i) {
    // The break goes before every line but the first, so "a" and "b" give "a\r\nb" with none at
    // the end.
    if (i) result += "\r\n";
    result += it->second[i];
  }
  return result;
}

std::unique_ptr<QMGameText> QMGameText::Create(const std::string& fileName, int fromPak) {
  auto t = std::make_unique<QMGameText>();
  t->Read(fileName, fromPak);
  return t;
}

void QMGameText::Read(const std::string& fileName, int fromPak) {
  if (!fromPak) {
    TGameText::Read(fileName);
    return;
  }
  Items.clear();
  // The name is used as it is, without GameTextPath. A missing pakManager ends in the same fatal
  // error as a missing item.
  std::unique_ptr<TStream> stream = pakManager ? pakManager->GetStream(fileName) : nullptr;
  if (!stream) {
    ccFatalError("Could not read file '" + fileName + "'");
  }
  ReadBytes(stream->ReadAll());
}
