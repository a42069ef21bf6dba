/*
 * Shows the layouts of one folder as pages of thumbnails in two rows of four and keeps track of
 * the chosen one. A scan fills the sorted name list, CreateImages builds the pictures and facts
 * for the page in view, and the input and drawing methods then work on these by cell number. The
 * selection is held as the page's first index, the cell on that page and the level's name, and
 * code that moves one must bring the others along. Scan before building images, and rebuild them
 * after each change of page.
 */
#include "screens/qmlevellist.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/textdraw.h"
#include "core/keys.h"
#include "core/player_names.h"
#include "core/qmmouse.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "graphics/sinecounter.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/files.h"
#include "screens/levelthumbnails.h"
#include "storage/levelrecords.h"
#include "ui/button.h"
#include "ui/gamefonts.h"
#include "ui/menu.h"

namespace {

constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

// The cell centres relative to the chooser's offset, in cell order.
constexpr int kCellX[8] = {100, 300, 500, 700, 100, 300, 500, 700};
constexpr int kCellY[8] = {217, 217, 217, 217, 360, 360, 360, 360};
// The room for a thumbnail in a cell (the picture "levelback", 160 x 134,
// centred on the cell): 6 pixels in from the sides and the bottom, and below
// the name, whose line ends 44 pixels above the centre.
constexpr int kThumbRoomW = 148, kThumbRoomH = 100;
constexpr float kThumbRoomCentreY = 11;
// The completion mark's centre from the cell's: inside the cell's top left corner.
constexpr float kCheckX = -60, kCheckY = -49;
// Half the size of a cell's hit box (edges included).
constexpr int kHalfHitW = 80, kHalfHitH = 50;

// Only the last extension goes, so "a.b.layout" gives "a.b", the same name the folder scan stores.
std::string LevelNameOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

void DrawBankImage(const std::string& name, float x, float y) {
  if (const auto picture = images.Find(name); picture && picture->image) ccDrawImage(*picture->image, x, y);
}

}  // namespace

QMLevelList::QMLevelList() = default;
QMLevelList::~QMLevelList() = default;

// Only stores settings and builds the arrows; no folder is read yet. The list stays empty until
// Init scans the folder, and without a CreateLevelImageFunction every cell gets the placeholder.
std::unique_ptr<QMLevelList> QMLevelList::Create(const std::string& folderPath, const std::string& filePrefix,
                                                 const std::string& currentLevel, const std::string& levelSizeText,
                                                 const std::string& noLevelsText, int trimLevelTextZeros,
                                                 int drawOffsetX, int drawOffsetY,
                                                 const std::string& levelCompletedFile,
                                                 const std::string& levelCompletedPath, int drawStartX,
                                                 int drawStartY, int drawLevelInfo, int arrowDist) {
  auto list = std::make_unique<QMLevelList>();
  // The arrow row is laid out from these.
  list->DrawStartX = drawStartX;
  list->DrawStartY = drawStartY;
  list->ArrowDist = arrowDist;
  list->CreateMenu();
  list->FolderPath = folderPath;
  list->FilePrefix = filePrefix;
  list->CurrentLevel = currentLevel;
  list->LevelSizeText = levelSizeText;
  list->NoLevelsText = noLevelsText;
  list->TrimLevelTextZeros = trimLevelTextZeros;
  list->DrawOffsetX = drawOffsetX;
  list->DrawOffsetY = drawOffsetY;
  list->LevelCompletedFile = levelCompletedFile;
  list->LevelCompletedPath = levelCompletedPath;
  list->DrawLevelInfo = drawLevelInfo;
  list->GlowCounter = TSineCounter::Create(0, 360, 0.5f, 0);
  return list;
}

// ---- The list and its pages ----

void QMLevelList::Init() { ScanLevelFolder(); }

