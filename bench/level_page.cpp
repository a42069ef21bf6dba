// One page of the level chooser built as the level-select screens build it:
// the completion record read (and written back), then eight thumbnails of
// the largest standard Matching layouts drawn off screen and read back.
// Goal: within two frames (33 ms). Uses the generated card art and layouts
// next to the benchmark (build/data, build/layouts); needs an X display or
// SDL's offscreen driver (SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/io/files.h"
#include "platform/window/display.h"
#include "screens/levelthumbnails.h"
#include "screens/qmlevellist.h"
#include "table/cardimages.h"

namespace {

std::string ExeDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? plat::ExtractDir(std::string(path, static_cast<size_t>(n))) : std::string(".");
}

int CardLines(const std::string& path) {
  std::ifstream in(path);
  return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n')) - 1;
}

struct TSetUp {
  bool Ok = false;
  std::string Folder;  // the eight largest layouts and a completion record
};

const TSetUp& SetUp() {
  static const TSetUp setUp = [] {
    TSetUp s;
    const std::string exe = ExeDir() + "/";
    const std::string art = exe + "data/graphics/", levels = exe + "layouts/matching/";
    if (plat::FileType(art + "cardback3.png") != plat::FILETYPE_FILE) return s;
    if (!plat::OpenGraphics(800, 600, 0, 60, "Tarnwick level page benchmark")) return s;
    plat::SetMaskColor(255, 0, 255);
    images.SetPath(art);
    for (const char* name : {"cardback1", "cardback2", "cardback3", "cardback4", "cardback5", "cardback6",
                             "carddenied", "cardmo", "cardempty", "cardfoundationempty", "cardstockempty",
                             "cardhint1", "cardhint2", "cardmarked", "cardflip"})
      images.Load(name, "", -1, 1);
    imagesHearts.SetPath(art);
    imagesHearts.Load("hearts1", "", -1, 1);
    plat::SetMaskColor(0, 0, 0);
    TakeCardImagesFromBank();

    std::vector<std::pair<int, std::string>> sizes;
    for (const std::string& name : plat::ListRegularFiles(levels)) sizes.emplace_back(CardLines(levels + name), name);
    if (sizes.size() < 8) return s;
    std::sort(sizes.rbegin(), sizes.rend());
    s.Folder = std::filesystem::temp_directory_path().string() + "/tarnwick-level-page-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(s.Folder);
    for (int i = 0; i < 8; ++i) std::filesystem::copy_file(levels + sizes[static_cast<size_t>(i)].second,
                                                           s.Folder + sizes[static_cast<size_t>(i)].second);
    // A record with every standard level completed.
    std::ofstream record(s.Folder + "Benchms.ini", std::ios::binary);
    for (int level = 1; level <= 80; ++level) {
      char line[16];
      std::snprintf(line, sizeof line, "%03d=1\r\n", level);
      record << line;
    }
    s.Ok = true;
    return s;
  }();
  return setUp;
}

void BM_LevelPageBuild(benchmark::State& state) {
  const TSetUp& s = SetUp();
  if (!s.Ok) return state.SkipWithError("no display or no card art and layouts next to the benchmark");
  QMLevelList list;
  list.FolderPath = s.Folder;
  list.FilePrefix = "layout";
  list.LevelCompletedFile = "Benchms";
  list.LevelCompletedPath = s.Folder;
  list.CreateLevelImageFunction = MatchingTripeaksCreateLevelImage;
  list.Init();
  for (auto _ : state) {
    list.CreateImages(1);
    benchmark::DoNotOptimize(list.ImageList.data());
  }
  state.counters["cards"] = [&] {
    int n = 0;
    for (const auto& count : list.LevelSizeList) n += std::stoi(count);
    return n;
  }();
}
BENCHMARK(BM_LevelPageBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
