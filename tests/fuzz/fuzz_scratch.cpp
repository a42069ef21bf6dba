/*
 * Gives the process one private folder and writes inputs into it, with a single static TScratch
 * behind both functions. WriteScratch asks ScratchFolder for the path, so no set-up call is
 * needed, and a file of the same name is replaced whole.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace fuzzsupport {

namespace {

struct TScratch {
  std::string folder;
  TScratch() {
    struct stat st {};
    const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/tarnwick-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern + "/";
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  // Removed at normal exit only; an abort skips the destructor and leaves the folder behind.
  static const TScratch scratch;
  return scratch.folder;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchFolder() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzzsupport
