// Evaluation of compiled expressions.
//
// Temporaries are ordinary variables of the store for the duration of one evaluation, so in
// general every reference is looked up by name at each operation and every temporary is added to
// the store and removed again. When nothing can tell the difference — no built-in function runs
// (none can look at the store mid-way), no temporary's name is already taken in the store, and
// @Temp (which finds its variable by name) is not involved — the names are bound once per store
// generation and the temporaries live in typed slots that are reused from one evaluation to the
// next. Results are the same either way.

#include <array>

#include "core/error.h"
#include "core/limits.h"
#include "core/sjis.h"
#include "script/operation_semantics.h"
#include "script/operations.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"
#include "script/param_system.h"
#include "script/param_var.h"
#include "script/typed_cell.h"

namespace orva {
namespace {

// Only the leading kTempPrefix.size() bytes are compared, case-sensitively. A name shorter than
// the prefix comes back whole from substr, so it never matches.
bool IsTempName(std::string_view name) { return name.substr(0, kTempPrefix.size()) == kTempPrefix; }

// Points a reference operand at its variable; an element reference lends its index.
void Resolve(TParamVar& operand, TParamCollectionItem* item) {
  operand.SetTarget(item);
  const TCustomParam* value = item->Value();
  // If the variable's value is itself a reference, as a temporary made by ocDimTo is, the operand
  // borrows that element index. A plain variable is addressed at index 0.
  operand.SetIndex(value->IsReference() ? static_cast<const TParamVar*>(value)->Index() : 0);
}

// This runs after every operation and after a failure, so that no operand keeps a target between
// operations. The target may be a temporary that is deleted before the next run.
void Unresolve(const TOpeData& op) {
  for (const auto& operand : op.operands)
    if (operand->IsReference()) static_cast<TParamVar*>(operand.get())->SetTarget(nullptr);
}

// The flag is shared by every parser. When it is false, each Execute goes to RunGeneral, and Bind
// leaves the binding unbound.
bool fast_paths_enabled = true;

bool TypedOpcode(uint8_t opcode) {
  // These are the opcodes a typed plan can hold. Any other opcode makes BuildTypedPlan give up,
  // which leaves the expression on the bound path.
  return opcode == ocTo || (opcode >= ocPlus && opcode <= ocDimTo) || (opcode >= ocEqual && opcode <= ocNEqual);
}

// The type a new temporary takes, from the kind of operand 0.
uint8_t TempKind(uint8_t opcode, uint8_t first) {
  switch (opcode) {
    case ocTo:
      return first;
    case ocPlus:
      // For example, ocPlus on a PT_BOOL first operand makes a PT_INT temporary, while ocPlus on
      // PT_STR keeps PT_STR. The comparisons below always make PT_BOOL.
      return (first == PT_STR || first == PT_FLOAT) ? first : PT_INT;
    case ocMinus:
    case ocMul:
    case ocDiv:
      return first == PT_FLOAT ? PT_FLOAT : PT_INT;
    case ocComboStr:
      return PT_STR;
    case ocEqual:
    case ocBig:
    case ocSmall:
    case ocEBig:
    case ocESmall:
    case ocNEqual:
      return PT_BOOL;
    default:
      return PT_INT;
  }
}

// RunTyped gathers an element reference's indices into a fixed array of this size, so an ocDimTo
// with more indices keeps the plan untyped.
constexpr size_t kMaxTypedIndices = 8;
// This is a slot_kind value kept apart from the value types. It marks a slot that holds an element
// reference rather than a value.
constexpr int kElementSlot = 5;

// Counts nesting in the store's EvaluationDepth while one Execute runs, so an evaluation started
// from inside another one sees the outer depth. The destructor undoes the count on every exit
// path, returns and exceptions alike.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  // The test is strictly greater, so a run at depth kMaxNestingDepth itself still goes ahead.
  bool TooDeep() const { return depth_ > limits::kMaxNestingDepth; }

 private:
  int& depth_;
};

}  // namespace

// A temporary kept outside the store: one value of each type, the current one held by the item.
struct TempSlot {
  TParamCollectionItem item;
  // Indexed by the type passed to Make, with PT_NONE standing for an element reference. Each entry
  // holds the value last parked for that type, so switching back to that type needs no allocation.
  std::array<std::unique_ptr<TCustomParam>, 5> spare;
  // True once this run has written the temporary. RunBound treats a read of a slot that is not
  // live as a read of a missing variable.
  bool live = false;

