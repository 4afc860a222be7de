/*
 * Builds one command class for each scenario command that touches components, and registers a
 * maker for each against its command id. Every command evaluates its expressions through the
 * TCallMan it runs with, finds components by name in the shared TOrvaBaseList, and calls Advance
 * before it acts. Creating commands apply properties in a fixed order. The cabinet commands move
 * children between the back base and a cabinet. Flip runs over Begin and one or two Execute calls,
 * swaps the front and back bases at the end, and saves its two flags with the state.
 */
#include "components/component_commands.h"

#include <array>
#include <string>
#include <vector>

#include "components/component_types.h"
#include "components/orva_control.h"
#include "components/orva_custom_images.h"
#include "components/property_application.h"
#include "components/scene.h"
#include "components/text_commands.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/call_manager.h"
#include "scenario/command.h"
#include "scenario/command_table.h"
#include "script/builtins/text_search.h"
#include "script/param.h"
#include "script/param_collection.h"

namespace orva {
namespace {

constexpr char kBadProperty[] = "プロパティ指定が不正です";

// A missing value reads as an empty string or false, so a name expression that yields nothing
// finds no component instead of throwing.
std::string AsString(const TCustomParam* value) { return value != nullptr ? value->GetStr() : std::string(); }
bool AsFlag(const TCustomParam* value) { return value != nullptr && value->GetBool(); }

// A command that acts on the scene.
class SceneCommand : public TCommand {
 public:
  // Holds the scene by reference; every command built by the makers below points at the scene
  // given to RegisterComponentCommands.
  SceneCommand(TPage* page, CommandRecord record, TOrvaBaseList& scene)
      : TCommand(page, std::move(record)), scene_(scene) {}

 protected:
  TOrvaBaseList& scene_;
};

// Every creating command: a component of the type, filled from the command's properties in
// the fixed order.
class CreateCommand final : public SceneCommand {
 public:
  CreateCommand(TPage* page, CommandRecord record, TOrvaBaseList& scene, uint8_t type)
      : SceneCommand(page, std::move(record), scene), type_(type) {}

  // Advance runs before anything can throw; then the component is made, its properties are
  // applied, and a control is invalidated.
  void Execute(TCallMan& calls) override {
    calls.Advance();
    TOrvaObject* component = scene_.CreateComponent(type_);
    if (component == nullptr) throw EOrvaError("コンポーネントを作成できません");
    // The picture evaluates the command's delay itself whenever its last frame is shown.
    if (type_ == LT_IMAGES) {
      TOrvaParser* delay = PropertyExpression(PR_DELAY);
      if (auto* images = dynamic_cast<TOrvaCustomImages*>(component); images != nullptr && delay != nullptr) {
        // The picture keeps the expression itself, not a value evaluated now.
        images->SetLastFrameExpression(*delay);
      }
    }
    for (const uint8_t id : kPropertyApplicationOrder) {
      TOrvaParser* expression = PropertyExpression(id);
      // Properties the record does not give, and those marked as never applied, are skipped; a
      // given expression that evaluates to nothing falls back to the command default for that
      // property.
      if (expression == nullptr || IsNeverApplied(id)) continue;
      const TCustomParam* value = calls.Evaluate(expression);
      const PropertyValue typed =
          value != nullptr ? ConvertToProperty(*value, kProperties[id].type) : CommandDefault(id);
      Apply(*component, id, typed);
    }
    // Only visual components have a control to invalidate.
    if (TOrvaControl* control = component->AsControl()) control->Invalidate();
    // A menu opens as soon as it is made.
    if (type_ == LT_MENU) component->SetPlayState(LP_PLAYFADE);
  }

 private:
  // Name and Parent are handled here; every other property goes straight to SetPropValue.
  void Apply(TOrvaObject& component, uint8_t id, const PropertyValue& value) {
    if (id == PR_NAME) {
      // An empty name leaves the component's current name in place.
      if (!value.text.empty()) component.SetName(value.text);
      return;
    }
    if (id == PR_PARENT) {
      TOrvaControl* control = component.AsControl();
      if (control == nullptr) return;
      // A non-visual component ignores Parent; a parent name that finds no control puts the
      // component on the front base.
      TOrvaControl* parent = scene_.FindControl(value.text);
      control->SetParent(parent != nullptr ? parent : &scene_.FrontBase());
      return;
    }
    // A picture sizes itself after a changed zoom before Left is set, so that its anchor is the
    // one of its new size.
    if (id == PR_LEFT) {
      if (auto* image = dynamic_cast<TOrvaCustomImage*>(&component); image != nullptr && image->LayoutDirty()) {
        image->RecomputeLayout();
      }
    }
    SetPropValue(component, id, value);
  }

