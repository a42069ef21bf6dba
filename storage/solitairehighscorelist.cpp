#include "storage/solitairehighscorelist.h"

#include <vector>

#include "common/errors.h"
#include "core/game.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"
#include "ui/gametext.h"

int TSolitaireHighScoreList::Create(const std::string& name, int maxNameLength) {
  Entries.clear();
  filepath = (Game ? Game->ProfilePath : std::string()) + name + ".hsdat";
  MaxNameLength = maxNameLength;
  return 0;
}

int TSolitaireHighScoreList::Add(const std::string& name, int score) {
  Entries.push_back({name, score});
  return 0;
}

std::string TSolitaireHighScoreList::Encode() const {
  std::string out;
  for (const auto& entry : Entries) {
    for (char c : entry.name) {
      const auto byte = static_cast<uint8_t>(static_cast<uint8_t>(c) + NameOffset);
      if (byte != 0) out.push_back(static_cast<char>(byte));  // a byte that would end the name early is left out
    }
    out.push_back('\0');
    const auto value = static_cast<uint32_t>(entry.score);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  return out;
}

void TSolitaireHighScoreList::Decode(const std::string& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    std::string name;
    while (i < bytes.size() && bytes[i] != '\0')
      name.push_back(static_cast<char>(static_cast<uint8_t>(bytes[i++]) - NameOffset));
    if (i + 5 > bytes.size()) return;  // the entry is cut short: the rest of the file is damaged
    ++i;
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i++])) << (8 * k);
    Add(name, static_cast<int32_t>(value));
  }
}

int TSolitaireHighScoreList::Load() {
  Entries.clear();
  std::vector<uint8_t> bytes;
  if (plat::FileType(filepath) != plat::FILETYPE_FILE || !plat::LoadFileBytes(filepath, bytes)) {
    CreateDefault();
    return 0;
  }
  Decode(std::string(bytes.begin(), bytes.end()));
  return 0;
}

int TSolitaireHighScoreList::Save() {
  if (!plat::AtomicWriteFile(filepath, Encode())) {
    const std::string text = GameText ? GameText->FindString("Failed Save File") : std::string("Failed Save File");
    ccFatalError(text + filepath);
  }
  return 0;
}

int TSolitaireHighScoreList::CreateDefault() {
  static const int scores[10] = {200, 170, 150, 130, 110, 90, 70, 50, 30, 10};
  for (int place = 1; place <= 10; ++place) {
    const std::string key = "Highscore Name " + std::to_string(place);
    Add(GameText ? GameText->FindString(key) : std::string(), scores[place - 1]);
  }
  return Save();
}