void QMLevelList::ScanLevelFolder() {
  LevelList.clear();
  // The player's folder: regular files only, and only names that could have
  // been saved as a layout name; a folder that cannot be read lists nothing.
  // The shipped levels: every entry is one, and one that is no regular file
  // (a folder, a FIFO, a dangling link) is damaged data.
  const std::vector<std::string> entries = ShippedLevels ? plat::ReadDir(FolderPath) : plat::ListRegularFiles(FolderPath);
  for (const std::string& entry : entries) {
    const size_t dot = entry.rfind('.');
    // FilePrefix is compared with what follows the last dot, so it acts as the extension, without
    // its dot. The match is exact and case counts; an entry with no dot is skipped.
    if (dot == std::string::npos || entry.compare(dot + 1, std::string::npos, FilePrefix) != 0) continue;
    // Tested after the extension, so an entry of another kind is passed over and only a bad layout
    // entry ends the program.
    if (ShippedLevels && !plat::IsRegularFile(FolderPath + entry)) ccFatalError("Error loading file " + FolderPath + entry);
    std::string name = entry.substr(0, dot);
    if (!IsSafeFileNamePart(name)) continue;
    LevelList.push_back(std::move(name));
  }
  // Paging and the arrow keys work on positions in this order. Names padded with zeros sort by
  // number: "009" comes before "010".
  std::sort(LevelList.begin(), LevelList.end(),
            [](const std::string& a, const std::string& b) { return CompareStringFunction(a, b) < 0; });
}

int QMLevelList::CompareStringFunction(const std::string& a, const std::string& b) {
  // Byte values, unsigned: "10" before "9", upper case before lower case.
  return a.compare(b);
}

int QMLevelList::GetIndexOfLevelList(const std::string& name) const {
  const auto it = std::find(LevelList.begin(), LevelList.end(), name);
  return it == LevelList.end() ? -1 : static_cast<int>(it - LevelList.begin());
}

// Rounds down to a whole page, then pulls back so that the last page is full. With 8 items a page
// and 20 levels, index 18 gives 16, which is cut to 12; index 5 gives 0. With 5 levels the limit
// is -3, and the final max makes it 0.
int QMLevelList::CalculateCurrentPagePosition(int index) const {
  if (index < 0) return 0;
  int position = index / NumLevelItems * NumLevelItems;
  const int last = static_cast<int>(LevelList.size()) - NumLevelItems;
  if (position > last) position = last;
  return std::max(position, 0);
}

// Finds the page and cell for the remembered name. A name no longer in the list falls back to the
// first level; an empty list leaves the name as it was.
void QMLevelList::UpdateCurrentPagePosition() {
  const int index = GetIndexOfLevelList(CurrentLevel);
  if (index >= 0) {
    CurrentPagePosition = CalculateCurrentPagePosition(index);
    CurrentLevelID = index - CurrentPagePosition;
    return;
  }
  CurrentPagePosition = 0;
  CurrentLevelID = 0;
  if (!LevelList.empty()) CurrentLevel = LevelList.front();
}

void QMLevelList::CreateImages(int place) {
  // MoveLeft and MoveRight pass 0 because they have already chosen the page. Placing again could
  // undo their move: with 8 items a page and 20 levels, the last page starts at 12, but placing
  // level 12 gives page start 8.
  if (place) UpdateCurrentPagePosition();
  // These five lists run in parallel, one entry per cell of the page. They are cleared together
  // and each pass of the loop adds one entry to each, which is what lets other methods use one
  // cell number for all of them.
  ImageList.clear();
  ImageBoxes.clear();
  LevelSizeList.clear();
  LevelCompletedList.clear();
  LevelReadableList.clear();
  const int first = std::max(CurrentPagePosition, 0);
  const int end = std::min(first + NumLevelItems, static_cast<int>(LevelList.size()));
  for (int i = first; i < end; ++i) {
    const std::string path = FolderPath + LevelList[static_cast<size_t>(i)] + "." + FilePrefix;
    int count = 0;
    std::shared_ptr<TImage> image = CreateLevelImageFunction ? CreateLevelImageFunction(path, count, i) : nullptr;
    const bool readable = image != nullptr;
    if (!readable) {
      image = LevelPlaceholderImage();
      // A maker may have written a count before giving up, so it is cleared for the placeholder.
      count = 0;
    }
    LevelCompletedList.push_back(CheckLevelCompleted(path) ? "1" : "0");
    ImageBoxes.push_back(ThumbnailContentBox(*image));
    ImageList.push_back(std::move(image));
    LevelSizeList.push_back(std::to_string(count));
    LevelReadableList.push_back(readable ? 1 : 0);
  }
}

