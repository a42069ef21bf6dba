// Packs resource files into one ".pak" (version 1.1): a zlib-compressed table
// of 272-byte entries, then one zlib stream per item in table order.
//
// Usage: tarnwick_pakgen OUT.pak NAME=FILE [NAME=FILE ...]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

// Builds one archive in memory from the NAME=FILE arguments and writes it to disk at the end. For
// each item, main reads the whole file, Compress deflates it, and PutInt adds its sizes, offset
// and kind to a growing table while the packed bytes join a parallel string of blocks. The table
// is then compressed too and placed between a plain header and the blocks. A failure at any step
// returns before the target is replaced.
constexpr std::int32_t kMagic = 0x4B415021;      // "!PAK"
constexpr std::int32_t kVersion11 = 0x00010001;  // 1.1
constexpr std::size_t kNameSize = 256;
// Four 4-byte integers plus the 256-byte name field: 16 + 256 = 272. main checks the finished
// table against this.
constexpr std::size_t kEntrySize = 272;

// Writes the low byte first whatever the host's byte order, so kMagic comes out as 21 50 41 4B,
// which reads "!PAK" in the file.
void PutInt(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

// Lower-case extension -> the item kind stored beside it.
std::int32_t KindOf(const std::string& name) {
  const auto dot = name.rfind('.');
  // Only the text after the last dot counts: "a.b.PNG" gives "png" and kind 2, while a name
  // without a dot gives an empty extension and kind 0.
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (auto& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "txt") return 1;
  if (ext == "png" || ext == "jpg" || ext == "tga" || ext == "bmp") return 2;
  if (ext == "ttf") return 3;
  if (ext == "wav" || ext == "ogg") return 4;
  return 0;
}

bool Compress(const std::string& in, std::string& out) {
  // compressBound gives the worst-case length, so the buffer can't be too small. compress2 then
  // overwrites size with the real length, which the resize below trims to.
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.assign(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.pak NAME=FILE...\n", argv[0]);
    return 2;
  }
  std::string table;
  std::string blocks;
  // Counts from the start of the first block, not of the file: packed sizes 100 and 40 give
  // offsets 0 and 100.
  std::int32_t offset = 0;
  const int count = argc - 2;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Splits at the first '=', so the file path may itself contain more of them.
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq > kNameSize) {
      std::fprintf(stderr, "pakgen: bad item '%s'\n", arg.c_str());
      return 1;
    }
    const std::string name = arg.substr(0, eq);
    std::ifstream in(arg.substr(eq + 1), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "pakgen: cannot read '%s'\n", arg.c_str() + eq + 1);
      return 1;
    }
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string packed;
    if (!Compress(data, packed)) {
      std::fprintf(stderr, "pakgen: cannot compress '%s'\n", name.c_str());
      return 1;
    }
    PutInt(table, static_cast<std::int32_t>(packed.size()));
    PutInt(table, offset);
    PutInt(table, static_cast<std::int32_t>(data.size()));
    PutInt(table, KindOf(name));
    std::string field = name;
    field.resize(kNameSize, '\0');
    table += field;
    blocks += packed;
    offset += static_cast<std::int32_t>(packed.size());
  }
  std::string packedTable;
  if (table.size() != kEntrySize * static_cast<std::size_t>(count) || !Compress(table, packedTable)) {
    std::fprintf(stderr, "pakgen: cannot build the table\n");
    return 1;
  }
  std::string out;
  PutInt(out, kMagic);
  PutInt(out, kVersion11);
  PutInt(out, count);
  // Packed and unpacked table sizes complete the 20-byte header, so the blocks start at 20 plus
  // the packed size.
  PutInt(out, static_cast<std::int32_t>(packedTable.size()));
  PutInt(out, static_cast<std::int32_t>(table.size()));
  out += packedTable;
  out += blocks;
  // Write beside the target and rename, so an interrupted build never leaves
  // a half-written pak that the next build would take as up to date.
  const std::string target = argv[1];
  const std::string temp = target + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();  // the last bytes leave the buffer here, and may fail
    if (!file) {
      std::fprintf(stderr, "pakgen: cannot write '%s'\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    std::fprintf(stderr, "pakgen: cannot rename to '%s'\n", target.c_str());
    return 1;
  }
  return 0;
}