  void Make(uint8_t type) {
    std::unique_ptr<TCustomParam>& current_spare = spare[type];
    TCustomParam* current = item.Value();
    // A new value is swapped in only when the current one is of a different class. Example: a slot
    // holding an int that is asked for PT_STR takes spare[PT_STR], made on first need, and parks
    // the int in spare[PT_INT]. A later Make(PT_INT) swaps them back with no allocation.
    if (current == nullptr || current->IsReference() != (type == PT_NONE) ||
        (type != PT_NONE && current->VarType() != type)) {
      if (!current_spare) current_spare = NewParam(type);
      std::unique_ptr<TCustomParam> old = item.SetValue(std::move(current_spare));
      if (old) {
        const uint8_t old_type = old->IsReference() ? PT_NONE : old->VarType();
        spare[old_type] = std::move(old);
      }
    }
    // Whether reused or swapped, the value is reset, so each evaluation starts without the
    // previous run's contents.
    item.Value()->Reset();
    live = true;
  }
};

struct OperandBinding {
  // kLiteral is an operand that is not a reference, and kStore is a variable found in the store.
  // kSlot is a temporary kept in a TempSlot. kMissing is a name absent from the store, which is
  // reported only when that operation runs.
  enum Kind : uint8_t { kLiteral, kStore, kSlot, kMissing };
  Kind kind = kLiteral;
  int slot = -1;
  TParamCollectionItem* item = nullptr;
};

struct OperationBinding {
  OperandBinding dest;
  std::vector<OperandBinding> operands;
};

// One operation of a typed plan: every operand and the destination addressed directly.
struct TypedStep {
  uint8_t opcode = ocNone;
  bool skip = false;  // ocDimTo on a temporary already made
  // These cells address storage directly. For a one-operand opcode, b repeats a.
  TypedCell dest, a, b;
  // Used only by ocDimTo steps: the slot whose element_index the step sets, the array variable,
  // and the cells that supply the indices.
  int ref_slot = -1;
  const TParamCollectionItem* array = nullptr;
  std::vector<TypedCell> indices;
};

// Cached per store and per store generation. Execute rebinds when either one changes, and
// AddOperation and Clear drop the binding.
struct TOrvaParser::Binding {
  const TParamCollection* store = nullptr;
  uint64_t generation = 0;
  bool bound = false;  // false: the general path
  std::vector<OperationBinding> operations;
  // Kept across rebinds, so a temporary's name keeps its slot and that slot's spare values.
  std::vector<std::unique_ptr<TempSlot>> slots;
  // When every value involved has a fixed class, the temporaries' types follow: the whole
  // expression runs as a typed plan.
  bool typed = false;
  std::vector<TypedStep> steps;
  std::vector<int32_t> element_index;  // per slot, for element references
  const TypedCell* result = nullptr;

  void BuildTypedPlan(const std::vector<TOpeData>& operations_);
  void FuseCopies(const std::vector<TOpeData>& ops);

  // Looks for a slot with a linear, case-insensitive name scan and appends a new slot when none
  // matches. Slots are only ever added, so an index handed out stays valid.
  int SlotFor(std::string_view name) {
    for (size_t i = 0; i < slots.size(); ++i)
      if (sjis::SameTextIgnoringCase(slots[i]->item.Name(), name)) return static_cast<int>(i);
    auto slot = std::make_unique<TempSlot>();
    slot->item.SetName(std::string(name));
    slots.push_back(std::move(slot));
    return static_cast<int>(slots.size() - 1);
  }
};

