#pragma once
// The targets that read through a path get their bytes from a private folder
// in memory (/dev/shm when there is one), so no input costs a disk write.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// A folder of this process, ending in "/", made on the first call.
const std::string& ScratchFolder();
// Writes the bytes to ScratchFolder() + name and returns that path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzzsupport
