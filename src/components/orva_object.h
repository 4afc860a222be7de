#pragma once
// TOrvaObject: the root of every component. It holds what all components share — the scene, the
// name, the tag, the priority — and the framework operations the scene calls; each concrete class
// answers the properties of its type through its property rows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/component_types.h"
#include "components/property_rows.h"
#include "scenario/event_queue.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TOrvaBaseList;
class TOrvaControl;
class TOrvaObject;

// The sender that event records and call frames keep. It outlives its component: once the
// component is destroyed it reads as unregistered with an empty name.
class ComponentSender : public EventSender {
 public:
  explicit ComponentSender(TOrvaObject* owner) : owner_(owner) {}
  bool IsRegistered() const override { return owner_ != nullptr; }
  std::string SenderName() const override;
  TOrvaObject* Owner() const { return owner_; }
  void Forget() { owner_ = nullptr; }

 private:
  TOrvaObject* owner_;
};

// Play states of media and menus, the values SetPlayState takes.
inline constexpr int32_t LP_PLAY = 0, LP_PLAYFADE = 1, LP_STOP = 2, LP_STOPFADE = 3;

// Whether an event may be raised while one of the same sender and kind waits or runs.
enum class EventRule : uint8_t { kEveryTime, kOnce };

class TOrvaObject {
 public:
  explicit TOrvaObject(TOrvaBaseList* scene);
  virtual ~TOrvaObject();
  TOrvaObject(const TOrvaObject&) = delete;
  TOrvaObject& operator=(const TOrvaObject&) = delete;

  static const PropertyRows& ClassRows();
  virtual const PropertyRows& Rows() const { return ClassRows(); }

  virtual uint8_t GetCompoType() const { return LT_NONE; }
  virtual TOrvaControl* AsControl() { return nullptr; }
  const TOrvaControl* AsControl() const { return const_cast<TOrvaObject*>(this)->AsControl(); }

  TOrvaBaseList* Scene() const { return scene_; }

  // Names are exact byte strings, unique within the scene (see SetName of each class).
  std::string GetName() const { return name_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(std::string name);
  std::string GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int32_t GetPriority() const { return priority_; }
  // Sets the priority, resets the film's offset and re-sorts the siblings.
  virtual void SetPriority(int32_t priority);
  int32_t PriorityOffset() const { return priority_offset_; }
  virtual void SetPriorityOffset(int32_t offset);
  int32_t GetCompoTypeProperty() const { return GetCompoType(); }

  // Properties the scene's own work reads.
  virtual bool GetPaused() const { return false; }
  virtual bool GetAutoScrap() const { return false; }
  virtual std::string GetOnIdle() const { return {}; }
  virtual bool IsEventSuppressed() const { return false; }
  virtual bool IsInCabinet() const { return false; }
  virtual bool WantsAutoName() const { return true; }
  // Opening and closing (menus) or playing and stopping (media): components without either read
  // LP_STOP and ignore the request.
  virtual int32_t GetPlayState() const { return LP_STOP; }
  virtual void SetPlayState(int32_t) {}

  // One frame step; true asks the scene to destroy the component now.
  virtual bool Update() { return false; }
  // Whether the scene's update may pass the component by without a call: its Update does nothing
  // and it has no idle event. Components have work by default; a type that can be still says so
  // whenever that changes (and a class that overrides Update of such a type clears it).
  bool UpdateIdle() const { return update_idle_; }
  void SetUpdateIdle(bool idle);

  // The stream record of save data and cabinets, after the type code.
  virtual void WriteTo(ByteWriter& writer) const;
  virtual void ReadFrom(ByteReader& reader, int32_t version);

  // Raises an event: a record in the scene's queue, when the text is not empty, the component is
  // not suppressed and, for kOnce, no record of this kind of the component waits or runs.
  void RaiseEvent(uint8_t kind, const std::string& text, std::vector<std::string> params, EventRule rule);
  const std::shared_ptr<ComponentSender>& Sender() const { return sender_; }

  // Set by the scene only.
  void StoreName(std::string name) { name_ = std::move(name); }
  void MoveToScene(TOrvaBaseList* scene) { scene_ = scene; }

 protected:
  // What ordering among siblings uses; the control re-sorts its parent.
  virtual void PriorityChanged() {}

 private:
  TOrvaBaseList* scene_;
  std::string name_;
  std::string tag_;
  int32_t priority_ = 0;
  int32_t priority_offset_ = 0;
  std::shared_ptr<ComponentSender> sender_;
  bool update_idle_ = false;
};

// Components without geometry (sounds, timers, property motions, HTTP).
class TOrvaComponent : public TOrvaObject {
 public:
  using TOrvaObject::TOrvaObject;
};

// Two bytes 0x01 0x01: the flip's snapshot, above all siblings.
inline constexpr char kSnapshotName[] = "\x01\x01";
inline bool IsSystemName(const std::string& name) { return !name.empty() && name[0] == '\x01'; }

}  // namespace orva
