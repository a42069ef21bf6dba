#pragma once
// Fonts drawn from one page image of pre-rendered glyphs, described by a text
// descriptor (".fnt"): an optional "scaleF=" line, then the info, common,
// page and chars lines and one line per glyph, values in fixed-width slices
// after their keys. Codes below 256 use the slot of their own number; higher
// codes take overflow slots in descriptor order.
//
// Texts are UTF-8; each code point is one glyph.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bitmaptext.h"

class TImage;

class TBitmapFont : public TBitmapText {
 public:
  // The mean glyph height divides by n - 1 (the line height the game's
  // layouts were made with); clearing it divides by n.
  static int UseBuggedStringHeight;

  double CharGap = 0;      // extra advance after every glyph, unscaled
  int32_t ChangeHandle = 0;  // 1: draw about a handle that moves along the text
  double HandleX = 0, HandleY = 0;
  double ScaleFactor = 0;  // scale of the whole font
  std::string TestString = "ABCXYZ";
  int32_t ArraySize = 406;
  std::vector<int32_t> ID;
  std::shared_ptr<TImage> Image;
  uint16_t NumChars = 0;
  uint16_t NumExtraChars = 0;
  double TextureH = 0, TextureW = 0;
  double LineHeight = 0;  // the descriptor's line height, used when too few glyphs measure one
  std::vector<double> width, height, xAdvance, xOffset, yOffset, xPos, yPos;

  TBitmapFont();
  ~TBitmapFont() override = default;

  // Loads the page path + imageExtension (fatal when missing) and the
  // descriptor path + ".fnt" (fatal when missing). A descriptor that ends
  // early gives empty glyphs; nothing in it is trusted beyond the page.
  static std::unique_ptr<TBitmapFont> Create(const std::string& path, int32_t imageFlags, int32_t unused,
                                             int32_t yOffsetAdjust, const std::string& imageExtension);
  // Reads descriptor bytes into the glyph tables (used by Create).
  void ReadDescriptor(const std::vector<uint8_t>& bytes, int32_t yOffsetAdjust);

  int32_t CalcVRAM() const;
  void Draw(const std::string& text, double x, double y, int centreX, int rightAlign, int32_t roundX, int32_t roundY,
            int32_t shadow, int32_t centreY) override;
  // 0 left at x, 1 centred on x, 2 ending at x, 3 centred both ways; else nothing.
  void DrawAligned(const std::string& text, double x, double y, int32_t alignment, int32_t roundX, int32_t roundY,
                   int32_t shadow);
  void DrawAlignedWithShadow(const std::string& text, double x, double y, int32_t alignment, int32_t roundX,
                             int32_t roundY);
  void DrawStringArray(const std::vector<std::string>& lines, double x, double y, int centreX, int rightAlign,
                       int32_t roundX, int32_t roundY, int32_t shadow, int32_t lineHeight, int32_t centreBlock);
  void ExpandArrays();
  // The overflow slot holding the character (one code point); 0 when none.
  int32_t FindChar(const std::string& character) const;
  int32_t FindCode(uint32_t code) const;
  void Kill();
  void Precache();
  void ResetHandle();
  double StringHeight(const std::string& text) const;
  double StringWidth(const std::string& text) const override;
  std::string TruncateString(const std::string& text, int32_t maxWidth) const;

  // The slot a code point draws from (0, the empty slot, when the font lacks it).
  int32_t SlotOf(uint32_t code) const;

 private:
  void ClipToPage(int32_t slot);
};
