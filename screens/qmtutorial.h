#pragma once
// A paged picture tutorial: numbered page pictures with an optional title
// picture above them, and three buttons (back "tutprev", close "tutclose",
// forward "tutnext") in a row under the page. An owner makes it, calls Init,
// then runs Logic every tick and Draw every frame while isActive is set.
// Forward is replaced by close on the last page; back shows from the second
// page on. No screen of the game shows one yet.
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"

class TImage;
class TMenu;

class QMTutorial {
 public:
  QMTutorial();
  ~QMTutorial();

  std::vector<std::unique_ptr<TImage>> pages;  // index 0 first; empty until added
  int numPages = 0;
  int currPage = 0;
  int pageAddCounter = 0;
  std::unique_ptr<TMenu> menu;
  int showThisTutorial = 1;  // kept for the owner
  int posx, posy;            // anchor: the page's top-left corner
  int width = 0, height = 0;  // kept for the owner
  int isActive = 0;
  std::unique_ptr<TImage> titleImage;

  // Loads the title picture (when named) and, with a prefix, the pages
  // prefix + "1" ... prefix + numPages; builds the buttons; opens the tutorial.
  int Init(int showThis, int pageCount, const std::string& pagePrefix, const std::string& titleImageName);
  // Loads the next page from the image folder (top-left handle). 0, and
  // nothing loaded, once numPages pages are in; else the page's index.
  int AddPage(const std::string& pageName);
  int Logic();
  int Draw();
  int PrevPage();
  int NextPage();
  int Close();
  // Called whenever a page becomes current; for owners that follow the pages.
  virtual int selectPage(int index);
};
