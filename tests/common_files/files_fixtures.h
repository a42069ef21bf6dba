/*
 * Gives file tests a temporary folder that cleans up after itself, and makes the bytes they put in
 * it. TScratchDir owns the folder and turns relative names into paths below it. TinyWav and
 * TPakBuilder return finished files as strings, which a test can store with Put or alter first.
 * The pak layouts compress their data through Zip and write their integers lowest byte first,
 * whatever the host's byte order.
 */
#pragma once
// Helpers shared by the file-format tests: a scratch folder per test and a
// writer of pak files in both layouts.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TScratchDir {
 public:
  TScratchDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-files-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TScratchDir() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Creates the folders in between and replaces an existing file. The stream is a temporary, so
  // the data is flushed and closed before Put returns.
  void Put(const std::string& name, const std::string& bytes) const {
    const auto file = std::filesystem::path(*this / name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string; use Exists to tell the two apart.
  std::string Get(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(*this / name); }
  // Names in the folder, for checking that no temporary file was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Lists the top level alone, in no fixed order, so sort the result before comparing it with a
    // list.
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename());
    return names;
  }

 private:
  std::string path_;
};

// A 16-bit mono PCM WAV of a few silent samples.
inline std::string TinyWav() {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  const std::string samples(200, '\0');
  // The RIFF size counts what follows its own field: 36 header bytes plus 200 of samples, 236. At
  // 2 bytes per sample, 22050 samples a second make 44100 bytes.
  return "RIFF" + le(36 + samples.size(), 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) +
         le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(samples.size(), 4) + samples;
}

inline std::string Zip(const std::string& raw) {
  // compress needs room for the worst case and then sets len to the size actually used, to which
  // the string is trimmed.
  uLongf len = compressBound(raw.size());
  std::string out(len, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  out.resize(len);
  return out;
}

// Builds pak files byte by byte, so tests can also write damaged ones.
struct TPakBuilder {
  std::string bytes;

  TPakBuilder& Int(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  TPakBuilder& Raw(const std::string& s) {
    bytes += s;
    return *this;
  }
  // Longer names are cut and shorter ones filled with zeros. A name of exactly width bytes ends
  // without a zero.
  TPakBuilder& Name(const std::string& name, size_t width) {
    std::string field = name.substr(0, width);
    field.resize(width, '\0');
    bytes += field;
    return *this;
  }
  TPakBuilder& Header(int32_t version) { return Int(0x4B415021).Int(version); }

  struct Item {
    std::string name;
    std::string data;
    int32_t varType = 0;
  };

  // A whole version 1 file.
  static std::string V1(const std::vector<Item>& items) {
    TPakBuilder b;
    b.Header(1).Int(static_cast<int32_t>(items.size()));
    for (const Item& it : items) {
      const std::string packed = Zip(it.data);
      // Each entry is 52 + 3 * 4 = 64 bytes, followed directly by its compressed data.
      b.Name(it.name, 52).Int(it.varType).Int(static_cast<int32_t>(packed.size()));
      b.Int(static_cast<int32_t>(it.data.size())).Raw(packed);
    }
    return b.bytes;
  }

  // A whole version 1.1 file; offsets holds what to store in each Offset field.
  static std::string V11(const std::vector<Item>& items, int32_t offset = 0) {
    // Entries are collected apart from the data because the table is compressed as a whole and
    // both its sizes go in front of it. An entry takes 4 * 4 + 256 = 272 bytes before compression.
    // The same offset is stored in each entry; the blocks themselves follow the table in item
    // order without gaps.
    TPakBuilder table;
    std::string blocks;
    for (const Item& it : items) {
      const std::string packed = Zip(it.data);
      table.Int(static_cast<int32_t>(packed.size())).Int(offset).Int(static_cast<int32_t>(it.data.size()));
      table.Int(it.varType).Name(it.name, 256);
      blocks += packed;
    }
    const std::string packedTable = Zip(table.bytes);
    TPakBuilder b;
    b.Header(0x00010001).Int(static_cast<int32_t>(items.size()));
    b.Int(static_cast<int32_t>(packedTable.size())).Int(static_cast<int32_t>(table.bytes.size()));
    return b.Raw(packedTable).Raw(blocks).bytes;
  }
};