int QMLevelList::CheckLevelCompleted(const std::string& path) {
  // The object is made before the read, so a missing or unreadable record is tried once and not
  // again for each thumbnail; it then shows no marks.
  if (!CompletedIniFile) {
    CompletedIniFile = std::make_unique<TIniFile>();
    // The record is named after the player: none ("") when the name is no
    // valid player's, and a name that is no safe file name has none either.
    if (!LevelCompletedFile.empty() && IsSafeFileNamePart(LevelCompletedFile)) {
      // Read once for the list's life (one visit of the chooser); a record
      // that cannot be read shows no marks, is left as it is and logged.
      if (const TResult<> read = qmCreateCompletedIniFileObject(LevelCompletedPath + LevelCompletedFile,
                                                                *CompletedIniFile);
          !read)
        qmLogToFile(read.error());
    }
  }
  // The record is searched by bare level name, without folder or extension.
  return qmIsLevelCompleted(*CompletedIniFile, LevelNameOf(path)) ? 1 : 0;
}

// Goes back one page and selects its first level. With 8 items a page, start 12 goes to 4 and then
// to 0. On the first page the selection still jumps to the first level, but the pictures are kept.
void QMLevelList::MoveLeft() {
  if (LevelList.empty()) return;
  const int old = CurrentPagePosition;
  CurrentPagePosition = std::max(CurrentPagePosition - NumLevelItems, 0);
  CurrentLevel = LevelList[static_cast<size_t>(CurrentPagePosition)];
  CurrentLevelID = 0;
  if (CurrentPagePosition != old) CreateImages(0);
}

void QMLevelList::MoveRight() {
  if (LevelList.empty()) return;
  const int old = CurrentPagePosition;
  const int count = static_cast<int>(LevelList.size());
  // The last page is kept full, so it may overlap the one before. With 8 items a page and 20
  // levels the starts run 0, 8, 12, and levels 12 to 15 appear on both of the last two pages. A
  // list shorter than a page gives a negative start, which the max below turns into 0.
  if (CurrentPagePosition + NumLevelItems < count - NumLevelItems)
    CurrentPagePosition += NumLevelItems;
  else
    CurrentPagePosition = count - NumLevelItems;
  CurrentPagePosition = std::max(CurrentPagePosition, 0);
  CurrentLevel = LevelList[static_cast<size_t>(CurrentPagePosition)];
  CurrentLevelID = 0;
  if (CurrentPagePosition != old) CreateImages(0);
}

// ---- Per tick ----

void QMLevelList::CreateMenu() {
  NavigationMenu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 0);
  for (const char* name : {"arrowLeft", "arrowRight"}) NavigationMenu->AddQuick(name, name)->ScaleOnMOMax = 1.15f;
  NavigationMenu->MakeRow(ArrowDist);
  NavigationMenu->SetY(static_cast<float>(DrawStartY + 450));
}

// The arrows go first because they can change the page; the mouse and keyboard steps then see the
// new page and its pictures.
void QMLevelList::Manage() {
  ManageMenu();
  ManageGlowAnimation();
  ManageLevels();
  ManageKeyboard();
}

void QMLevelList::ManageMenu() {
  if (!NavigationMenu) return;
  NavigationMenu->Manage(0, 0);
  if (NavigationMenu->Clicked("arrowLeft")) MoveLeft();
  if (NavigationMenu->Clicked("arrowRight")) MoveRight();
}

void QMLevelList::ManageGlowAnimation() {
  if (!GlowCounter) return;
  GlowCounter->Manage();
  // Negative ratios are mirrored upwards, so Glow does not drop below 0 and can be used as a
  // brightness.
  Glow = 0.5f * std::fabs(GlowCounter->ratio);
}

void QMLevelList::ManageLevels() {
  // A start request lasts for one pass only, so the owner must read it after Manage and before the
  // next call. It is cleared ahead of the empty check so that no old request survives.
  StartLevel = 0;
  if (LevelList.empty()) return;
  // The second limit matches the eight entries of the cell position tables.
  for (int cell = 0; cell < NumLevelItems && cell < 8; ++cell) ManageLevelItem(CellX(cell), CellY(cell), cell);
}