// Builds one TypedStep per operation, or returns early with typed still false so that RunBound
// runs instead. slot_kind starts at -1 for every slot. The first operation that writes a slot
// fixes its type through TempKind and calls Make now, so RunTyped never creates a value. The plan
// is abandoned on a slot read before it is written, on a value that is not plain, or on an
// unsupported opcode.
void TOrvaParser::Binding::BuildTypedPlan(const std::vector<TOpeData>& ops) {
  typed = false;
  result = nullptr;
  steps.assign(ops.size(), TypedStep());
  element_index.assign(slots.size(), 0);
  std::vector<int> slot_kind(slots.size(), -1);
  std::vector<const TParamCollectionItem*> slot_array(slots.size(), nullptr);

  auto cell_for = [&](const TCustomParam& operand, const OperandBinding& binding, TypedCell& out) {
    switch (binding.kind) {
      case OperandBinding::kLiteral:
        // A literal or store variable qualifies only when IsPlainValue accepts it.
        if (!IsPlainValue(&operand)) return false;
        out = {const_cast<TCustomParam*>(&operand), operand.VarType(), nullptr};
        return true;
      case OperandBinding::kStore:
        if (!IsPlainValue(binding.item->Value())) return false;
        out = {binding.item->Value(), binding.item->Value()->VarType(), nullptr};
        return true;
      case OperandBinding::kSlot: {
        const size_t slot = static_cast<size_t>(binding.slot);
        if (slot_kind[slot] < 0) return false;
        if (slot_kind[slot] == kElementSlot) {
          // An element slot reads and writes the array variable itself. It uses the index that the
          // slot's ocDimTo step stores in element_index at run time.
          out = {slot_array[slot]->Value(), slot_array[slot]->Value()->VarType(), &element_index[slot]};
        } else {
          out = {slots[slot]->item.Value(), static_cast<uint8_t>(slot_kind[slot]), nullptr};
        }
        return true;
      }
      default:
        return false;
    }
  };

  for (size_t i = 0; i < ops.size(); ++i) {
    const TOpeData& op = ops[i];
    const OperationBinding& ob = operations[i];
    TypedStep& step = steps[i];
    step.opcode = op.opcode;
    if (!TypedOpcode(op.opcode)) return;
    // ocTo needs at least one operand and the other opcodes need two. ocDimTo is checked below.
    if (op.opcode != ocDimTo && op.operands.size() < (op.opcode == ocTo ? 1u : 2u)) return;
    std::vector<TypedCell> cells(op.operands.size());
    for (size_t k = 0; k < op.operands.size(); ++k)
      if (!cell_for(*op.operands[k], ob.operands[k], cells[k])) return;
    if (ob.dest.kind == OperandBinding::kSlot && slot_kind[static_cast<size_t>(ob.dest.slot)] < 0) {
      const size_t slot = static_cast<size_t>(ob.dest.slot);
      if (op.opcode == ocDimTo) {
        if (op.operands.empty() || ob.operands[0].kind != OperandBinding::kStore) return;
        // An array held in a temporary, or more than kMaxTypedIndices indices, keeps the plan
        // untyped.
        if (op.operands.size() - 1 > kMaxTypedIndices) return;
        slot_kind[slot] = kElementSlot;
        slot_array[slot] = ob.operands[0].item;
        step.ref_slot = ob.dest.slot;
        step.array = ob.operands[0].item;
        step.indices.assign(cells.begin() + 1, cells.end());
        continue;
      }
      // The first writer fixes the slot's type. Later writes to the same slot go into that same
      // value.
      const uint8_t kind = TempKind(op.opcode, cells[0].kind);
      slots[slot]->Make(kind);
      slot_kind[slot] = kind;
    } else if (op.opcode == ocDimTo) {
      step.skip = true;
      continue;
    }
    // The destination goes through cell_for like a read, so a missing destination abandons the
    // plan.
    if (!cell_for(*op.operands[0], ob.dest, step.dest)) return;
    step.a = cells[0];
    step.b = cells.size() > 1 ? cells[1] : cells[0];
  }
  // If the last operation copies into kResultTemp, that temporary must be a value slot, or the
  // plan is abandoned. Its cell becomes the result that is read after the run.
  if (!ops.empty() && ops.back().opcode == ocTo && ops.back().dest == kResultTemp) {
    const OperandBinding& dest = operations.back().dest;
    if (dest.kind != OperandBinding::kSlot || slot_kind[static_cast<size_t>(dest.slot)] == kElementSlot) return;
    result = &steps.back().dest;
  }
  // Fusing runs after result is set, so the read_later check always sees the result cell and never
  // fuses it away.
  FuseCopies(ops);
  typed = true;
}

