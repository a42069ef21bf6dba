/*
 * Loads packed resource files into memory and serves their items by name, together with loose
 * files from a folder. TPakFile checks the magic, reads either layout and inflates every item at
 * once; TPakFileManager then files the items in Map under lower-cased names, where a later item
 * replaces an earlier one of the same name. The getters look an item up through GetItem and let it
 * do the conversion. A registered stream factory opens the same items through a protocol name and
 * points back at its manager, whose destructor therefore unregisters it. Damaged data is reported
 * by exceptions.
 */
#include "common/pakfile.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/stringhelpers.h"
#include "common/textbytes.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"

std::unique_ptr<TPakFileManager> pakManager;

namespace {

// Case matters here, and an empty end matches every name, which is why the callers test for an
// empty extension first.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Callers append names directly to the result, and FileLooseFiles also relies on the slash when it
// cuts the root off a path. An empty path becomes "/".
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// A fixed-width name field: each byte one character (ISO 8859-1), trimmed of
// codes 0-32 at both ends; such bytes inside the name stay.
std::string TrimmedName(const std::string& field) {
  // first and last bound a half-open range: "a b" followed by two zero bytes ends with 0 and 3. In
  // a field of nothing but such bytes they meet, giving an empty name.
  size_t first = 0;
  size_t last = field.size();
  while (first < last && static_cast<uint8_t>(field[first]) <= 32) ++first;
  while (last > first && static_cast<uint8_t>(field[last - 1]) <= 32) --last;
  return ccBytesToLatin1Text(reinterpret_cast<const uint8_t*>(field.data()) + first, last - first);
}

// Clamped at 0 so that a position past the end never yields a negative limit for CheckPacked.
int64_t Remaining(const TStream& stream) { return std::max<int64_t>(0, stream.Size() - stream.Pos()); }

[[noreturn]] void Damaged(const std::string& what) { throw TPakFileError("TPakFile::Damaged pak file: " + what); }

// Refuses a count or size that is negative or more than the rest of the file
// could hold, before anything is allocated for it.
void CheckPacked(const char* what, int64_t packed, int64_t remaining) {
  if (packed < 0) Damaged(std::string("negative ") + what + " " + std::to_string(packed));
  if (packed > remaining) {
    Damaged(std::string(what) + " of " + std::to_string(packed) + " bytes, but only " +
            std::to_string(remaining) + " bytes are left in the file");
  }
}

void CheckInflated(const char* what, int64_t size, int64_t packed) {
  if (size < 0) Damaged(std::string("negative ") + what + " " + std::to_string(size));
  // Ten packed bytes allow at most 10 * 1032 + 1024 = 11344, so a small damaged file cannot demand
  // a huge buffer.
  if (size > PakMaxInflatedSize(packed)) {
    Damaged(std::string(what) + " of " + std::to_string(size) + " bytes cannot come from " +
            std::to_string(packed) + " packed bytes");
  }
}

// Inflates into a zero-filled buffer of size + size/2 + 12 bytes. zlib never
// writes past the length it is given; its result code is not looked at, so
// damaged data leaves zeros after what could be inflated and a stream longer
// than the buffer is cut at its end. Returns the buffer and, in length, the
// number of bytes zlib reported.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, int64_t size, uint64_t* length = nullptr) {
  // The slack lets data run past its stated size, so length may exceed size: 544 bytes, two table
  // entries, give a capacity of 828.
  const int64_t capacity = size + size / 2 + 12;
  std::vector<uint8_t> buffer(static_cast<size_t>(capacity));
  uLongf destLen = static_cast<uLongf>(capacity);
  uncompress(buffer.data(), &destLen, packed.data(), static_cast<uLong>(packed.size()));
  if (length) *length = std::min<uint64_t>(destLen, static_cast<uint64_t>(capacity));
  return buffer;
}

// An item of `size` bytes inflated straight into its own buffer: the bytes
// are the first `size` bytes of what Inflate gives (zeros after what damaged
// data could give, a longer stream cut), without its larger scratch buffer.
std::shared_ptr<TPakItem> MakeItem(std::string name, int32_t varType, const std::vector<uint8_t>& packed,
                                   int64_t size) {
  auto item = std::make_shared<TPakItem>();
  item->Name = std::move(name);
  item->VarType = varType;
  std::vector<uint8_t>& data = item->Data.Data;
  data.resize(static_cast<size_t>(size));
  // An item of size 0 needs no inflating; its packed bytes were already read by the caller, so the
  // stream still stands at the next item.
  if (!data.empty()) {
    uLongf destLen = static_cast<uLongf>(data.size());
    uncompress(data.data(), &destLen, packed.data(), static_cast<uLong>(packed.size()));
  }
  return item;
}

