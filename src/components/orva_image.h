#pragma once
// TOrvaImage: a single still picture for the player's own use (never created by a scenario, type
// 0): the first frame of its source, dimmed by Brightness from 255 (as stored) down to 0 (black).

#include <cstdint>
#include <memory>
#include <string>

#include "components/orva_custom_image.h"
#include "components/orva_image_list.h"

namespace orva {

class TOrvaImage : public TOrvaCustomImage {
 public:
  explicit TOrvaImage(TOrvaBaseList* scene);
  ~TOrvaImage() override;

  const std::string& GetSource() const { return source_; }
  void SetSource(std::string v);
  int32_t GetBrightness() const { return brightness_; }
  // Kept within 0..255.
  void SetBrightness(int32_t v);

  bool PaintsOpaquely(const TRect& area) const override { return PictureCovers(area); }
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  bool HasSource() const override { return list_.Count() > 0; }

 private:
  // Shows the first frame of the source as stored, or a dimmed copy of it.
  void ShowFrame();

  TOrvaImageList list_;
  std::unique_ptr<TDIBX> dimmed_;
  std::string source_;
  int32_t brightness_ = 255;
};

}  // namespace orva
