#pragma once
// TOrvaMapImage (LT_MAPIMG): a picture with named regions read from a map file. The region under
// the mouse (or chosen with the arrow keys) shows the hover picture instead of the source picture;
// entering and leaving a region raise PR_ONMAPIN and PR_ONMAPOUT, and a click or Enter selects it
// into @SelStr and @SelIndex and raises PR_ONSELECT. Selecting with auto-scrap, or cancelling with
// Escape or a right click, closes the component over two updates with its events suppressed.

#include <memory>
#include <string>
#include <vector>

#include "components/map_regions.h"
#include "components/orva_control.h"
#include "components/orva_image_list.h"

namespace orva {

class TOrvaMapImage : public TOrvaControl {
 public:
  static constexpr int32_t kClosingRequested = 100;
  static constexpr int32_t kClosing = 101;

  explicit TOrvaMapImage(TOrvaBaseList* scene);
  ~TOrvaMapImage() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_MAPIMG; }

  std::string GetSource() const { return source_; }
  void SetSource(std::string v);
  std::string GetHoverSource() const { return hover_source_; }
  void SetHoverSource(std::string v);
  std::string GetMapSource() const { return map_source_; }
  void SetMapSource(std::string v);
  int32_t GetAlpha() const { return alpha_; }
  void SetAlpha(int32_t v);
  int32_t GetBrightness() const { return brightness_; }
  void SetBrightness(int32_t v);
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  bool GetRClickScrap() const override { return rclick_scrap_; }
  void SetRClickScrap(bool v) { rclick_scrap_ = v; }
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v) { paused_ = v; }
  // The source and hover pictures always loop.
  bool GetRepeat() const { return true; }
#define ORVA_MAP_EVENT(Name, field)               \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { field = std::move(v); }
  ORVA_MAP_EVENT(OnMapIn, on_map_in_)
  ORVA_MAP_EVENT(OnMapOut, on_map_out_)
  ORVA_MAP_EVENT(OnSelect, on_select_)
#undef ORVA_MAP_EVENT
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  const std::vector<MapRegion>& Regions() const { return regions_; }
  int32_t CurrentRegion() const { return current_; }
  int32_t ClosingState() const { return closing_; }
  bool IsEventSuppressed() const override { return closing_ != 0; }
  // Events stop at once; the component goes two updates later.
  void StartClosing();

  void MouseMove(int32_t x, int32_t y) override;
  void MouseLeave() override;
  void MouseLeftDown(int32_t x, int32_t y) override;
  void MouseRightDown(int32_t x, int32_t y) override;
  bool RightClickScrap() override;
  void KeyRepeat() override;

  void Draw(TCustomDIBX& surface) override;
  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 private:
  void LoadPicture(TOrvaImageList& list, const std::string& source);
  void LoadMap();
  void ChangeRegion(int32_t region);
  void Select();
  void Cancel();
  std::vector<std::string> RegionParams(int32_t region) const;
  // Moves a list's animation on by the turn's milliseconds; whether the frame changed.
  bool Animate(TOrvaImageList& list, uint32_t elapsed);
  void DrawFrame(TCustomDIBX& target, TOrvaImageData& frame, TCustomDIBX* mask);
  // The frames' masks cut along the current region: the source outside it, the hover inside.
  void CutMasks(TOrvaImageData& source, TOrvaImageData* hover);

  TOrvaImageList source_frames_;
  TOrvaImageList hover_frames_;
  std::string source_, hover_source_, map_source_;
  int32_t alpha_ = 255;
  int32_t brightness_ = 0;
  bool auto_scrap_ = false;
  bool rclick_scrap_ = false;
  bool paused_ = false;
  std::string on_map_in_, on_map_out_, on_select_, on_idle_;
  std::vector<MapRegion> regions_;
  int32_t current_ = -1;
  int32_t closing_ = 0;
  // The cut masks and what they were cut for.
  TDIBX source_cut_, hover_cut_;
  struct CutKey {
    const void* source = nullptr;
    const void* hover = nullptr;
    int32_t region = -1;
    bool operator==(const CutKey&) const = default;
  } cut_key_;
};

}  // namespace orva
