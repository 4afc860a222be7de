// The stream record of a control: geometry, state, event strings, then its children, each as its
// type code and its own record. Fields are read only from the version that added them.

#include "components/orva_control.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"

namespace orva {
namespace {

// A child is written only when it has a type, a name that is not a system name and no pending
// deletion; a child outside any scene skips the deletion check.
bool Saved(const TOrvaControl& child) {
  const TOrvaBaseList* scene = child.Scene();
  return child.GetCompoType() != LT_NONE && !IsSystemName(child.GetName()) &&
         (scene == nullptr || !scene->IsDeletePending(child));
}

// Children are read recursively; a record nesting deeper than any title does is damaged.
thread_local int reading_depth = 0;

}  // namespace

void TOrvaControl::WriteTo(ByteWriter& writer) const {
  TOrvaObject::WriteTo(writer);
  for (int32_t v : {left_, top_, width_, height_, offset_x_, offset_y_}) writer.I32(v);
  writer.Bool(pos_zoomed_);
  for (int32_t v : {motion_left_, motion_top_, plus_x_, plus_y_}) writer.I32(v);
  for (int32_t v : {clip_left_, clip_top_, clip_width_, clip_height_}) writer.I32(v);
  writer.Bool(ani_paused_);
  writer.Bool(visible_);
  writer.I32(color_);
  for (int32_t v : {stored_rect_.Left, stored_rect_.Top, stored_rect_.Right, stored_rect_.Bottom}) writer.I32(v);
  writer.U8(ignore_mouse_);
  writer.String(cursor_);
  writer.String(on_mouse_move_);
  writer.String(on_mouse_in_);
  for (const std::string* s :
       {&on_mouse_out_, &on_lbtn_down_, &on_lbtn_up_, &on_rbtn_down_, &on_rbtn_up_, &on_wheel_down_, &on_wheel_up_}) {
    writer.String(*s);
  }
  writer.Bool(handle_key_);
  for (const std::string* s : {&on_key_down_, &on_key_up_, &on_key_repeat_, &on_focus_in_, &on_focus_out_}) {
    writer.String(*s);
  }
  // The count is taken in a separate pass with the same test, so the count written always matches
  // the records that follow.
  int32_t count = 0;
  for (const TOrvaControl* child : children_) count += Saved(*child) ? 1 : 0;
  writer.I32(count);
  for (const TOrvaControl* child : children_) {
    if (!Saved(*child)) continue;
    // Each child record starts with its type code, which ReadFrom passes to the factory.
    writer.U8(child->GetCompoType());
    child->WriteTo(writer);
  }
}

void TOrvaControl::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaObject::ReadFrom(reader, version);
  left_ = reader.I32();
  top_ = reader.I32();
  width_ = reader.I32();
  height_ = reader.I32();
  offset_x_ = reader.I32();
  offset_y_ = reader.I32();
  pos_zoomed_ = reader.Bool();
  // Records older than 130 have no motion fields, so these get zeros; records older than 104 have
  // no clip fields, and the current values are kept.
  if (version >= 130) {
    motion_left_ = reader.I32();
    motion_top_ = reader.I32();
    plus_x_ = reader.I32();
    plus_y_ = reader.I32();
  } else {
    motion_left_ = motion_top_ = plus_x_ = plus_y_ = 0;
  }
  if (version >= 104) {
    clip_left_ = reader.I32();
    clip_top_ = reader.I32();
    clip_width_ = reader.I32();
    clip_height_ = reader.I32();
    ani_paused_ = reader.Bool();
  }
  visible_ = reader.Bool();
  color_ = reader.I32();
  stored_rect_.Left = reader.I32();
  stored_rect_.Top = reader.I32();
  stored_rect_.Right = reader.I32();
  stored_rect_.Bottom = reader.I32();
  ignore_mouse_ = reader.U8();
  cursor_ = reader.String();
  on_mouse_move_ = reader.String();
  // Mouse-in before 102, and the key fields before 118, keep their current values.
  if (version >= 102) on_mouse_in_ = reader.String();
  for (std::string* s :
       {&on_mouse_out_, &on_lbtn_down_, &on_lbtn_up_, &on_rbtn_down_, &on_rbtn_up_, &on_wheel_down_, &on_wheel_up_}) {
    *s = reader.String();
  }
  if (version >= 118) {
    handle_key_ = reader.Bool();
    for (std::string* s : {&on_key_down_, &on_key_up_, &on_key_repeat_, &on_focus_in_, &on_focus_out_}) {
      *s = reader.String();
    }
  }
  // Cached screen positions and the scene's hit state are dropped, because the geometry was just
  // replaced.
  ForgetScreenPosition();
  if (Scene() != nullptr) Scene()->ForgetHit();
  // A child record is at least a type code and the object record's name and priority.
  const int32_t count = reader.Count(1 + 4 + 4);
  TOrvaBaseList* scene = Scene();
  // Children can only be created through a scene, so a record with children on a control outside
  // any scene is rejected.
  if (count > 0 && scene == nullptr) throw EOrvaError("コンポーネントを読み込めません");
  if (reading_depth >= limits::kMaxNestingDepth) throw EOrvaError("コンポーネントの入れ子が深すぎます");
  ++reading_depth;
  // The guard lowers the depth again when reading ends, also when a child read throws.
  struct DepthGuard {
    ~DepthGuard() { --reading_depth; }
  } guard;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t code = reader.U8();
    TOrvaObject* created = scene->CreateComponent(code);
    TOrvaControl* child = created != nullptr ? created->AsControl() : nullptr;
    if (child == nullptr) {
      // A code that makes a non-visual component is destroyed again before the error, so it does
      // not remain in the scene.
      if (created != nullptr) scene->Destroy(*created);
      throw EOrvaError("コンポーネントの種類が不正です");
    }
    children_.push_back(child);
    DropChildBounds();
    // The child is linked to this control before its own record is read.
    child->parent_ = this;
    child->ForgetScreenPosition();
    child->ReadFrom(reader, version);
  }
  // Sorted once, after every child has been read.
  SortChildren();
}

}  // namespace orva
