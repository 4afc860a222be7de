// The scene's record in save data: size, front base, both bases with their trees, the components
// without geometry, the event queue and the focus. A record is read into a fresh scene first, so
// a damaged one leaves the running scene as it was.

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/event_queue.h"

namespace orva {
namespace {

bool SavedItem(const TOrvaBaseList& scene, const TOrvaObject& item) {
  return item.AsControl() == nullptr && item.GetCompoType() != LT_NONE && !IsSystemName(item.GetName()) &&
         !scene.IsDeletePending(item);
}

}  // namespace

void TOrvaBaseList::WriteTo(ByteWriter& writer) const {
  writer.I32(width_);
  writer.I32(height_);
  writer.I32(front_);
  bases_[0]->WriteTo(writer);
  bases_[1]->WriteTo(writer);
  int32_t count = 0;
  for (const auto& item : items_) count += SavedItem(*this, *item) ? 1 : 0;
  writer.I32(count);
  for (const auto& item : items_) {
    if (!SavedItem(*this, *item)) continue;
    writer.U8(item->GetCompoType());
    item->WriteTo(writer);
  }
  const TTimerList& events = *events_;
  writer.I32(events.Count());
  for (int i = 0; i < events.Count(); ++i) {
    const TTimerData& record = events[i];
    writer.String(record.text);
    writer.String(record.sender != nullptr && record.sender->IsRegistered() ? record.sender->SenderName() : "");
    writer.U8(record.kind);
    writer.I32(record.depth);
    writer.I32(static_cast<int32_t>(record.params.size()));
    for (const std::string& param : record.params) writer.String(param);
  }
  writer.String(focus_ != nullptr ? focus_->GetName() : "");
}

void TOrvaBaseList::ReadFrom(ByteReader& reader, int32_t version) {
  TTimerList events;
  std::unique_ptr<TOrvaBaseList> fresh = ReadFresh(reader, version, events);
  TakeOver(*fresh);
}

std::unique_ptr<TOrvaBaseList> TOrvaBaseList::ReadFresh(ByteReader& reader, int32_t version, TTimerList& events) const {
  auto fresh = std::make_unique<TOrvaBaseList>(events);
  for (int i = 0; i < 2; ++i) {
    fresh->bases_[i]->mouse.x = bases_[i]->mouse.x;
    fresh->bases_[i]->mouse.y = bases_[i]->mouse.y;
  }
  fresh->ReadInto(reader, version);
  return fresh;
}

void TOrvaBaseList::ReadInto(ByteReader& reader, int32_t version) {
  const int32_t width = reader.I32();
  const int32_t height = reader.I32();
  SetSize(width, height);
  const int32_t front = reader.I32();
  if (front != 0 && front != 1) throw EOrvaError("damaged save data: front screen " + std::to_string(front));
  front_ = front;
  bases_[0]->ReadFrom(reader, version);
  bases_[1]->ReadFrom(reader, version);
  for (auto& base : bases_) base->WantsFullRedraw();
  // An item is at least its code, an empty name and a priority.
  const int32_t count = reader.Count(1 + 4 + 4);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t code = reader.U8();
    TOrvaObject* item = CreateComponent(code);
    if (item == nullptr) throw EOrvaError("damaged save data: component type " + std::to_string(code));
    // Controls are saved inside their screens; one in this list has no place to live.
    if (item->AsControl() != nullptr) {
      Destroy(*item);
      throw EOrvaError("damaged save data: component type " + std::to_string(code));
    }
    item->ReadFrom(reader, version);
  }
  // An event record is at least two empty strings, a kind, a depth and a parameter count.
  const int32_t event_count = reader.Count(4 + 4 + 1 + 1 + 4);
  for (int32_t i = 0; i < event_count; ++i) {
    std::string text = reader.String();
    const std::string sender_name = reader.String();
    const uint8_t kind = reader.U8();
    const int32_t depth = version >= 114 ? reader.I32() : (reader.U8() != 0 ? 1 : 0);
    const int32_t param_count = reader.Count(4);
    std::vector<std::string> params;
    params.reserve(static_cast<size_t>(param_count));
    for (int32_t p = 0; p < param_count; ++p) params.push_back(reader.String());
    // An empty name is a sender that was gone when the game was saved, not the front screen.
    // A screen's own name means that screen, whichever of the two is in front.
    TOrvaObject* sender = nullptr;
    if (sender_name == bases_[0]->Name() || sender_name == bases_[1]->Name()) {
      sender = bases_[sender_name == bases_[0]->Name() ? 0 : 1].get();
    } else if (!sender_name.empty()) {
      sender = FindItem(sender_name);
    }
    TTimerData* record =
        events_->Add(sender != nullptr ? sender->Sender() : nullptr, std::move(text), std::move(params), kind);
    record->depth = depth;
  }
  focus_recompute_ = true;
  if (version >= 119) {
    const std::string focus_name = reader.String();
    TOrvaControl* focus = focus_name.empty() ? nullptr : FindControl(focus_name);
    if (focus != nullptr && !focus->IsBase()) {
      focus_ = focus;
      focus->FocusGained();
      focus_recompute_ = false;
    } else if (version >= 119) {
      focus_ = nullptr;
    }
  }
}

void TOrvaBaseList::TakeOver(TOrvaBaseList& other) {
  while (!items_.empty()) Destroy(*items_.back());
  events_->Clear();
  pending_.clear();
  for (int i = 0; i < 2; ++i) {
    other.bases_[i]->mouse.x = bases_[i]->mouse.x;
    other.bases_[i]->mouse.y = bases_[i]->mouse.y;
    bases_[i] = std::move(other.bases_[i]);
    bases_[i]->MoveToScene(this);
  }
  items_ = std::move(other.items_);
  other.items_.clear();
  update_idle_ = std::move(other.update_idle_);
  other.update_idle_.clear();
  for (auto& item : items_) item->MoveToScene(this);
  name_counts_ = std::move(other.name_counts_);
  rclick_closers_ = std::move(other.rclick_closers_);
  other.rclick_closers_.clear();
  width_ = other.width_;
  height_ = other.height_;
  front_ = other.front_;
  focus_ = other.focus_;
  ForgetHit();
  last_hit_ = nullptr;
  focus_recompute_ = other.focus_recompute_;
  other.focus_ = nullptr;
  // The records move over with their senders, which now belong to this scene's components.
  const TTimerList& moved = *other.events_;
  for (int i = 0; i < moved.Count(); ++i) {
    const TTimerData& record = moved[i];
    TTimerData* added = events_->Add(record.sender, record.text, record.params, record.kind);
    added->depth = record.depth;
  }
  other.events_->Clear();
  // The other scene ends with fresh empty bases, so that its destruction touches nothing moved.
  other.MakeBases();
}

}  // namespace orva