void QMLevelList::ManageLevelItem(int x, int y, int cell) {
  if (cell < 0 || cell >= static_cast<int>(ImageList.size())) return;
  const size_t index = static_cast<size_t>(std::max(CurrentPagePosition, 0) + cell);
  if (index >= LevelList.size()) return;
  // With no offset, cell 0 reaches from x 20 to 180 and y 167 to 267. Cells stand 200 apart across
  // and 143 down, so no point lies in two of them.
  if (qmouse.x < x - kHalfHitW || qmouse.x > x + kHalfHitW || qmouse.y < y - kHalfHitH || qmouse.y > y + kHalfHitH)
    return;
  if (!qmouse.LeftClick()) return;
  // A single click only selects; the start request below needs a double click as well.
  CurrentLevel = LevelList[index];
  CurrentLevelID = cell;
  // A layout that could not be opened is shown but never started.
  if (qmouse.DoubleClick() && LevelReadableList[static_cast<size_t>(cell)]) StartLevel = 1;
}

void QMLevelList::ManageKeyboard() {
  if (LevelList.empty()) return;
  const int count = static_cast<int>(LevelList.size());
  const int last = NumLevelItems - 1;
  auto select = [&] {
    // Turns page and cell into a list index, held inside the list so that the lookup cannot run
    // past its end.
    const int index = std::clamp(CurrentPagePosition + CurrentLevelID, 0, count - 1);
    CurrentLevel = LevelList[static_cast<size_t>(index)];
  };
  if (KeyHit(kKeyUp)) {
    // In the top row the key changes nothing; there is no step to another page from here.
    if (CurrentLevelID >= 4) CurrentLevelID -= 4;
    select();
  }
  if (KeyHit(kKeyDown)) {
    // Moves down only if a level stands there: with 6 levels, cell 1 goes to 5, but cell 2 stays
    // because index 6 does not exist.
    if (CurrentLevelID < 4 && CurrentPagePosition + CurrentLevelID + 4 < count) CurrentLevelID += 4;
    select();
  }
  if (KeyHit(kKeyLeft)) {
    if (CurrentLevelID != 0) {
      --CurrentLevelID;
    } else {
      const int old = CurrentPagePosition;
      MoveLeft();
      // Stepping left off the first cell lands on the last cell of the page before: with 8 items a
      // page, start 12 and cell 0 become start 4 and cell 7, which is index 11. MoveLeft has set
      // the cell and name to the page's first level, so both are set again here and by select.
      CurrentLevelID = CurrentPagePosition != old ? last : 0;
    }
    select();
  }
  if (KeyHit(kKeyRight)) {
    if (CurrentLevelID != last) {
      // On a page that is not full the step stops at the last level.
      if (CurrentPagePosition + CurrentLevelID + 1 < count) ++CurrentLevelID;
    } else {
      const int old = CurrentPagePosition;
      MoveRight();
      // If the page did not change, this was the end of the list. MoveRight has still put the
      // selection on the first cell, so it is moved back to the last one.
      CurrentLevelID = CurrentPagePosition != old ? 0 : last;
    }
    select();
  }
}

// ---- Drawing ----

void QMLevelList::Draw() {
  DrawMenu();
  DrawLevels();
}

void QMLevelList::DrawMenu() {
  if (NavigationMenu) NavigationMenu->Draw(0, 0);
}

void QMLevelList::DrawLevels() {
  // An empty list shows the message in place of the cells.
  if (LevelList.empty()) {
    qmDrawMultiLineText(NoLevelsText, -1, static_cast<float>(DrawStartY + 250), FontCalibri25.get(), 1, 1, 0, 0);
    return;
  }
  for (int cell = 0; cell < NumLevelItems && cell < 8; ++cell) DrawLevelImage(CellX(cell), CellY(cell), cell);
}