// "T = a op b; d = T" computes straight into d when T has d's type and nothing reads T later:
// every operation reads its operands before it writes, so the results are the same.
void TOrvaParser::Binding::FuseCopies(const std::vector<TOpeData>& ops) {
  auto same = [](const TypedCell& x, const TypedCell& y) { return x.value == y.value && x.index == y.index; };
  for (size_t j = 1; j < steps.size(); ++j) {
    TypedStep& copy = steps[j];
    TypedStep& producer = steps[j - 1];
    // Example: the steps "T = a + b" and then "x = T" become a single step that writes a + b into
    // x, and the copy is skipped. This needs T to be a value temporary of x's type that no later
    // step and no result touches.
    if (copy.skip || copy.opcode != ocTo || producer.skip || producer.opcode == ocDimTo) continue;
    const OperandBinding& source = operations[j].operands.empty() ? OperandBinding() : operations[j].operands[0];
    // Only a copy from a value slot qualifies. An element slot shares the array's value pointer,
    // so it is left alone.
    if (source.kind != OperandBinding::kSlot || copy.a.index != nullptr) continue;
    if (!same(producer.dest, copy.a) || copy.dest.kind != copy.a.kind) continue;
    if (ops[j].operands.size() != 1) continue;
    // The copy is kept if the result is T, or if any later step reads T, writes T or uses it as an
    // index.
    bool read_later = result != nullptr && result->value == copy.a.value;
    for (size_t k = j + 1; k < steps.size() && !read_later; ++k) {
      const TypedStep& later = steps[k];
      read_later = same(later.a, copy.a) || same(later.b, copy.a) || same(later.dest, copy.a);
      for (const TypedCell& index : later.indices) read_later = read_later || same(index, copy.a);
    }
    if (read_later) continue;
    producer.dest = copy.dest;
    copy.skip = true;
  }
}

// Takes effect at the next Execute of every parser.
void TOrvaParser::SetFastPaths(bool enabled) { fast_paths_enabled = enabled; }

TOrvaParser::TOrvaParser() = default;
TOrvaParser::~TOrvaParser() = default;

void TOrvaParser::Clear() {
  operations_.clear();
  result_.reset();
  has_result_ = false;
  // Without a binding, the next Execute binds afresh for whatever operations are added.
  binding_.reset();
}

void TOrvaParser::AddOperation(TOpeData operation) {
  operations_.push_back(std::move(operation));
  // A cached binding describes the old operation list, so it is rebuilt at the next Execute.
  binding_.reset();
}

// Resolves every name once for this store generation. The binding falls back to the general path
// on any ocFunc, on a temporary's name already in the store, or on a variable whose value is the
// SV_TEMP system variable. Otherwise BuildTypedPlan may also make it typed.
void TOrvaParser::Bind(TParamCollection& store) {
  if (!binding_) binding_ = std::make_unique<Binding>();
  Binding& b = *binding_;
  b.store = &store;
  b.generation = store.Generation();
  b.bound = true;
  b.operations.assign(operations_.size(), OperationBinding());
  // Slots survive rebinding, but none counts as written until a run writes it.
  for (auto& slot : b.slots) slot->live = false;

  auto bind_name = [&](std::string_view name, OperandBinding& out) {
    TParamCollectionItem* item = store.FindVar(name);
    if (IsTempName(name)) {
      // A temporary's name already in the store (an outer evaluation's temporary seen by Calc,
      // or a variable of the same name) must be found there by every operation.
      if (item != nullptr) b.bound = false;
      out.kind = OperandBinding::kSlot;
      out.slot = b.SlotFor(name);
      return;
    }
    if (item == nullptr) {
      out.kind = OperandBinding::kMissing;
      return;
    }
    if (auto* sys = dynamic_cast<TParamSystem*>(item->Value()); sys != nullptr && sys->SysIndex() == SV_TEMP)
      b.bound = false;
    out.kind = OperandBinding::kStore;
    out.item = item;
  };

  // Binding stops at the first operation that forces the general path. The OperationBindings after
  // it stay default, and only RunGeneral runs then, so they are never read.
  for (size_t i = 0; i < operations_.size() && b.bound; ++i) {
    const TOpeData& op = operations_[i];
    OperationBinding& ob = b.operations[i];
    if (op.opcode == ocFunc) {
      b.bound = false;
      break;
    }
    ob.operands.resize(op.operands.size());
    for (size_t k = 0; k < op.operands.size(); ++k) {
      if (!op.operands[k]->IsReference()) continue;
      bind_name(static_cast<const TParamVar*>(op.operands[k].get())->Name(), ob.operands[k]);
    }
    // The destination is bound like a reference. A plain variable missing from the store becomes
    // kMissing and fails only when this operation runs.
    bind_name(op.dest, ob.dest);
  }
  if (!fast_paths_enabled) b.bound = false;
  b.typed = false;
  if (b.bound) b.BuildTypedPlan(operations_);
}