// The count must have passed CheckPacked first, since it is allocated as it stands and a negative
// one would turn into an enormous size.
std::vector<uint8_t> ReadBlock(TStream& stream, int64_t count) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  stream.ReadBytes(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

// Consumes exactly ITEM_SIZE bytes, four 4-byte integers and a 256-byte name, so the order and
// widths must stay or every later entry shifts.
int TTableItem::ReadFromStream(TStream& stream) {
  Size = stream.ReadInt();
  Offset = stream.ReadInt();
  RealSize = stream.ReadInt();
  VarType = stream.ReadInt();
  Name = TrimmedName(stream.ReadString(NAME_SIZE));
  return 0;
}

std::string VersionString(int32_t version) {
  const uint32_t v = static_cast<uint32_t>(version);
  // The low 16 bits are the major number and the high 16 bits the minor one: 0x00010001 gives
  // "1.1" and 1 gives "1.0".
  return std::to_string(v & 0xFFFF) + "." + std::to_string(v >> 16);
}

std::vector<TTableItem> UnpackTable(const std::vector<uint8_t>& packedTable, int32_t count, int32_t tableSize) {
  if (count < 0) Damaged("negative item count " + std::to_string(count));
  if (tableSize < 0) Damaged("negative table size " + std::to_string(tableSize));
  uint64_t length = 0;
  std::vector<uint8_t> table = Inflate(packedTable, tableSize, &length);
  // A table that inflated to fewer bytes than its entries need ends early.
  if (static_cast<uint64_t>(count) * ITEM_SIZE > length) throw TStreamReadError();
  // Drops the unused tail of the buffer, so the memory stream ends where the inflated data ends.
  table.resize(static_cast<size_t>(length));
  auto stream = plat::CreateMemoryStream(std::move(table));
  std::vector<TTableItem> entries(static_cast<size_t>(count));
  for (TTableItem& entry : entries) entry.ReadFromStream(*stream);
  return entries;
}

// Gives nullptr when the file cannot be opened, but lets the exceptions for damaged content
// through. The magic and the integer fields are little-endian, hence the path prefix.
std::unique_ptr<TPakFile> TPakFile::Create(const std::string& path) {
  auto stream = plat::ReadFile("littleendian::" + path);
  if (!stream) return nullptr;
  auto pak = std::make_unique<TPakFile>();
  pak->ReadFromStream(*stream);
  stream->Close();
  return pak;
}

int TPakFile::ReadFromStream(TStream& stream) {
  // Old items go first, and an exception further down leaves those read so far; Create discards
  // the whole object in that case.
  Items.clear();
  if (stream.ReadInt() != PAK_MAGIC) throw TPakFileError("TPakFile::Invalid pak file");
  const int32_t version = stream.ReadInt();
  if (version == PAK_VERSION_1) {
    const int32_t count = stream.ReadInt();
    if (count < 0) Damaged("negative item count " + std::to_string(count));
    // Each item takes at least its 64-byte header, so ten items need 640 bytes. Checking this
    // first keeps the reserve below in proportion to the file.
    if (int64_t{count} * PAK_V1_HEADER_SIZE > Remaining(stream)) {
      Damaged(std::to_string(count) + " items cannot fit in the " + std::to_string(Remaining(stream)) +
              " bytes left in the file");
    }
    Items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      std::string name = TrimmedName(stream.ReadString(PAK_V1_NAME_SIZE));
      const int32_t varType = stream.ReadInt();
      const int32_t packedSize = stream.ReadInt();
      const int32_t size = stream.ReadInt();
      // Both sizes are checked before ReadBlock and MakeItem allocate for them. Remaining is taken
      // anew for each item because the headers and data before it have been consumed.
      CheckPacked("packed item", packedSize, Remaining(stream));
      CheckInflated("item", size, packedSize);
      Items.push_back(MakeItem(std::move(name), varType, ReadBlock(stream, packedSize), size));
    }
  } else if (version == PAK_VERSION_1_1) {
    const int32_t count = stream.ReadInt();
    const int32_t packedTableSize = stream.ReadInt();
    const int32_t tableSize = stream.ReadInt();
    if (count < 0) Damaged("negative item count " + std::to_string(count));
    CheckPacked("packed table", packedTableSize, Remaining(stream));
    CheckInflated("table", tableSize, packedTableSize);
    const std::vector<TTableItem> table = UnpackTable(ReadBlock(stream, packedTableSize), count, tableSize);
    Items.reserve(table.size());
    for (const TTableItem& entry : table) {
      // Item data is read back to back in table order, starting right after the packed table, so
      // the table must list the items in the order they are stored.
      CheckPacked("packed item", entry.Size, Remaining(stream));
      CheckInflated("item", entry.RealSize, entry.Size);
      Items.push_back(MakeItem(entry.Name, entry.VarType, ReadBlock(stream, entry.Size), entry.RealSize));
    }
  } else {
    throw TPakFileError("TPakFile::Unsupported pakfile version " + VersionString(version));
  }
  return 0;
}

