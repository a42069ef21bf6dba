#pragma once
// Pixels into files: the screen as a PNG named after the moment it was taken,
// and images as uncompressed 24-bit BMP files.
#include <string>

class TImage;
class TPixmap;
class TStream;

// "YYYY-MM-DD HHNNSS screenshot.png" for the current date and time.
std::string ccScreenShotName();
// Saves the whole logical screen (the back buffer as it stands) as a 24-bit
// PNG at compression level 9 in folder, which must end in "/" (no separator
// is added), or in the current directory when folder is empty. Two shots in
// the same second share a name; the later replaces the earlier. A failed
// save reports nothing. Returns the path written, or "" when nothing was.
std::string ccScreenShot(const std::string& folder);
// The BMP layout for the pixmap: 54-byte header, bottom row first, each row
// blue-green-red padded with zeros to a multiple of four bytes.
int ccWriteBMP(TStream& stream, const TPixmap& pixmap);
// Frame 0 of the image as a BMP file at path; a path that cannot be written
// is silently skipped.
int ccSaveImage(const TImage& image, const std::string& path);
// Loads any picture the drawing layer reads and saves it as a BMP; a source
// that cannot be loaded writes nothing.
int ccConvertJPGToBMP(const std::string& sourcePath, const std::string& targetPath);
