#pragma once
// Packed resource files (".pak": magic "!PAK", versions 1 and 1.1, every item
// a zlib stream) and the store that serves their items, and the loose files
// beside them, by lower-cased name.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/pakconsts.h"
#include "common/pakitem.h"

class TStream;

// A pak file that is not one or is damaged. The texts are the game's own:
// "TPakFile::Invalid pak file", "TPakFile::Unsupported pakfile version 2.0",
// and "TPakFile::Damaged pak file: ..." for counts and sizes the file cannot
// hold. A file cut short raises the stream layer's TStreamReadError.
class TPakFileError : public std::runtime_error {
 public:
  explicit TPakFileError(const std::string& message) : std::runtime_error(message) {}
};

// One entry of a version 1.1 table.
struct TTableItem {
  int32_t Size = 0;      // bytes of the item's zlib stream
  int32_t Offset = 0;    // not used: the streams follow the table in order
  int32_t RealSize = 0;  // bytes once inflated
  int32_t VarType = 0;
  std::string Name;

  // Reads one ITEM_SIZE-byte entry.
  int ReadFromStream(TStream& stream);
};

class TPakFile {
 public:
  std::vector<std::shared_ptr<TPakItem>> Items;  // in file order

  // nullptr when the file cannot be opened; errors while reading pass on.
  static std::unique_ptr<TPakFile> Create(const std::string& path);
  // Reads one whole file from the stream's current position. Every count and
  // size is checked against what is left of the stream before anything is
  // allocated or read. Returns 0.
  int ReadFromStream(TStream& stream);
};

// Inflates a version 1.1 table and reads count entries from it.
std::vector<TTableItem> UnpackTable(const std::vector<uint8_t>& packedTable, int32_t count, int32_t tableSize);

// "1.0", "1.1", "2.0", "1.2": the low 16 bits, ".", the high 16 bits.
std::string VersionString(int32_t version);

// The kind of a loose file by its extension (0 for unknown or none).
int32_t GetVarType(const std::string& name);

class TPakFileManager {
 public:
  std::string Path;  // the folder, real path, ending in "/"
  std::string Ext;   // the ending of pak files (".pak")
  std::map<std::string, std::shared_ptr<TPakItem>> Map;

  TPakFileManager() = default;
  // Unlinks the stream factories that serve this store.
  ~TPakFileManager();
  TPakFileManager(const TPakFileManager&) = delete;
  TPakFileManager& operator=(const TPakFileManager&) = delete;

  // A store over the folder, filled at once (errors of damaged paks pass on).
  static std::unique_ptr<TPakFileManager> Create(const std::string& path, const std::string& ext);

  // Rebuilds the store: paks in listing order, then loose files; a later item
  // replaces an earlier one of the same key. When a damaged pak raises an
  // error the store keeps what it held before. Returns 0.
  int Reload();
  int LoadPaks(const std::string& path, const std::string& ext);
  int LoadFiles(const std::string& path);
  int LoadPakFile(const std::string& path);

  // The item filed under the lower-cased name, or nullptr.
  std::shared_ptr<TPakItem> GetItem(const std::string& name) const;

  // The item's own bytes, or an empty array.
  std::vector<uint8_t>& GetBinary(const std::string& name);
  // The item's text (by byte-order mark), or "".
  std::string GetString(const std::string& name) const;
  TBank* GetBank(const std::string& name) const;
  std::unique_ptr<TStream> GetStream(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  std::unique_ptr<TPixmap> GetPixmap(const std::string& name) const;
  std::unique_ptr<TImage> GetImage(const std::string& name, int flags) const;
  std::unique_ptr<TImage> GetAnimImage(const std::string& name, int cellWidth, int cellHeight, int firstCell,
                                       int cellCount, int flags) const;
  std::unique_ptr<TImageFont> GetImageFont(const std::string& name, int size, int style) const;
  std::shared_ptr<TSound> GetSound(const std::string& name, int flags) const;
  std::unique_ptr<TAudioSample> GetAudioSample(const std::string& name) const;

 private:
  using ItemMap = std::map<std::string, std::shared_ptr<TPakItem>>;
  void FilePaks(const std::string& path, const std::string& ext, ItemMap& into) const;
  void FileLooseFiles(const std::string& path, ItemMap& into) const;
  std::vector<uint8_t> empty_;
};

// Answers protocol + "::" + name with a read-only stream over the item of that
// name; opening one for writing is not answered.
class TPakFileStreamFactory : public plat::TStreamFactory {
 public:
  const TPakFileManager* PakMan = nullptr;  // the store served; it unlinks the factory when it goes
  std::string Protocoll;                    // matched exactly; the stream layer lower-cases what it asks

  std::unique_ptr<TStream> CreateStream(const std::string& url, const std::string& proto, const std::string& path,
                                        bool readable, bool writeable) override;
};

// Makes the store's items readable as protocol + "::" + name through the
// stream layer (plat::ReadFile and everything built on it); the newest
// registration is asked first. Nothing happens without a store. Returns 0.
int RegisterPakFileStream(const TPakFileManager* manager, const std::string& protocol);

// The game's one store, made at start-up over "data/resources/".
extern std::unique_ptr<TPakFileManager> pakManager;
