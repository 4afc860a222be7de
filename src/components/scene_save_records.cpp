/*
 * Stages a game being loaded beside the running scene and applies it only on commit. ReadScene
 * builds a fresh scene from the record on its own pending event list, and ReadHistory checks the
 * history record by reading it into a throwaway history, then keeps its bytes. CommitGame hands
 * the fresh scene to the running one and replays the kept history bytes; DiscardGame drops both.
 * The status side reads the read marks and keeps the image cache's mode byte, which is applied
 * when a cache exists or once one is made.
 */
#include "components/scene_save_records.h"

#include "components/orva_history.h"
#include "components/orva_read_list.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_collection.h"

namespace orva {
namespace {

// Screens are checked before components, so a component sharing a screen's name is never returned;
// the result is null when nothing matches.
std::shared_ptr<EventSender> FindSender(TOrvaBaseList& scene, const std::string& name) {
  // A screen's own name means that screen, as for the events of the scene's record.
  for (int i = 0; i < 2; ++i)
    if (scene.Base(i).Name() == name) return scene.Base(i).Sender();
  TOrvaObject* item = scene.FindItem(name);
  return item != nullptr ? item->Sender() : nullptr;
}

}  // namespace

SceneSaveRecords::SceneSaveRecords(TOrvaBaseList& scene) : scene_(scene) {}

SceneSaveRecords::~SceneSaveRecords() = default;

void SceneSaveRecords::WriteScene(ByteWriter& writer) const { scene_.WriteTo(writer); }

void SceneSaveRecords::WriteHistory(ByteWriter& writer) const { scene_.History().WriteTo(writer); }

void SceneSaveRecords::ReadScene(ByteReader& reader, int32_t version) {
  // DiscardGame also drops a history record staged earlier, so a game's scene has to be read
  // before its history.
  DiscardGame();
  // The fresh scene queues its events on pending_events_; if reading throws, nothing is staged and
  // the running scene is untouched.
  pending_scene_ = scene_.ReadFresh(reader, version, pending_events_);
}

void SceneSaveRecords::ReadHistory(ByteReader& reader, int32_t version) {
  // The start is taken before reading, so that Since afterwards covers exactly the history's
  // bytes.
  const size_t start = reader.Position();
  TOrvaNewHistory fresh;
  // A throwaway history reads the record only so that damage raises EOrvaError before anything is
  // kept.
  fresh.ReadFrom(reader, version);
  // Copied into an owned string, since Since returns a view into the reader's data.
  pending_history_record_ = std::string(reader.Since(start));
  pending_history_version_ = version;
}

SenderLookup SceneSaveRecords::ReadSceneSenders() {
  // While a load is staged, names resolve in the scene that is about to be committed.
  TOrvaBaseList* scene = pending_scene_ ? pending_scene_.get() : &scene_;
  return [scene](const std::string& name) { return FindSender(*scene, name); };
}

void SceneSaveRecords::CommitGame() {
  // TakeOver moves the pending scene's bases, components and events into the running scene.
  if (pending_scene_) scene_.TakeOver(*pending_scene_);
  if (pending_history_record_) {
    // Read once already: the same bytes cannot fail now.
    ByteReader reader(*pending_history_record_);
    scene_.History().ReadFrom(reader, pending_history_version_);
  }
  DiscardGame();
}

void SceneSaveRecords::DiscardGame() {
  pending_scene_.reset();
  pending_events_.Clear();
  pending_history_record_.reset();
}

bool SceneSaveRecords::HasStatusParts() const { return scene_.ImageCache() != nullptr; }

void SceneSaveRecords::WriteReadMarks(ByteWriter& writer) const { scene_.ReadMarks().WriteTo(writer); }

void SceneSaveRecords::ReadReadMarks(ByteReader& reader, int32_t status_version) {
  if (status_version >= 100) scene_.ReadMarks().ReadFrom(reader);
}

uint8_t SceneSaveRecords::ImageMode() const {
  const bool mode = scene_.ImageCache() != nullptr && scene_.ImageCache()->Mode();
  // The byte as read is returned while it agrees with the cache's mode as a flag: a read byte of 2
  // with the mode on is written back as 2, but once the mode is off, 0 is written.
  if (image_mode_byte_ && (*image_mode_byte_ != 0) == mode) return *image_mode_byte_;
  return mode ? 1 : 0;
}

void SceneSaveRecords::ImageCacheMade() {
  // Nothing happens when no mode byte has been read.
  if (image_mode_byte_ && scene_.ImageCache() != nullptr) scene_.ImageCache()->SetMode(*image_mode_byte_ != 0);
}

void SceneSaveRecords::SetImageMode(uint8_t mode) {
  // Kept even when there is no cache yet, so that ImageCacheMade can apply it later.
  image_mode_byte_ = mode;
  if (scene_.ImageCache() != nullptr) scene_.ImageCache()->SetMode(mode != 0);
}

}  // namespace orva
