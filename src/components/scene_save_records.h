#pragma once
// The scene's side of the save data: the scene and the history in game entries, the read marks
// and the image cache's decoding mode in the status entry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scenario/event_queue.h"
#include "scenario/save_records.h"

namespace orva {

class TOrvaBaseList;

class SceneSaveRecords final : public SaveRecords {
 public:
  explicit SceneSaveRecords(TOrvaBaseList& scene);
  ~SceneSaveRecords() override;

  void WriteScene(ByteWriter& writer) const override;
  void WriteHistory(ByteWriter& writer) const override;
  void ReadScene(ByteReader& reader, int32_t version) override;
  void ReadHistory(ByteReader& reader, int32_t version) override;
  SenderLookup ReadSceneSenders() override;
  void CommitGame() override;
  void DiscardGame() override;

  bool HasStatusParts() const override;
  void WriteReadMarks(ByteWriter& writer) const override;
  void ReadReadMarks(ByteReader& reader, int32_t status_version) override;
  uint8_t ImageMode() const override;
  void SetImageMode(uint8_t mode) override;
  // The status data is read before the image cache is made: the cache takes the mode when it comes.
  void ImageCacheMade();

 private:
  TOrvaBaseList& scene_;
  // The scene of a game being loaded, on its own event list, until it is committed or discarded.
  TTimerList pending_events_;
  std::unique_ptr<TOrvaBaseList> pending_scene_;
  // The history's record of the game being loaded, checked by a fresh history; the running
  // history reads it when the game is committed.
  std::optional<std::string> pending_history_record_;
  int32_t pending_history_version_ = 0;
  // The Mode byte as read, so that a byte other than 0 and 1 is written back as it came.
  std::optional<uint8_t> image_mode_byte_;
};

}  // namespace orva
