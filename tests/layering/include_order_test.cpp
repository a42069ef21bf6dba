// Every library folder may include only its own files and those of the
// folders below it: platform, common, audio, graphics, ui, core, storage,
// table, modes, screens, app. tests/, tools/ and bench/ stand beside the
// order and may include anything. The build gives each library only the
// include folders of what it links; this test reads the sources themselves,
// so a wrong-way include is named with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_display.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOrder = {"platform", "common", "audio", "graphics", "ui",  "core",
                                         "storage",  "table",  "modes", "screens",  "app"};

// The place in the order of a path relative to the source folder, or -1 for
// a path outside the ordered folders.
int Rank(const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  for (size_t i = 0; i < kOrder.size(); ++i)
    if (kOrder[i] == top) return static_cast<int>(i);
  return -1;
}

// The library folder of a path: "modes/klondike" for the games, else the top folder.
std::string Library(const std::string& path) {
  const size_t first = path.find('/');
  const std::string top = path.substr(0, first);
  if (top == "modes" && first != std::string::npos) {
    const size_t second = path.find('/', first + 1);
    if (second != std::string::npos) return path.substr(0, second);
  }
  return top;
}

// The included file as a path from the source folder: quoted includes with a
// folder are written from there; "../" and plain names are taken from the
// including file's folder.
std::string Resolve(const std::string& file, const std::string& include) {
  if (include.find('/') != std::string::npos && include.rfind("..", 0) != 0) return include;
  fs::path p = fs::path(file).parent_path() / include;
  return p.lexically_normal().generic_string();
}

struct TViolation {
  std::string file;
  int line;
  std::string include;
};

// The includes of one file that point up the order or into another game.
std::vector<TViolation> Check(const std::string& file, const std::string& text) {
  std::vector<TViolation> found;
  const int from = Rank(file);
  if (from < 0) return found;
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = Resolve(file, m[1]);
    const int to = Rank(target);
    if (to < 0) continue;
    const bool up = to > from;
    const bool otherGame = to == from && Library(target) != Library(file);
    if (up || otherGame) found.push_back({file, number, m[1]});
  }
  return found;
}

struct TCase {
  const char* file;
  const char* include;
  bool allowed;
};

TEST(IncludeOrder, JudgesEachIncludeByTheFolderOrder) {
  const TCase cases[] = {
      {"core/game.cpp", "core/game.h", true},
      {"core/game.cpp", "ui/button.h", true},
      {"graphics/counters.cpp", "audio/audiohost.h", true},
      {"audio/audiohost.cpp", "graphics/counters.h", false},
      {"core/game.cpp", "screens/titlescreen.h", false},
      {"ui/menu.cpp", "../core/game.h", false},
      {"ui/menu.cpp", "menu.h", true},
      {"modes/klondike/rules.cpp", "table/table.h", true},
      {"table/table.cpp", "modes/klondike/rules.h", false},
      {"modes/klondike/rules.cpp", "modes/matching/rules.h", false},
      {"modes/klondike/rules.cpp", "modes/klondike/rules.h", true},
      {"app/main.cpp", "screens/titlescreen.h", true},
      {"storage/scores.cpp", "app/gameinits.h", false},
      {"platform/io/files.cpp", "common/errors.h", false},
      {"tests/core/x_test.cpp", "app/gameinits.h", true},
      {"tools/artgen.cpp", "common/color.h", true},
  };
  for (const TCase& c : cases) {
    const std::string text = std::string("// a file\n#include <vector>\n  #  include \"") + c.include + "\"\n";
    const auto found = Check(c.file, text);
    EXPECT_EQ(found.empty(), c.allowed) << c.file << " including " << c.include;
    if (!found.empty()) {
      EXPECT_EQ(found[0].line, 3);
    }
  }
}

TEST(IncludeOrder, NoFileOfTheTreeIncludesUpward) {
  const fs::path root = testsupport::SourceDir();
  std::vector<TViolation> found;
  int files = 0;
  for (const std::string& folder : kOrder) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string rel = fs::relative(entry.path(), root).generic_string();
      for (TViolation& v : Check(rel, text.str())) found.push_back(std::move(v));
      ++files;
    }
  }
  EXPECT_GT(files, 100) << "the source folder was not found: " << root;
  for (const TViolation& v : found)
    ADD_FAILURE() << v.file << ":" << v.line << " includes \"" << v.include << "\", which is above it";
}

}  // namespace
