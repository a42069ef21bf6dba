// Feeds arbitrary bytes to the pak store: the bytes are a pak file beside a
// loose file in a store's folder; the store is built, and every item it
// serves is read back through each of its accessors and the stream protocol.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/pakfile.h"
#include "platform/io/stream.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const uint8_t loose[] = "[TEXT]\r\nLOOSE\r\nA loose file\r\n";
    fuzzsupport::WriteScratch("loose.txt", loose, sizeof loose - 1);
    return fuzzsupport::ScratchFolder();
  }();
  fuzzsupport::WriteScratch("fuzz.pak", data, size);
  try {
    auto store = TPakFileManager::Create(folder, ".pak");
    if (!store) return 0;
    RegisterPakFileStream(store.get(), "fuzzpak");
    for (const auto& [name, item] : store->Map) {
      volatile size_t total = store->GetBinary(name).size();
      total = total + store->GetString(name).size() + store->GetText(name).size();
      if (TBank* bank = store->GetBank(name)) total = total + bank->Size();
      if (auto stream = store->GetStream(name)) total = total + stream->ReadAll().size();
      if (auto stream = plat::ReadFile("fuzzpak::" + name)) total = total + stream->ReadAll().size();
    }
    (void)store->GetItem("missing");
  } catch (const TPakFileError&) {
  } catch (const TStreamReadError&) {
  }
  return 0;
}