int32_t GetVarType(const std::string& name) {
  // The row number is the returned kind, so the rows must keep the order of TPakVarType:
  // "Hero.PNG" is found in row 2, PAK_IMAGE.
  static const std::vector<std::vector<std::string>> kTable = {
      {"dat", "bin"}, {"txt"}, {"png", "jpg", "tga", "bmp"}, {"ttf"}, {"wav", "ogg"}};
  const size_t dot = name.rfind('.');
  // A dot followed by a slash belongs to a folder name, as in "v1.2/readme", and is no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return PAK_BINARY;
  const std::string ext = ccLower(name.substr(dot + 1));
  for (size_t kind = 0; kind < kTable.size(); ++kind) {
    if (std::find(kTable[kind].begin(), kTable[kind].end(), ext) != kTable[kind].end()) {
      return static_cast<int32_t>(kind);
    }
  }
  return PAK_BINARY;
}

std::unique_ptr<TPakFileManager> TPakFileManager::Create(const std::string& path, const std::string& ext) {
  auto store = std::make_unique<TPakFileManager>();
  store->Path = plat::RealPath(path);
  store->Ext = ext;
  store->Reload();
  return store;
}

int TPakFileManager::Reload() {
  // Filled aside and swapped in, so a damaged pak leaves the store as it was.
  ItemMap fresh;
  FilePaks(Path, Ext, fresh);
  // Loose files are filed after the paks, so a file on disk overrides a packed item of the same
  // name.
  FileLooseFiles(Path, fresh);
  // The new map holds only what lies under Path; items added from elsewhere by LoadPaks, LoadFiles
  // or LoadPakFile are dropped and must be loaded again.
  Map.swap(fresh);
  return 0;
}

int TPakFileManager::LoadPaks(const std::string& path, const std::string& ext) {
  // Goes straight into the live Map, adding to it and replacing items of the same name. FilePaks
  // files nothing until every pak has been read, so a damaged one leaves Map unchanged.
  FilePaks(path, ext, Map);
  return 0;
}

int TPakFileManager::LoadFiles(const std::string& path) {
  FileLooseFiles(path, Map);
  return 0;
}

int TPakFileManager::LoadPakFile(const std::string& path) {
  // A pak that cannot be opened is skipped and the result is still 0. Create finishes reading
  // before the first item is filed.
  if (auto pak = TPakFile::Create(path)) {
    for (auto& item : pak->Items) Map[ccLower(item->Name)] = item;
  }
  return 0;
}

void TPakFileManager::FilePaks(const std::string& path, const std::string& ext, ItemMap& into) const {
  const std::string folder = WithSlash(plat::RealPath(path));
  // Every pak is read before any item is filed: a damaged one files nothing.
  std::vector<std::unique_ptr<TPakFile>> paks;
  for (const std::string& name : plat::ReadDir(folder)) {
    // An empty name marks the end of the listing.
    if (name.empty()) break;
    // With an empty extension no file counts as a pak; FileLooseFiles then leaves none out on that
    // ground.
    if (ext.empty() || !EndsWith(name, ext)) continue;
    if (plat::FileType(folder + name) != plat::FILETYPE_FILE) continue;
    if (auto pak = TPakFile::Create(folder + name)) paks.push_back(std::move(pak));
  }
  for (auto& pak : paks) {
    // Paks are filed in listing order, so for a name found in two of them the later pak wins.
    for (auto& item : pak->Items) into[ccLower(item->Name)] = item;
  }
}

void TPakFileManager::FileLooseFiles(const std::string& path, ItemMap& into) const {
  const std::string root = WithSlash(plat::RealPath(path));
  std::vector<std::string> files;
  // Depth first in listing order. Only real folders and regular files are
  // taken: symbolic links are not followed (they could loop or lead outside
  // the data), and fifos or devices would block or never end.
  auto collect = [&](auto&& self, const std::string& folder) -> void {
    for (const std::string& name : plat::ReadDir(folder)) {
      if (name.empty()) break;
      // Skipping "." and ".." keeps the recursion from entering the same folder again. Names with
      // the pak extension are left out here, folders included.
      if (name == "." || name == ".." || (!Ext.empty() && EndsWith(name, Ext))) continue;
      std::error_code ec;
      const auto status = std::filesystem::symlink_status(folder + name, ec);
      if (ec) continue;
      if (status.type() == std::filesystem::file_type::directory) {
        self(self, folder + name + "/");
      } else if (status.type() == std::filesystem::file_type::regular) {
        files.push_back(folder + name);
      }
    }
  };
  collect(collect, root);
  for (const std::string& file : files) {
    auto item = std::make_shared<TPakItem>();
    // Names are relative to the root: with root "/data/" the file "/data/gfx/a.png" becomes
    // "gfx/a.png".
    item->Name = file.substr(root.size());
    item->VarType = GetVarType(item->Name);
    // One unreadable file ends the whole pass. Reload then discards its partial map, while
    // LoadFiles keeps the files already filed.
    if (!plat::LoadFileBytes(file, item->Data.Data)) throw TStreamReadError();
    into[ccLower(item->Name)] = std::move(item);
  }
}

