#pragma once
// TOrvaCustomImages: a picture of frames that animates. Each update takes the turn's milliseconds
// off the wait and moves on while it is used up, carrying the rest over (except in animations of
// one or two frames, which never skip a frame). At the last frame it repeats, deletes itself or
// raises PR_ONPLAYEND on every update it rests there. The frame shown takes the brightness.

#include <cstdint>
#include <memory>

#include "components/orva_custom_image.h"
#include "components/orva_image_list.h"

namespace orva {

class TOrvaParser;

class TOrvaCustomImages : public TOrvaCustomImage {
 public:
  explicit TOrvaCustomImages(TOrvaBaseList* scene);
  ~TOrvaCustomImages() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }

  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index);
  int32_t GetCount() const;
  int32_t GetBrightness() const { return brightness_; }
  void SetBrightness(int32_t v);
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v);
  void SetVisible(bool v) override;
  bool GetPlaying() const override;
  int32_t Wait() const { return wait_; }

  // The expression whose value is added to the wait whenever the last frame of an animation of
  // more than one frame is shown (the creating command hands over a copy of its own).
  void SetLastFrameExpression(const TOrvaParser& expression);
  const TOrvaParser* LastFrameExpression() const { return last_frame_.get(); }

  virtual bool GetRepeat() const { return false; }
  virtual std::string GetOnPlayEnd() const { return {}; }

  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  // The frames now shown, or nullptr.
  virtual TOrvaImageList* CurrentList() { return nullptr; }
  // Whether the animation rests on its last frame for good.
  bool Finished();
  // Loads a picture source into the list: ".mos" (and films, for now shown as missing) through
  // the image cache; false for any other name, the list then empty.
  bool LoadSource(TOrvaImageList& list, const std::string& source, bool masks);
  // Restores the index and wait a record saved, once the source is applied again.
  void RestoreCursor(int32_t index, int32_t wait);
  void SetWait(int32_t v) { wait_ = v; }

 private:
  void AddWait(int64_t milliseconds);
  int32_t LastFrameValue();

  int32_t wait_ = 0;
  int32_t index_ = -1;
  int32_t brightness_ = 0;
  bool paused_ = false;
  std::unique_ptr<TOrvaParser> last_frame_;
};

}  // namespace orva