  uint8_t type_;
};

// GetProp evaluates the component name, then the property id, then takes the variable name as
// text, and copies the property into that variable.
class TComGetProp final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    TOrvaObject* component = scene_.FindItem(AsString(calls.Evaluate(Expression(0))));
    // An unknown component, an empty variable name or an undeclared variable end the command
    // quietly; only a missing property id throws, and it is checked before the variable.
    if (component == nullptr) return;
    const TCustomParam* property = calls.Evaluate(Expression(1));
    if (property == nullptr) throw EOrvaError(kBadProperty);
    const int32_t id = property->GetInt();
    const std::string& variable = Text(2);
    if (variable.empty()) return;
    TParamCollectionItem* target = calls.Store().FindVar(variable);
    if (target == nullptr) return;
    const PropertyValue value = GetProp(*component, id);
    TCustomParam& into = *target->Value();
    // The variable takes the property's type, whatever it held before.
    switch (value.type) {
      case PropertyType::kInteger:
        into.SetInt(value.integer);
        break;
      case PropertyType::kFlag:
        into.SetBool(value.flag);
        break;
      case PropertyType::kReal:
        into.SetFloat(value.real);
        break;
      case PropertyType::kString:
        into.SetStr(value.text);
        break;
    }
  }
};

// SetProp writes the evaluated value into a property of the named component; an unknown component
// or a value that evaluates to nothing changes nothing.
class TComSetProp final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    TOrvaObject* component = scene_.FindItem(AsString(calls.Evaluate(Expression(0))));
    if (component == nullptr) return;
    const TCustomParam* property = calls.Evaluate(Expression(1));
    if (property == nullptr) throw EOrvaError(kBadProperty);
    const int32_t id = property->GetInt();
    if (const TCustomParam* value = calls.Evaluate(Expression(2))) SetProp(*component, id, *value);
  }
};

// MenuClose: the named component closes (a menu with its fade).
class TComMenuClose final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    if (TOrvaObject* component = scene_.FindItem(AsString(calls.Evaluate(Expression(0))))) {
      component->SetPlayState(LP_STOPFADE);
    }
  }
};

class TComObjDel final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    const std::string name = AsString(calls.Evaluate(Expression(0)));
    if (name.empty()) return;
    // ObjDel only schedules the deletion; an empty or unknown name does nothing.
    if (TOrvaObject* component = scene_.FindItem(name)) scene_.ScheduleDelete(*component);
  }
};

// The names a list of expressions gives, each value whole.
std::vector<std::string> NameValues(TCallMan& calls, std::span<const std::unique_ptr<TOrvaParser>> expressions) {
  // Expressions that evaluate to nothing are left out, so the result can be shorter than the list.
  std::vector<std::string> names;
  for (const auto& expression : expressions) {
    if (const TCustomParam* value = calls.Evaluate(expression.get())) names.push_back(value->GetStr());
  }
  return names;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Moves the selected children of from, the last first, under to.
void MoveSelected(TOrvaControl& from, TOrvaControl& to, const std::vector<std::string>& names, bool invert) {
  // Works on a copy, because SetParent takes each moved child out of from. With invert false the
  // listed children move, and with invert true the unlisted ones do: names {a} over children a and
  // b moves only b.
  const std::vector<TOrvaControl*> children = from.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Listed(names, (*it)->GetName()) != invert) (*it)->SetParent(&to);
  }
}

