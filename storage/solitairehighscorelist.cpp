/*
 * Keeps a ranked score table in memory and in one file. Create sets the path and comes before Load
 * or Save; Load fills the table through Decode, or through CreateDefault when the file is missing.
 * LeftAlone carries the outcome of Load to Save. Insert and GetPosition rely on falling score
 * order, which Add and Decode do not establish.
 */
#include "storage/solitairehighscorelist.h"

#include <vector>

#include "core/game.h"
#include "platform/io/files.h"
#include "storage/scorefile.h"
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

int TSolitaireHighScoreList::Insert(const std::string& name, int score) {
  // The search stops at the first lower score, so a tie goes behind the earlier entry: 150 put
  // into 200, 150, 130 lands third.
  auto at = Entries.begin();
  while (at != Entries.end() && at->score >= score) ++at;
  if (at == Entries.end() && Entries.size() == static_cast<size_t>(numPositions)) return 0;
  Entries.insert(at, {name, score});
  while (Entries.size() > static_cast<size_t>(numPositions)) Entries.pop_back();
  return 1;
}

// Counts as Insert does, with ties ahead of the new score. Ten entries ahead would mean place 11,
// which is answered with 0.
int TSolitaireHighScoreList::GetPosition(int score) const {
  int ahead = 0;
  for (const auto& entry : Entries) {
    if (entry.score < score) break;
    ++ahead;
  }
  return ahead + 1 <= numPositions ? ahead + 1 : 0;
}

std::string TSolitaireHighScoreList::Encode() const {
  std::string out;
  for (const auto& entry : Entries) scorefile::AppendEntry(out, entry.name, NameOffset, {entry.score});
  return out;
}

bool TSolitaireHighScoreList::Decode(const std::string& bytes) {
  return scorefile::ReadEntries(std::vector<uint8_t>(bytes.begin(), bytes.end()), NameOffset, 1,
                                [this](std::string name, const std::vector<int32_t>& numbers) {
                                  Add(name, numbers[0]);
                                },
                                numPositions);  // the table's places, whatever else the file holds
}

TResult<> TSolitaireHighScoreList::Load() {
  Entries.clear();
  // Cleared before LoadTable, because a missing file leads to CreateDefault and its Save, which
  // would refuse if the flag were still set from an earlier Load.
  LeftAlone = false;
  TResult<> loaded = scorefile::LoadTable(
      filepath, [this](const std::string& bytes) { return Decode(bytes); }, [this] { return CreateDefault(); });
  LeftAlone = !loaded && loaded.failure().Code == scorefile::kTableLeftAlone;
  return loaded;
}

TResult<> TSolitaireHighScoreList::Save() const {
  if (LeftAlone) return Fail("High scores not saved: could not read file '" + filepath + "'", kTableNotSaved);
  if (!plat::AtomicWriteFile(filepath, Encode())) {
    const std::string text = GameText ? GameText->FindString("Failed Save File") : std::string("Failed Save File");
    return Fail(text + filepath);
  }
  return {};
}

void TSolitaireHighScoreList::AddDefaults() {
  static const int scores[numPositions] = {200, 170, 150, 130, 110, 90, 70, 50, 30, 10};
  for (int place = 1; place <= numPositions; ++place) {
    const std::string key = "Highscore Name " + std::to_string(place);
    Add(GameText ? GameText->FindString(key) : std::string(), scores[place - 1]);
  }
}

TResult<> TSolitaireHighScoreList::CreateDefault() {
  AddDefaults();
  return Save();
}

TResult<> TSolitaireHighScoreList::Zero(int count) {
  // A count of 0 or less saves an empty table.
  Entries.clear();
  for (int i = 0; i < count; ++i) Add("Empty", 0);
  return Save();
}