void QMLevelList::DrawLevelImage(int x, int y, int cell) {
  if (cell < 0 || cell >= static_cast<int>(ImageList.size())) return;
  const size_t index = static_cast<size_t>(std::max(CurrentPagePosition, 0) + cell);
  if (index >= LevelList.size()) return;
  const std::string& name = LevelList[index];
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // Compared by name and not by cell, so a selected level that is not on this page highlights
  // nothing.
  const bool selected = name == CurrentLevel;
  if (selected) {
    DrawBankImage("levelhighlight", fx, fy);
    // The highlight is drawn a second time as added light, with a grey that follows the glow: 0.5
    // gives 127. Blend and colour are put back afterwards, or the thumbnail and text would be
    // drawn with them.
    const int g = static_cast<int>(Glow * 255.0f);
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetColor(g, g, g);
    DrawBankImage("levelhighlight", fx, fy);
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetColor(255, 255, 255);
  } else {
    DrawBankImage("levelback", fx, fy);
  }
  // The thumbnail's cards sit centred in the cell below the name, shrunk
  // when the layout is larger than that room, whatever its extent.
  if (const TImage* thumb = ImageList[static_cast<size_t>(cell)].get()) {
    // Without a measured box the whole picture counts as content.
    const TThumbnailBox box = static_cast<size_t>(cell) < ImageBoxes.size() ? ImageBoxes[static_cast<size_t>(cell)]
                                                                              : TThumbnailBox{0, 0, thumb->Width(),
                                                                                              thumb->Height()};
    const float scale = ThumbnailFitScale(box, kThumbRoomW, kThumbRoomH);
    const float cx = fx, cy = fy + kThumbRoomCentreY;
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    plat::SetScale(scale, scale);
    // Puts the middle of the content, not of the picture, on the middle of the room. Content from
    // x 10 with width 60 has its middle at 40, so at scale 1 the picture's left edge goes 40
    // pixels left of cx. Adding the scaled handle makes this hold for a picture whose handle is
    // not at its top left.
    plat::DrawImage(*thumb, cx - scale * (static_cast<float>(box.X) + static_cast<float>(box.W) / 2) +
                                scale * thumb->HandleX(),
                    cy - scale * (static_cast<float>(box.Y) + static_cast<float>(box.H) / 2) + scale * thumb->HandleY());
    plat::SetScale(sx, sy);
  }
  // Drawn after the thumbnail so that the mark lies on top of it.
  if (LevelCompletedList[static_cast<size_t>(cell)] == "1") DrawBankImage("check", fx + kCheckX, fy + kCheckY);
  plat::SetImageFont(FontCalibri16.get());
  ccDrawTextCentred(LevelLabel(name), fx, fy - 60, 1, 0);
  // The card count is written once, below the grid, for the selected level only.
  if (selected && DrawLevelInfo && !LevelSizeText.empty()) {
    qmDrawMultiLineText(LevelSizeText + ": " + LevelSizeList[static_cast<size_t>(cell)], -1,
                        static_cast<float>(DrawStartY + 455), FontCalibri25.get(), 1, 1, 0, 0);
  }
}

// ---- Helpers ----

int QMLevelList::CellX(int cell) const { return DrawStartX + kCellX[std::clamp(cell, 0, 7)]; }
int QMLevelList::CellY(int cell) const { return DrawStartY + kCellY[std::clamp(cell, 0, 7)]; }

// Built the same way as the paths in CreateImages, so it names the file whose thumbnail was made.
std::string QMLevelList::CurrentLevelPath() const { return FolderPath + CurrentLevel + "." + FilePrefix; }

bool QMLevelList::CanStartLevel() const {
  if (LevelList.empty() || CurrentLevel.empty()) return false;
  const int index = GetIndexOfLevelList(CurrentLevel);
  // Whether a layout opens is known only for the page in view, so a selected level elsewhere
  // cannot be started: with the page at 8, index 3 gives cell -5 and the answer is no.
  const int cell = index - std::max(CurrentPagePosition, 0);
  if (index < 0 || cell < 0 || cell >= static_cast<int>(LevelReadableList.size())) return false;
  return LevelReadableList[static_cast<size_t>(cell)] != 0;
}

std::string QMLevelList::LevelLabel(const std::string& name) const {
  // Trimming affects only the text drawn; paths and completion marks keep using the full name.
  return TrimLevelTextZeros ? qmTrimLeadingZeros(name) : name;
}
