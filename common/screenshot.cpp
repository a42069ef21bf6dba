/*
 * Turns pixels into picture files: the screen grab as a PNG, a loaded image's first frame as a
 * BMP. ccWriteBMP only fills a stream, so ccSaveImage can build the whole file in memory before
 * anything touches the disk, and ccConvertJPGToBMP goes through the same route. Only ccScreenShot
 * lets its caller see a failure, as an empty path; the BMP functions return 0 either way.
 */
#include "common/screenshot.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "common/canvas.h"
#include "common/datetime.h"
#include "common/errors.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"

std::string ccScreenShotName() {
  TDateTime now;
  now.Set_DateTimeCurrent();
  return TDateTime::Get_String(now, "YYYY-MM-DD HHNNSS screenshot.png");
}

std::string ccScreenShot(const std::string& folder) {
  std::unique_ptr<TPixmap> shot = plat::GrabPixmap(0, 0, kCanvasWidth, kCanvasHeight);
  if (!shot) return {};
  std::string dir = folder;
  if (dir.empty()) {
    std::error_code ec;
    dir = std::filesystem::current_path(ec).string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
  }
  const std::string path = dir + ccScreenShotName();
  const std::vector<uint8_t> png = plat::EncodePNG(shot->Convert(PF_RGB888), 9);
  if (png.empty() || !plat::AtomicWriteFile(path, png.data(), png.size())) return {};
  return path;
}

int ccWriteBMP(TStream& stream, const TPixmap& pixmap) {
  const int w = pixmap.Width(), h = pixmap.Height();
  // Rounds up to a multiple of four: a width of 5 needs 15 bytes and takes 16, a width of 4 keeps
  // its 12.
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(h);
  stream.WriteByte(0x42);
  stream.WriteByte(0x4D);
  // The pixels start after 54 bytes: a 14-byte file header and a 40-byte info header.
  stream.WriteInt(static_cast<int32_t>(54 + dataSize));
  stream.WriteInt(0);
  stream.WriteInt(54);
  stream.WriteInt(40);
  stream.WriteInt(w);
  stream.WriteInt(h);
  stream.WriteShort(1);
  stream.WriteShort(24);
  stream.WriteInt(0);
  stream.WriteInt(static_cast<int32_t>(dataSize));
  stream.WriteInt(2834);
  stream.WriteInt(2834);
  stream.WriteInt(0);
  stream.WriteInt(0);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
  // A positive height in the header means bottom row first, so the rows are walked backwards.
  for (int y = h - 1; y >= 0; --y) {
    pixmap.ConvertRow(y, PF_BGR888, row.data());
    stream.WriteBytes(row.data(), row.size());
  }
  return 0;
}

int ccSaveImage(const TImage& image, const std::string& path) {
  // Written whole, then put in place, so that a failed write leaves no
  // half-written picture behind.
  plat::TMemoryStream bytes;
  try {
    ccWriteBMP(bytes, image.Frame(0));
  } catch (const TStreamWriteError&) {
    return 0;
  }
  if (!plat::AtomicWriteFile(plat::StripStreamPrefixes(path), bytes.Bytes().data(), bytes.Bytes().size())) return 0;
  ccShareFileOSX(path);
  return 0;
}

int ccConvertJPGToBMP(const std::string& sourcePath, const std::string& targetPath) {
  std::unique_ptr<TImage> image = plat::LoadImage(sourcePath, DEFAULT_IMAGE_FLAGS);
  if (image) ccSaveImage(*image, targetPath);
  return 0;
}