// SaveCabinet parks children of the back base in the named cabinet, making a new one under base 0
// when no cabinet of that name exists.
class TComCabinetSave final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    const std::string name = AsString(calls.Evaluate(PropertyExpression(PR_NAME)));
    // An empty name never reuses a cabinet, so each such call makes a new unnamed one; a component
    // with that name but another type is not reused either.
    TOrvaObject* found = name.empty() ? nullptr : scene_.FindItem(name);
    TOrvaControl* cabinet = found != nullptr && found->GetCompoType() == LT_CABINET ? found->AsControl() : nullptr;
    if (cabinet == nullptr) {
      cabinet = scene_.CreateComponent(LT_CABINET)->AsControl();
      if (!name.empty()) cabinet->SetName(name);
      cabinet->SetParent(&scene_.Base(0));
    }
    const bool invert = AsFlag(calls.Evaluate(Expression(1)));
    MoveSelected(scene_.BackBase(), *cabinet, NameValues(calls, Expressions(2)), invert);
    // A cabinet left without children, new or old, is scheduled for deletion.
    if (cabinet->Children().empty()) scene_.ScheduleDelete(*cabinet);
  }
};

// LoadCabinet moves selected children of the named cabinet back to the back base; an empty name,
// or a name of something that is not a cabinet, does nothing.
class TComCabinetLoad final : public SceneCommand {
 public:
  using SceneCommand::SceneCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    const std::string name = AsString(calls.Evaluate(PropertyExpression(PR_NAME)));
    if (name.empty()) return;
    TOrvaObject* found = scene_.FindItem(name);
    if (found == nullptr || found->GetCompoType() != LT_CABINET) return;
    TOrvaControl* cabinet = found->AsControl();
    const bool invert = AsFlag(calls.Evaluate(Expression(1)));
    MoveSelected(*cabinet, scene_.BackBase(), NameValues(calls, Expressions(2)), invert);
    if (cabinet->Children().empty()) scene_.ScheduleDelete(*cabinet);
  }
};

// Flip: build the next screen on the back base, then make it the front one. Screen transitions
// are drawn by the render layer; until a transition runs, the switch comes at the second step.
class TComFlip final : public SceneCommand {
 public:
  // Positions of the command's expressions; Expressions(kNames) yields the whole list of name
  // expressions.
  enum Field { kTransition, kTime, kReverse, kSelectMode, kNames, kDeleteOld, kParam1, kParam2, kMask, kNoEvents };
  using SceneCommand::SceneCommand;

  // While the no-events flag is set, events are blocked until the flip finishes.
  bool BlocksEvents() const override { return no_events_; }

  // Begin picks the phase: 0 waits one Execute before finishing; 3 finishes on the first Execute
  // and is chosen only when a select mode is given and the time is missing or not positive.
  void Begin(TCallMan& calls) override {
    phase_ = 0;
    const TCustomParam* time = calls.Evaluate(Expression(kTime));
    SetWaiting(time != nullptr && time->GetInt() > 0);
    calls.Evaluate(Expression(kTransition));
    calls.Evaluate(Expression(kReverse));
    no_events_ = AsFlag(calls.Evaluate(Expression(kNoEvents)));
    delete_old_ = AsFlag(calls.Evaluate(Expression(kDeleteOld)));
    const TCustomParam* select = calls.Evaluate(Expression(kSelectMode));
    std::vector<std::string> names;
    for (const auto& expression : Expressions(kNames)) {
      const TCustomParam* value = calls.Evaluate(expression.get());
      if (value == nullptr) continue;
      // One name value can hold several names, one per line.
      for (std::string& line : SplitEveryLine(value->GetStr())) names.push_back(std::move(line));
    }
    if (select != nullptr) {
      const int32_t mode = select->GetInt();
      if (time == nullptr || time->GetInt() <= 0) phase_ = 3;
      TOrvaBase& front = scene_.FrontBase();
      const std::vector<TOrvaControl*> children = front.Children();
      // Front children are taken last first. Mode 0 moves those not listed to the back base, mode
      // 1 moves those listed, any other mode moves none, and the snapshot always stays.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->GetName() == kSnapshotName) continue;
        const bool listed = Listed(names, (*it)->GetName());
        if ((mode == 0 && !listed) || (mode == 1 && listed)) (*it)->SetParent(&scene_.BackBase());
      }
    }
    if (phase_ != 3) scene_.SwitchFront(scene_.FrontIndex(), true);
  }

  // Phase 0 becomes 1 and stops continuing for this step without Advance, so the command runs
  // again; that next call finishes. Phase 3 finishes on the first call.
  void Execute(TCallMan& calls) override {
    if (phase_ == 0) {
      phase_ = 1;
      calls.SetContinue(false);
      return;
    }
    if (phase_ == 1) phase_ = 2;
    Finish(false);
    calls.Advance();
  }

  void Abort() override { Finish(true); }

  // Only the two flags are written; LoadState leaves both unchanged when the marker is below 100.
  void SaveState(ByteWriter& writer) const override {
    WriteStateMarker(writer);
    writer.Bool(no_events_);
    writer.Bool(delete_old_);
  }

  void LoadState(ByteReader& reader) override {
    if (ReadStateMarker(reader) < 100) return;
    no_events_ = reader.U8() != 0;
    delete_old_ = reader.U8() != 0;
  }

 private:
  void Finish(bool with_cabinets) {
    // XOR with 1 toggles between bases 0 and 1, so the back base becomes the front, and the old
    // front becomes the back that is cleared below.
    scene_.SwitchFront(scene_.FrontIndex() ^ 1, true);
    if (TOrvaObject* snapshot = scene_.FindItem(kSnapshotName)) scene_.ScheduleDelete(*snapshot);
    // With delete_old_, children of the new back base are scheduled for deletion; a normal finish
    // spares cabinets, while an abort deletes them too.
    if (!delete_old_) return;
    for (TOrvaControl* child : scene_.BackBase().Children()) {
      if (with_cabinets || !child->IsCabinet()) scene_.ScheduleDelete(*child);
    }
  }

  int phase_ = 0;
  bool no_events_ = false;
  bool delete_old_ = false;
};

