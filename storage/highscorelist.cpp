/*
 * Holds a score list in memory and moves it to and from a byte string that is written as a whole.
 * Add appends and Insert places by score, but neither saves. Load, CreateDefault and Zero fill the
 * list through Add.
 */
#include "storage/highscorelist.h"

#include <vector>

#include "platform/io/files.h"
#include "storage/scorefile.h"

int THighScoreList::Create(const std::string& path, int maxNameLength) {
  Entries.clear();
  filepath = path + ".dat";
  MaxNameLength = maxNameLength;
  return 0;
}

int THighScoreList::Add(const std::string& name, int score, int level) {
  Entries.push_back({name, score, level});
  return 0;
}

int THighScoreList::Insert(const std::string& name, int score, int level) {
  // Relies on scores running from high to low. In 9000, 8000 a new 8000 lands second, ahead of the
  // older equal score.
  auto at = Entries.begin();
  while (at != Entries.end() && at->score > score) ++at;
  Entries.insert(at, {name, score, level});
  return 0;
}

std::string THighScoreList::Encode() const {
  std::string out;
  // 256 - 0xF7 is 9, and adding 9 wraps to the same byte as taking off 247: 'A' (65) becomes 74.
  const auto offset = static_cast<uint8_t>(256 - NameOffset);  // subtracting the offset
  for (const auto& entry : Entries) scorefile::AppendEntry(out, entry.name, offset, {entry.score, entry.level});
  return out;
}

bool THighScoreList::Decode(const std::string& bytes) {
  return scorefile::ReadEntries(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                static_cast<uint8_t>(256 - NameOffset), 2,
                                [this](std::string name, const std::vector<int32_t>& numbers) {
                                  Add(name, numbers[0], numbers[1]);
                                });
}

TResult<> THighScoreList::Load() {
  // Decode and CreateDefault append, so old entries must go first.
  Entries.clear();
  return scorefile::LoadTable(
      filepath, [this](const std::string& bytes) { return Decode(bytes); }, [this] { return CreateDefault(); });
}

TResult<> THighScoreList::Save() const {
  if (!plat::AtomicWriteFile(filepath, Encode())) return Fail("Failed to save file " + filepath);
  return {};
}

TResult<> THighScoreList::CreateDefault() {
  static const char* const names[10] = {"Juniper", "Rowan", "Hazel", "Tamsin", "Alder",
                                        "Briony", "Corin", "Linnet", "Perrin", "Wren"};
  for (int i = 0; i < 10; ++i) Add(names[i], 10000 - 1000 * i, 10 - i);
  return Save();
}

TResult<> THighScoreList::Zero(int count) {
  Entries.clear();
  for (int i = 0; i < count; ++i) Add("Empty", 0, 0);
  return Save();
}