void TOrvaParser::Execute(TParamCollection& store) {
  has_result_ = false;
  DepthGuard depth(store.EvaluationDepth());
  // When nesting is too deep, no operation runs and has_result_ stays false.
  if (depth.TooDeep()) return;
  if (!fast_paths_enabled) {
    RunGeneral(store);
    return;
  }
  // Rebinds when the store object or its generation differs from the cached one, so variables
  // added or removed since the last bind are seen.
  if (!binding_ || binding_->store != &store || binding_->generation != store.Generation()) Bind(store);
  if (binding_->typed) {
    RunTyped();
  } else if (binding_->bound) {
    RunBound(store);
  } else {
    RunGeneral(store);
  }
}

void TOrvaParser::TakeResult(const TCustomParam& value) {
  const uint8_t type = value.VarType();
  // Only PT_INT through PT_STR become a result. Anything else throws EOrvaError, which each run
  // function catches as a failed evaluation.
  if (type < PT_INT || type > PT_STR) throw EOrvaError(std::string(kResultTemp) + ":不正な変数です");
  // The previous result's storage is reused when the type stays the same.
  if (!result_ || result_->VarType() != type) result_ = NewParam(type);
  result_->Assign(value);
  has_result_ = true;
}

// Runs the prepared steps in order. An EOrvaError from any step ends the run with no result, and
// whatever earlier steps wrote stays written.
void TOrvaParser::RunTyped() {
  Binding& b = *binding_;
  try {
    for (TypedStep& step : b.steps) {
      if (step.skip) continue;
      if (step.opcode == ocDimTo) {
        std::array<int32_t, kMaxTypedIndices> indices{};
        const size_t n = step.indices.size();
        // Indices are read at run time, so an index that an earlier step changed takes effect.
        // ElementIndex sees only the n indices given.
        for (size_t k = 0; k < n; ++k) indices[k] = step.indices[k].GetInt();
        b.element_index[static_cast<size_t>(step.ref_slot)] =
            ElementIndex(*step.array->Value(), step.array->Name(), std::span<const int32_t>(indices.data(), n));
        continue;
      }
      semantics::PerformOnValues(step.opcode, step.dest, step.a, step.b);
    }
    if (b.result != nullptr) TakeResult(*b.result->value);
  } catch (const EOrvaError&) {
    has_result_ = false;
  }
}

