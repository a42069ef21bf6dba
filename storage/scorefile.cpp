/*
 * Turns score entries into bytes and back, and sorts the outcomes of reading a table's file.
 * ReadEntries must be given the offset and number count that AppendEntry wrote with, since the
 * bytes record neither. LoadTable knows nothing of the entry form and leaves the parsing to the
 * caller's decode.
 */
#include "storage/scorefile.h"

#include "platform/io/files.h"
#include "platform/io/stream.h"

namespace scorefile {

void AppendEntry(std::string& out, const std::string& name, uint8_t offset, const std::vector<int32_t>& numbers) {
  for (char c : name) {
    // The sum wraps at 8 bits: with offset 1, 65 is stored as 66, while 255 becomes 0 and would
    // end the name early.
    const auto byte = static_cast<uint8_t>(static_cast<uint8_t>(c) + offset);
    if (byte != 0) out.push_back(static_cast<char>(byte));
  }
  out.push_back('\0');
  for (int32_t number : numbers) {
    const auto value = static_cast<uint32_t>(number);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

bool ReadEntries(const std::vector<uint8_t>& bytes, uint8_t offset, size_t numberCount,
                 const std::function<void(std::string name, const std::vector<int32_t>& numbers)>& add,
                 size_t maxEntries) {
  size_t i = 0, count = 0;
  std::vector<int32_t> numbers(numberCount);
  while (i < bytes.size() && count < maxEntries) {
    std::string name;
    while (i < bytes.size() && bytes[i] != 0) name.push_back(static_cast<char>(static_cast<uint8_t>(bytes[i++] - offset)));
    // Here i is at the name's 0 byte, or at the end if there is none. With i = 3 and one number, 3
    // + 1 + 4 = 8 bytes must be there.
    if (i + 1 + 4 * numberCount > bytes.size()) return false;  // cut short inside this entry
    ++i;
    for (auto& number : numbers) {
      uint32_t value = 0;
      for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(bytes[i++]) << (8 * k);
      number = static_cast<int32_t>(value);
    }
    add(std::move(name), numbers);
    ++count;
  }
  return true;
}

TResult<> LoadTable(const std::string& path, const std::function<bool(const std::string& bytes)>& decode,
                    const std::function<TResult<>()>& makeDefault) {
  std::vector<uint8_t> bytes;
  switch (plat::ReadWholeFile(path, bytes, plat::kMaxPlayerFileBytes)) {
    case plat::FileRead::Missing:
      return makeDefault();
    case plat::FileRead::Read:
      break;
    default:  // a folder, a FIFO, a file no table comes near, a read error: left as it is
      return Fail("Could not read file '" + path + "'", kTableLeftAlone);
  }
  if (!decode(std::string(bytes.begin(), bytes.end())))
    return Fail("Error reading from stream: " + path);
  return {};
}

}  // namespace scorefile
