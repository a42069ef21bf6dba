#pragma once
// Layout constants of the packed resource files (".pak").
#include <cstdint>

// "!PAK" read as a little-endian 32-bit value.
constexpr int32_t PAK_MAGIC = 0x4B415021;
// Version 1: each item's header stands right before its compressed bytes.
constexpr int32_t PAK_VERSION_1 = 1;
// Version 1.1: one compressed table of all item headers, then the items.
constexpr int32_t PAK_VERSION_1_1 = 0x00010001;

// Version 1 item record: 52-byte name, kind, packed size, size.
constexpr int32_t PAK_V1_NAME_SIZE = 52;
constexpr int32_t PAK_V1_HEADER_SIZE = 64;

// Version 1.1 table entry: Size, Offset, RealSize, VarType, then the name.
constexpr int32_t NAME_SIZE = 256;
constexpr int32_t ITEM_SIZE = 272;

// Item kinds (informative only: no getter looks at them).
enum TPakVarType : int32_t {
  PAK_BINARY = 0,
  PAK_TEXT = 1,
  PAK_IMAGE = 2,
  PAK_FONT = 3,
  PAK_SOUND = 4,
};

// The most a zlib stream of n bytes can inflate to: deflate never packs more
// than 1032 output bytes into one input byte; the slack covers tiny streams.
constexpr int64_t PakMaxInflatedSize(int64_t packed) { return packed * 1032 + 1024; }
