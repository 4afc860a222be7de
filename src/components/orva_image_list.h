#pragma once
// TOrvaImageList: the frames of one component's picture, taken from the image cache. It holds one
// cache item (let go when cleared) and the animation cursor. A frame shown with a brightness other
// than 0 gets a private copy of its picture, shifted per channel; only that frame is copied.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/dibx.h"

namespace orva {

class TMosaCollection;
class TMosaItem;
class TMosaItemFrame;

class TOrvaImageData {
 public:
  explicit TOrvaImageData(TMosaItemFrame* frame) : frame_(frame) {}

  TMosaItemFrame& Frame() const { return *frame_; }
  // The picture to show: the cached one, or the private copy made for brightness.
  TCustomDIBX& Picture();
  TCustomDIBX* Mask();
  int32_t TransparentColor() const;
  int32_t Delay() const;
  // Makes (or drops) the private copy for this brightness.
  void SetBrightness(int32_t brightness);
  bool HasPrivateCopy() const { return copy_ != nullptr; }

 private:
  TMosaItemFrame* frame_;
  std::unique_ptr<TDIBX> copy_;
  int32_t brightness_ = 0;
};

class TOrvaImageList {
 public:
  TOrvaImageList() = default;
  ~TOrvaImageList();
  TOrvaImageList(const TOrvaImageList&) = delete;
  TOrvaImageList& operator=(const TOrvaImageList&) = delete;

  // Takes the picture of the file from the cache for user; a previous one is let go first.
  void Load(TMosaCollection& cache, const void* user, const std::string& file_name, bool masks);
  // Lets the cache item go and forgets the frames.
  void Clear();

  int Count() const { return static_cast<int>(frames_.size()); }
  TOrvaImageData& Data(int index) { return *frames_.at(static_cast<size_t>(index)); }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  TMosaItem* Item() const { return item_; }

  // The animation cursor.
  int32_t index = -1;
  int32_t remaining = 0;

 private:
  TMosaCollection* cache_ = nullptr;
  const void* user_ = nullptr;
  TMosaItem* item_ = nullptr;
  std::vector<std::unique_ptr<TOrvaImageData>> frames_;
};

// A colour 0x00BBGGRR with every channel shifted by brightness, saturating at 0 and 255.
int32_t ShiftedColor(int32_t color, int32_t brightness);

// Whether a source name ends with the extension (given in lower case), ignoring the case of
// single-byte letters, as picture sources are matched.
bool EndsWithNoCase(const std::string& text, std::string_view suffix);

}  // namespace orva
