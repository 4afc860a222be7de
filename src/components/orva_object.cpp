/*
 * Implements the state every component shares (name, priority, tag) and the route by which a
 * component raises events into its scene's queue. Each component owns a shared sender that event
 * records keep. The destructor drops the records still waiting and detaches the sender, so records
 * already running see an unregistered sender with no name. When a scene is attached, renames go
 * through it; otherwise the name is stored directly. The stream record holds the name, priority,
 * priority offset and tag, and ReadFrom reads the later fields only from the record versions that
 * carry them.
 */
#include "components/orva_object.h"

#include "components/orva_control.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {

// The name is empty once Forget has cleared the owner, which the destructor does.
std::string ComponentSender::SenderName() const { return owner_ != nullptr ? owner_->GetName() : std::string(); }

TOrvaObject::TOrvaObject(TOrvaBaseList* scene) : scene_(scene), sender_(std::make_shared<ComponentSender>(this)) {}

TOrvaObject::~TOrvaObject() {
  // Records already running keep the sender; it now reads as gone. Waiting ones go.
  if (scene_ != nullptr) scene_->Events().RemoveWaitingOf(sender_.get());
  // From here on, any record still holding the shared sender sees IsRegistered as false and never
  // reaches the destroyed component.
  sender_->Forget();
}

const PropertyRows& TOrvaObject::ClassRows() {
  // Built once, on the first call, from an empty base under LT_NONE. PR_COMPOTYPE has no setter,
  // so it is read-only.
  static const PropertyRows rows =
      ExtendRows(PropertyRows{}, LT_NONE,
                 {
                     Row<PR_NAME, &TOrvaObject::GetName, &TOrvaObject::SetName>(),
                     Row<PR_PRIORITY, &TOrvaObject::GetPriority, &TOrvaObject::SetPriority>(),
                     Row<PR_TAG, &TOrvaObject::GetTag, &TOrvaObject::SetTag>(),
                     Row<PR_COMPOTYPE, &TOrvaObject::GetCompoTypeProperty, nullptr>(),
                 });
  return rows;
}

// Components without geometry: a component already bearing the name is deleted, so a second
// sound or timer of a name replaces the first.
void TOrvaObject::SetName(std::string name) {
  // An unchanged name returns before the scene lookup, so setting it again neither schedules a
  // deletion nor renames.
  if (name == name_) return;
  if (scene_ == nullptr) {
    name_ = std::move(name);
    return;
  }
  if (TOrvaObject* other = scene_->OtherNamed(name, this)) scene_->ScheduleDelete(*other);
  scene_->Rename(*this, std::move(name));
}

void TOrvaObject::SetPriority(int32_t priority) {
  priority_ = priority;
  // A new priority throws away any offset, so ordering starts again from the plain value.
  priority_offset_ = 0;
  PriorityChanged();
}

void TOrvaObject::SetPriorityOffset(int32_t offset) {
  if (offset == priority_offset_) return;
  priority_offset_ = offset;
  PriorityChanged();
}

void TOrvaObject::SetUpdateIdle(bool idle) {
  if (idle == update_idle_) return;
  update_idle_ = idle;
  if (scene_ != nullptr) scene_->UpdateIdleChanged(*this);
}

void TOrvaObject::RaiseEvent(uint8_t kind, const std::string& text, std::vector<std::string> params, EventRule rule) {
  if (text.empty() || scene_ == nullptr || IsEventSuppressed()) return;
  TTimerList& events = scene_->Events();
  // kOnce skips the event when the queue already holds a record with this component's sender and
  // this kind.
  if (rule == EventRule::kOnce && events.IndexOf(sender_.get(), kind) >= 0) return;
  events.Add(sender_, text, std::move(params), kind);
}

void TOrvaObject::WriteTo(ByteWriter& writer) const {
  writer.String(name_);
  writer.I32(priority_);
  writer.I32(priority_offset_);
  writer.String(tag_);
}

void TOrvaObject::ReadFrom(ByteReader& reader, int32_t version) {
  std::string name = reader.String();
  const TOrvaControl* control = AsControl();
  // The screens keep their own names: lookups, records and senders depend on them.
  const bool screen = control != nullptr && control->IsBase();
  if (!screen && scene_ != nullptr) {
    scene_->Rename(*this, std::move(name));
  } else if (!screen) {
    name_ = std::move(name);
  }
  priority_ = reader.I32();
  // WriteTo always writes all four fields. Version 103 reads only the name and priority, with
  // offset 0 and the tag unchanged; versions 104 to 119 also read the offset; 120 and later also
  // read the tag.
  priority_offset_ = version >= 104 ? reader.I32() : 0;
  if (version >= 120) tag_ = reader.String();
}

}  // namespace orva
