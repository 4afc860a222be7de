#pragma once
// TOrvaImages (LT_IMAGES): the scenario's picture component. PR_SOURCE names a layered image
// (".mos"), whose frames it shows and animates; any other name shows nothing and leaves the
// component 0 x 0.

#include <string>
#include <vector>

#include "components/orva_custom_images.h"

namespace orva {

class TOrvaImages : public TOrvaCustomImages {
 public:
  explicit TOrvaImages(TOrvaBaseList* scene, int state_count = 1);
  ~TOrvaImages() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_IMAGES; }

  std::string GetSource() const { return source_; }
  void SetSource(std::string v);
  bool GetRepeat() const override { return repeat_; }
  void SetRepeat(bool v);
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  std::string GetOnPlayEnd() const override { return on_play_end_; }
  void SetOnPlayEnd(std::string v) { on_play_end_ = std::move(v); }
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  bool PaintsOpaquely(const TRect& area) const override { return PictureCovers(area); }
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  TOrvaImageList* CurrentList() override { return &lists_[static_cast<size_t>(state_)]; }
  bool HasSource() const override { return !source_.empty(); }
  // Loads the source into the first state's frames and shows frame 0.
  void ApplySource();
  // The frames of each visual state (one state for a plain picture) and the state shown.
  TOrvaImageList& StateList(int state) { return lists_[static_cast<size_t>(state)]; }
  const TOrvaImageList& StateList(int state) const { return lists_[static_cast<size_t>(state)]; }
  int StateCount() const { return static_cast<int>(lists_.size()); }
  int ShownState() const { return state_; }
  // Shows another state's frames; the caller then picks the frame.
  void ShowState(int state) { state_ = state; }
  // Loads a source into a state's frames.
  bool LoadStateSource(int state, const std::string& source) { return LoadSource(StateList(state), source, false); }

 private:
  std::vector<TOrvaImageList> lists_;
  int state_ = 0;
  bool repeat_ = false;
  bool auto_scrap_ = false;
  std::string source_;
  std::string on_play_end_;
  std::string on_idle_;
};

}  // namespace orva
