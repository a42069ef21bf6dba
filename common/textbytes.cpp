/*
 * Turns raw bytes into UTF-8 text and cuts text into lines. ccDecodeTextBytes chooses one route
 * per buffer: a byte-order mark settles it, otherwise a scan of the whole buffer decides between
 * copying it unchanged and widening each byte to a character. The UTF-16 and one-byte routes both
 * build their output through AppendUtf8. Nothing is kept between calls.
 */
#include "common/textbytes.h"

namespace {

// cp is not checked here: callers must pass no surrogate and nothing above 0x10FFFF. For example
// 0xE9 takes the two-byte branch and becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i < n holds here, so the subtraction cannot wrap. A sequence cut off by the end of the
    // buffer makes the whole buffer invalid.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string DecodeUtf16(const uint8_t* p, size_t n, bool big_endian) {
  std::string out;
  out.reserve(n);
  auto unit = [&](size_t i) -> uint32_t {
    return big_endian ? (uint32_t(p[i]) << 8) | p[i + 1] : (uint32_t(p[i + 1]) << 8) | p[i];
  };
  size_t i = 0;
  // Needs two bytes per unit, so an odd last byte is dropped.
  while (i + 1 < n) {
    uint32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < n) {
        const uint32_t lo = unit(i);
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
          i += 2;
          // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
          continue;
        }
      }
      // Only the high surrogate has been consumed, so the unit after it is still decoded on its
      // own.
      u = 0xFFFD;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
  return out;
}

}  // namespace

std::string ccBytesToLatin1Text(const uint8_t* bytes, size_t size) {
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) AppendUtf8(out, bytes[i]);
  return out;
}

std::string ccDecodeTextBytes(const uint8_t* bytes, size_t size) {
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes + 2, size - 2, false);
  if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes + 2, size - 2, true);
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return std::string(reinterpret_cast<const char*>(bytes) + 3, size - 3);
  }
  if (IsValidUtf8(bytes, size)) return std::string(reinterpret_cast<const char*>(bytes), size);
  return ccBytesToLatin1Text(bytes, size);
}

std::vector<std::string> ccSplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    const size_t end = lf == std::string::npos ? text.size() : lf;
    size_t stop = end;
    // Needs a LF: a CR that ends the text stays. stop > start prevents a read before the text when
    // it opens with a LF.
    if (lf != std::string::npos && stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return lines;
}
