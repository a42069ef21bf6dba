#pragma once
// The paged level chooser of the Matching and Tri Peaks level-select screens:
// the layout files of one folder, eight to a page in four columns and two
// rows, each cell with the level's name, a thumbnail and a check mark when
// the current player has completed it. The selection moves with the mouse
// (a held button sweeps it along) and the arrow keys; two arrow buttons turn
// the pages; a double click asks the screen to start the level (StartLevel,
// set for one tick).
//
// The folder is read once (Init); thumbnails, card counts and completion
// marks are made for the current page only, each time the page changes.
// A layout the thumbnail maker cannot open (it gives no image) gets a
// placeholder picture and a card count of 0, and cannot be started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/inifile.h"
#include "screens/levelthumbnails.h"

class TImage;
class TMenu;
class TSineCounter;

class QMLevelList {
 public:
  // (layout path, card count out, list index) -> the thumbnail, or null when
  // the layout cannot be opened.
  using TCreateLevelImageFunction = std::function<std::shared_ptr<TImage>(const std::string&, int&, int)>;

  std::unique_ptr<TMenu> NavigationMenu;  // "arrowLeft" and "arrowRight"
  std::string FolderPath;                 // ends in "/"
  std::string FilePrefix;                 // the extension without the dot
  std::string LevelCompletedFile = "standard";  // record base name: player name + suffix; "" for none
  std::string LevelCompletedPath;               // record folder, ends in "/"
  std::vector<std::string> LevelList;           // every level name, sorted
  std::vector<std::shared_ptr<TImage>> ImageList;  // the page's thumbnails, in cell order
  std::vector<TThumbnailBox> ImageBoxes;           // the part of each thumbnail that holds cards
  std::vector<std::string> LevelSizeList;          // the page's card counts as text
  std::vector<std::string> LevelCompletedList;     // "1" or "0" per cell of the page
  std::vector<int32_t> LevelReadableList;          // 1 per cell whose layout opened
  std::unique_ptr<TIniFile> CompletedIniFile;      // the record, read once per visit
  bool ShippedLevels = false;  // the game's own levels: a damaged entry ends the game
  int32_t CurrentPagePosition = -1;  // list index of the first level shown; -1 before the first page
  std::string CurrentLevel;          // name of the selected level
  int32_t CurrentLevelID = 0;        // cell of the selected level, 0 to 7
  int32_t StartLevel = 0;            // 1 in the tick of a double click on a level
  std::string LevelSizeText = "Cards";
  std::string NoLevelsText = "There are no levels currently available";
  int32_t TrimLevelTextZeros = 1;    // labels drop leading zeros
  int32_t DrawOffsetX = 0, DrawOffsetY = 0;  // thumbnail corner from the cell centre
  int32_t DrawStartX = 0, DrawStartY = 0;    // offset of the whole chooser
  int32_t DrawLevelInfo = 1;         // show "Cards: n" for the selected level
  int32_t ArrowDist = 0;             // gap between the two arrow buttons
  std::shared_ptr<TSineCounter> GlowCounter;
  float Glow = 0;                    // pulse of the selected cell, 0 to 0.5
  int32_t NumLevelItems = 8;
  TCreateLevelImageFunction CreateLevelImageFunction;

  QMLevelList();
  ~QMLevelList();
  QMLevelList(const QMLevelList&) = delete;
  QMLevelList& operator=(const QMLevelList&) = delete;

  // Stores the arguments, builds the arrow buttons and the glow counter;
  // reads neither the folder nor any layout.
  static std::unique_ptr<QMLevelList> Create(const std::string& folderPath, const std::string& filePrefix,
                                             const std::string& currentLevel, const std::string& levelSizeText,
                                             const std::string& noLevelsText, int trimLevelTextZeros,
                                             int drawOffsetX, int drawOffsetY, const std::string& levelCompletedFile,
                                             const std::string& levelCompletedPath, int drawStartX, int drawStartY,
                                             int drawLevelInfo, int arrowDist);

  // The first page position of the page that holds list index i.
  int CalculateCurrentPagePosition(int index) const;
  // 1 when the record marks the level of the path completed; reads the record
  // on the first call of a page build.
  int CheckLevelCompleted(const std::string& path);
  // Builds the current page (placing it first when the flag is set).
  void CreateImages(int place);
  void CreateMenu();
  void Draw();
  void DrawLevels();
  void DrawLevelImage(int x, int y, int cell);
  void DrawMenu();
  // Index of the first entry equal to the name, or -1.
  int GetIndexOfLevelList(const std::string& name) const;
  // Reads the folder.
  void Init();
  // One logic tick: arrows, glow, mouse, keys.
  void Manage();
  void ManageGlowAnimation();
  void ManageKeyboard();
  void ManageLevels();
  void ManageLevelItem(int x, int y, int cell);
  void ManageMenu();
  void MoveLeft();
  void MoveRight();
  void ScanLevelFolder();
  // Byte-wise order of two names: <0, 0 or >0.
  static int CompareStringFunction(const std::string& a, const std::string& b);
  void UpdateCurrentPagePosition();

  // The centre of a cell on the screen.
  int CellX(int cell) const;
  int CellY(int cell) const;
  // The layout of the selected level: FolderPath + CurrentLevel + "." + FilePrefix.
  std::string CurrentLevelPath() const;
  // True when a level is shown and selected and its layout opened when the
  // page was built; Play and a double click do nothing otherwise.
  bool CanStartLevel() const;
  // The cell label of a level name.
  std::string LevelLabel(const std::string& name) const;
};
