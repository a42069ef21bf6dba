#include "common/pakitem.h"

#include "common/textbytes.h"
#include "platform/gfx/pixmap.h"

namespace {

// A stream over an item's bytes that shares ownership of the item, so that
// the bytes stay valid for as long as the stream is open.
class TPakItemStream : public TStream {
 public:
  explicit TPakItemStream(std::shared_ptr<TPakItem> item)
      : item_(std::move(item)), inner_(plat::CreateBankStream(item_->Data)) {}
  size_t Read(void* buf, size_t count) override { return inner_->Read(buf, count); }
  size_t Write(const void*, size_t) override { return 0; }  // items are read-only
  bool Eof() const override { return inner_->Eof(); }
  int64_t Pos() const override { return inner_->Pos(); }
  int64_t Size() const override { return inner_->Size(); }
  int64_t Seek(int64_t pos) override { return inner_->Seek(pos); }

 private:
  std::shared_ptr<TPakItem> item_;
  std::unique_ptr<TStream> inner_;
};

// The item's bytes for a picture or font to share while it lives, keeping the
// item alive; a copy for an item not held by a store.
std::shared_ptr<const std::vector<uint8_t>> SharedBytes(const TPakItem& item) {
  if (std::shared_ptr<const TPakItem> self = item.weak_from_this().lock())
    return std::shared_ptr<const std::vector<uint8_t>>(self, &self->Data.Data);
  return std::make_shared<const std::vector<uint8_t>>(item.Data.Data);
}

}  // namespace

std::string TPakItem::GetString() const { return ccBytesToLatin1Text(Data.Buf(), Data.Size()); }

std::unique_ptr<TStream> TPakItem::GetStream() {
  std::shared_ptr<TPakItem> self = weak_from_this().lock();
  if (!self) return plat::CreateBankStream(Data);  // an item not held by a store
  return std::make_unique<TPakItemStream>(std::move(self));
}

std::string TPakItem::GetText() const { return ccDecodeTextBytes(Data.Buf(), Data.Size()); }

std::unique_ptr<TPixmap> TPakItem::GetPixmap() const {
  if (Data.Size() == 0) return nullptr;
  return plat::LoadPixmapFromMemory(Data.Buf(), Data.Size());
}

std::unique_ptr<TImage> TPakItem::GetImage(int flags) const {
  if (Data.Size() == 0) return nullptr;
  return plat::LoadImageFromBytes(SharedBytes(*this), flags);
}

std::unique_ptr<TImage> TPakItem::GetAnimImage(int cellWidth, int cellHeight, int firstCell, int cellCount,
                                               int flags) const {
  if (Data.Size() == 0) return nullptr;
  return plat::LoadAnimImageFromBytes(SharedBytes(*this), cellWidth, cellHeight, firstCell, cellCount, flags);
}

std::unique_ptr<TImageFont> TPakItem::GetImageFont(int size, int style) const {
  if (Data.Size() == 0 || size < 1) return nullptr;
  return plat::LoadImageFontFromBytes(SharedBytes(*this), size, style);
}

std::shared_ptr<TSound> TPakItem::GetSound(int flags) const {
  if (Data.Size() == 0) return nullptr;
  return plat::LoadSound(Data.Data, flags);
}

std::unique_ptr<TAudioSample> TPakItem::GetAudioSample() const {
  if (Data.Size() == 0) return nullptr;
  return plat::LoadAudioSample(Data.Data);
}