// Works like RunGeneral but reaches variables through the cached items and keeps temporaries in
// slots instead of adding them to the store.
void TOrvaParser::RunBound(TParamCollection& store) {
  Binding& b = *binding_;
  for (auto& slot : b.slots) slot->live = false;
  size_t i = 0;
  try {
    for (; i < operations_.size(); ++i) {
      const TOpeData& op = operations_[i];
      const OperationBinding& ob = b.operations[i];
      for (size_t k = 0; k < op.operands.size(); ++k) {
        const OperandBinding& binding = ob.operands[k];
        if (binding.kind == OperandBinding::kLiteral) continue;
        auto& operand = static_cast<TParamVar&>(*op.operands[k]);
        if (binding.kind == OperandBinding::kStore) {
          Resolve(operand, binding.item);
        } else if (binding.kind == OperandBinding::kSlot && b.slots[static_cast<size_t>(binding.slot)]->live) {
          Resolve(operand, &b.slots[static_cast<size_t>(binding.slot)]->item);
        } else {
          ThrowMissingVariable(operand.Name());
        }
      }
      TCustomParam* dest = nullptr;
      if (ob.dest.kind == OperandBinding::kStore) {
        dest = ob.dest.item->Value();
      } else if (ob.dest.kind == OperandBinding::kSlot) {
        TempSlot& slot = *b.slots[static_cast<size_t>(ob.dest.slot)];
        if (!slot.live) {
          // This is the first write of the temporary in this run, and its type comes from
          // TempTypeFor. An ocDimTo also binds the new reference to its array, which is a store
          // variable or an earlier temporary, or to nothing.
          slot.Make(TempTypeFor(op));
          if (op.opcode == ocDimTo) {
            const OperandBinding& array = ob.operands.empty() ? OperandBinding() : ob.operands[0];
            TParamCollectionItem* target = array.kind == OperandBinding::kStore ? array.item
                                           : array.kind == OperandBinding::kSlot
                                               ? &b.slots[static_cast<size_t>(array.slot)]->item
                                               : nullptr;
            BindElement(op, static_cast<TParamVar&>(*slot.item.Value()), target);
          }
        }
        dest = slot.item.Value();
      } else {
        ThrowMissingVariable(op.dest);
      }
      // ocDimTo only makes the element reference and computes nothing itself.
      if (op.opcode != ocDimTo) Perform(op, *dest, store);
      Unresolve(op);
    }
    if (!operations_.empty()) {
      const TOpeData& last = operations_.back();
      const OperandBinding& dest = b.operations.back().dest;
      if (last.opcode == ocTo && last.dest == kResultTemp && dest.kind == OperandBinding::kSlot &&
          b.slots[static_cast<size_t>(dest.slot)]->live) {
        TakeResult(*b.slots[static_cast<size_t>(dest.slot)]->item.Value());
      }
    }
  } catch (const EOrvaError&) {
    // The failing operation may have resolved some operands before it threw, so their targets are
    // cleared here.
    if (i < operations_.size()) Unresolve(operations_[i]);
    has_result_ = false;
  }
  // Element references must not keep pointing at variables that may go before the next run.
  for (auto& slot : b.slots) {
    if (slot->live && slot->item.Value()->IsReference())
      static_cast<TParamVar*>(slot->item.Value())->SetTarget(nullptr);
    slot->live = false;
  }
}

// Adds each temporary to the store on its first write and deletes all of them at the end, after
// success or EOrvaError alike. The store keeps only the writes made to its own variables.
void TOrvaParser::RunGeneral(TParamCollection& store) {
  std::vector<TParamCollectionItem*> temporaries;
  size_t i = 0;
  try {
    for (; i < operations_.size(); ++i) {
      const TOpeData& op = operations_[i];
      for (const auto& operand : op.operands) {
        if (!operand->IsReference()) continue;
        auto& ref = static_cast<TParamVar&>(*operand);
        TParamCollectionItem* item = store.FindVar(ref.Name());
        if (item == nullptr) ThrowMissingVariable(ref.Name());
        Resolve(ref, item);
      }
      TParamCollectionItem* dest = nullptr;
      // A temporary's name that the store already holds is written as that variable, and it is
      // neither added nor deleted.
      if (IsTempName(op.dest) && store.FindVar(op.dest) == nullptr) {
        const uint8_t type = TempTypeFor(op);
        dest = store.AddNamedVar(op.dest, type);
        temporaries.push_back(dest);
        if (op.opcode == ocDimTo) {
          TParamCollectionItem* array = op.operands.empty() || !op.operands[0]->IsReference()
                                            ? nullptr
                                            : static_cast<TParamVar*>(op.operands[0].get())->Target();
          BindElement(op, static_cast<TParamVar&>(*dest->Value()), array);
        }
      } else {
        dest = store.FindVar(op.dest);
        if (dest == nullptr) ThrowMissingVariable(op.dest);
      }
      if (op.opcode != ocDimTo) Perform(op, *dest->Value(), store);
      Unresolve(op);
    }
    if (!operations_.empty() && operations_.back().opcode == ocTo && operations_.back().dest == kResultTemp) {
      // kResultTemp is read from the store before the temporaries are deleted. A null snapshot
      // leaves has_result_ false.
      std::unique_ptr<TCustomParam> snapshot = store.Snapshot(kResultTemp);
      if (snapshot) TakeResult(*snapshot);
    }
  } catch (const EOrvaError&) {
    if (i < operations_.size()) Unresolve(operations_[i]);
    has_result_ = false;
  }
  // Temporaries are deleted in reverse order of creation.
  for (auto it = temporaries.rbegin(); it != temporaries.rend(); ++it) store.DeleteVar(*it);
}

}  // namespace orva