template <typename Command>
CommandMaker Maker(TOrvaBaseList& scene) {
  // The maker captures the scene by reference, so the scene must outlive every maker registered
  // with it.
  return [&scene](TPage* page, CommandRecord record) -> std::unique_ptr<TCommand> {
    return std::make_unique<Command>(page, std::move(record), scene);
  };
}

CommandMaker CreatingMaker(TOrvaBaseList& scene, uint8_t type) {
  return [&scene, type](TPage* page, CommandRecord record) -> std::unique_ptr<TCommand> {
    return std::make_unique<CreateCommand>(page, std::move(record), scene, type);
  };
}

}  // namespace

// Each creating command gets a maker bound to its type, PropMotion included. The other component
// commands and the text commands follow.
void RegisterComponentCommands(TOrvaBaseList& scene) {
  namespace id = command_id;
  // The creating commands and the type each makes.
  constexpr std::array<std::pair<uint8_t, uint8_t>, 22> kCreating = {{
      {id::kBoxNew, LT_BOX},
      {id::kImgNew, LT_IMAGES},
      {id::kMesNew, LT_MES},
      {id::kTimer, LT_TIMER},
      {id::kMovie, LT_VIDEO},
      {id::kCinema, LT_CINEMA},
      {id::kCaption, LT_LABEL},
      {id::kMenu, LT_MENU},
      {id::kButton, LT_BUTTON},
      {id::kParticleNew, LT_PARTICLE},
      {id::kFireNew, LT_FIRE},
      {id::kSound, LT_SOUND},
      {id::kEditNew, LT_EDIT},
      {id::kMemoNew, LT_MEMO},
      {id::kMapImgNew, LT_MAPIMG},
      {id::kWaveNew, LT_WAVE},
      {id::kTileNew, LT_TILE},
      {id::kSliderNew, LT_SLIDER},
      {id::kScrollbarNew, LT_SCROLLBAR},
      {id::kGaugeNew, LT_GAUGE},
      {id::kCGCaption, LT_CGLABEL},
      {id::kPrevMenuNew, LT_PREVMENU},
  }};
  for (const auto& [command, type] : kCreating) RegisterCommandMaker(command, CreatingMaker(scene, type));
  RegisterCommandMaker(id::kPropMotion, CreatingMaker(scene, LT_PROPMOTION));
  RegisterCommandMaker(id::kGetProp, Maker<TComGetProp>(scene));
  RegisterCommandMaker(id::kSetProp, Maker<TComSetProp>(scene));
  RegisterCommandMaker(id::kObjDel, Maker<TComObjDel>(scene));
  RegisterCommandMaker(id::kMenuClose, Maker<TComMenuClose>(scene));
  RegisterCommandMaker(id::kFlip, Maker<TComFlip>(scene));
  RegisterCommandMaker(id::kSaveCabinet, Maker<TComCabinetSave>(scene));
  RegisterCommandMaker(id::kLoadCabinet, Maker<TComCabinetLoad>(scene));
  RegisterTextCommands(scene);
}

}  // namespace orva
