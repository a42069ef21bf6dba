// Replays kept inputs through a fuzz target's entry function without
// libFuzzer: every file below each folder (or each file) named on the command
// line is fed once. Any crash or sanitizer report fails the run. It runs in
// the tests' sealed environment (tests/support/test_environment.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int Feed(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!testsupport::SealEnvironment()) return 1;
  int fed = 0, failed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path root(argv[i]);
    if (std::filesystem::is_directory(root)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const auto& file : files) failed += Feed(file), ++fed;
    } else {
      failed += Feed(root), ++fed;
    }
  }
  std::printf("%d inputs replayed\n", fed);
  if (fed == 0) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  return failed == 0 ? 0 : 1;
}