std::shared_ptr<TPakItem> TPakFileManager::GetItem(const std::string& name) const {
  // Keys are stored lower-cased, so lookups ignore case; slashes and folders must match as filed.
  const auto it = Map.find(ccLower(name));
  return it == Map.end() ? nullptr : it->second;
}

std::vector<uint8_t>& TPakFileManager::GetBinary(const std::string& name) {
  if (auto item = GetItem(name)) return item->GetBinary();
  // All misses share this one buffer. It is emptied each time because the caller gets a writable
  // reference and may have filled it after an earlier miss.
  empty_.clear();
  return empty_;
}

std::string TPakFileManager::GetString(const std::string& name) const { return GetText(name); }

TBank* TPakFileManager::GetBank(const std::string& name) const {
  // Like the getters below, this holds its own share of the item during the conversion and answers
  // a missing name with an empty result instead of an error.
  auto item = GetItem(name);
  return item ? item->GetBank() : nullptr;
}

std::unique_ptr<TStream> TPakFileManager::GetStream(const std::string& name) const {
  auto item = GetItem(name);
  return item ? item->GetStream() : nullptr;
}

std::string TPakFileManager::GetText(const std::string& name) const {
  auto item = GetItem(name);
  return item ? item->GetText() : std::string();
}

std::unique_ptr<TPixmap> TPakFileManager::GetPixmap(const std::string& name) const {
  auto item = GetItem(name);
  return item ? item->GetPixmap() : nullptr;
}

std::unique_ptr<TImage> TPakFileManager::GetImage(const std::string& name, int flags) const {
  auto item = GetItem(name);
  return item ? item->GetImage(flags) : nullptr;
}

std::unique_ptr<TImage> TPakFileManager::GetAnimImage(const std::string& name, int cellWidth, int cellHeight,
                                                      int firstCell, int cellCount, int flags) const {
  auto item = GetItem(name);
  return item ? item->GetAnimImage(cellWidth, cellHeight, firstCell, cellCount, flags) : nullptr;
}

std::unique_ptr<TImageFont> TPakFileManager::GetImageFont(const std::string& name, int size, int style) const {
  auto item = GetItem(name);
  return item ? item->GetImageFont(size, style) : nullptr;
}

std::shared_ptr<TSound> TPakFileManager::GetSound(const std::string& name, int flags) const {
  auto item = GetItem(name);
  return item ? item->GetSound(flags) : nullptr;
}

std::unique_ptr<TAudioSample> TPakFileManager::GetAudioSample(const std::string& name) const {
  auto item = GetItem(name);
  return item ? item->GetAudioSample() : nullptr;
}

TPakFileManager::~TPakFileManager() {
  // The factories hold a plain pointer to this manager and would be left dangling. Comparing
  // PakMan keeps those of other managers registered.
  plat::UnregisterStreamFactories([this](const plat::TStreamFactory& f) {
    const auto* pak = dynamic_cast<const TPakFileStreamFactory*>(&f);
    return pak && pak->PakMan == this;
  });
}

std::unique_ptr<TStream> TPakFileStreamFactory::CreateStream(const std::string&, const std::string& proto,
                                                             const std::string& path, bool, bool writeable) {
  // Items are served for reading only, so a request to write gets nullptr, as does a different
  // protocol or an unknown name.
  if (proto != Protocoll || writeable || !PakMan) return nullptr;
  auto item = PakMan->GetItem(path);
  return item ? item->GetStream() : nullptr;
}

int RegisterPakFileStream(const TPakFileManager* manager, const std::string& protocol) {
  // A null manager registers nothing, yet the result is 0 as well. Otherwise the registry takes
  // ownership of the factory, and each call adds another one.
  if (!manager) return 0;
  auto factory = std::make_unique<TPakFileStreamFactory>();
  factory->PakMan = manager;
  factory->Protocoll = protocol;
  plat::RegisterStreamFactory(std::move(factory));
  return 0;
}
