/*
 * Keeps every variable of the player in a hash collection, with the system variables as its first
 * items, resolves names by scope and call depth, and saves and restores variables together with
 * the player settings. Each change that could alter a name lookup calls Touch, which takes a fresh
 * value from a counter shared by every store. A count of variables holding references lets removal
 * skip the scan that detaches references from a vanishing variable. Loading sets the old game
 * variables aside and puts them back if reading fails.
 */
#include "script/param_collection.h"

#include <atomic>
#include <unordered_set>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"
#include "script/param_system.h"
#include "script/param_var.h"

namespace orva {

// --- TParamCollectionItem ---

void TParamCollectionItem::Touch() {
  // An item not yet in a TParamCollection, such as the probes used to check names, has no store to
  // touch.
  if (auto* store = dynamic_cast<TParamCollection*>(Collection())) store->Touch();
}

std::unique_ptr<TCustomParam> TParamCollectionItem::SetValue(std::unique_ptr<TCustomParam> value) {
  auto* store = dynamic_cast<TParamCollection*>(Collection());
  if (store != nullptr) {
    // The reference count follows what the item holds: the outgoing value is uncounted and the
    // incoming one counted before the swap. An item outside a store keeps no count.
    store->Track(value_.get(), -1);
    store->Track(value.get(), +1);
    store->Touch();
  }
  std::swap(value_, value);
  // After the swap, value holds the old value, which goes back to the caller.
  return value;
}

void TParamCollectionItem::Rename(std::string name) {
  // Only ASCII spaces and a leading ASCII digit are rejected, so "1x" and "a b" fail while "x1"
  // passes.
  const bool bad = name.empty() || name.find(' ') != std::string::npos || (name[0] >= '0' && name[0] <= '9');
  // The name is held in CP932, so it is converted to UTF-8 for the message.
  if (bad) throw EOrvaError("\"" + Cp932ToUtf8(name) + "\"：変数名が不正です");
  SetName(std::move(name));
  Touch();
}

void TParamCollectionItem::SetFrame(int32_t frame) {
  frame_ = frame;
  Touch();
}

void TParamCollectionItem::SetLocal(bool local) {
  local_ = local;
  Touch();
}

// The field order must match what ReadEntries reads back.
void TParamCollectionItem::WriteTo(ByteWriter& writer) const {
  writer.String(Name());
  value_->WriteTo(writer);
  writer.Bool(status_);
  writer.U8(reserved_);
  writer.I32(frame_);
  writer.Bool(local_);
}

// --- TParamCollection ---

namespace {

std::atomic<uint64_t> next_generation{1};

}  // namespace

void TParamCollection::Touch() { generation_ = next_generation.fetch_add(1, std::memory_order_relaxed); }

// Each new store also draws its first generation from the shared counter, so it cannot start equal
// to another store's.
TParamCollection::TParamCollection() : generation_(next_generation.fetch_add(1, std::memory_order_relaxed)) {
  // The system rows are added first, so they take the lowest indices ahead of any user variable;
  // system_ keeps them out of deletion, saving and frame cleanup.
  for (int row = 0; row < kSystemVariableCount; ++row) {
    auto item = std::make_unique<TParamCollectionItem>(std::make_unique<TParamSystem>(row, this));
    item->SetName(std::string(SystemVariableRow(row).name));
    item->system_ = true;
    Add(std::move(item));
  }
}

TParamCollection::~TParamCollection() = default;

TParamCollectionItem* TParamCollection::FindVar(std::string_view name) const {
  TParamCollectionItem* oldest_shared = nullptr;
  // Names are compared case-insensitively along the hash chain. A Local match at the current frame
  // returns at once; each non-Local match overwrites oldest_shared, so the one met last is
  // returned when no current-frame Local matches.
  for (THashCollectionItem* it = ChainHead(name); it != nullptr; it = it->NextInChain()) {
    if (!sjis::SameTextIgnoringCase(it->Name(), name)) continue;
    auto* item = static_cast<TParamCollectionItem*>(it);
    if (item->local_) {
      if (item->frame_ == current_frame_) return item;
    } else {
      oldest_shared = item;
    }
  }
  return oldest_shared;
}

TParamCollectionItem* TParamCollection::FindScoped(std::string_view name, bool local) const {
  for (THashCollectionItem* it = ChainHead(name); it != nullptr; it = it->NextInChain()) {
    if (!sjis::SameTextIgnoringCase(it->Name(), name)) continue;
    auto* item = static_cast<TParamCollectionItem*>(it);
    // The first match in chain order wins.
    if (local ? (item->local_ && item->frame_ == current_frame_) : !item->local_) return item;
  }
  return nullptr;
}

TParamCollectionItem* TParamCollection::AddValue(std::unique_ptr<TCustomParam> value) {
  // A reference value is counted as soon as it joins the store, so Forget scans for it from then
  // on.
  Track(value.get(), +1);
  auto* item = static_cast<TParamCollectionItem*>(Add(std::make_unique<TParamCollectionItem>(std::move(value))));
  Touch();
  return item;
}

// NewParam throws on a bad code before anything is added.
TParamCollectionItem* TParamCollection::AddVar(uint8_t type_code) { return AddValue(NewParam(type_code)); }

TParamCollectionItem* TParamCollection::AddNamedVar(std::string name, uint8_t type_code) {
  // The name is checked before the variable exists, so a bad name leaves nothing behind.
  TParamCollectionItem probe;
  probe.Rename(name);
  TParamCollectionItem* item = AddVar(type_code);
  item->SetName(std::move(name));
  return item;
}

void TParamCollection::Track(const TCustomParam* value, int delta) {
  // Only references are counted, +1 on entry and -1 on exit, so references_ is the number of
  // variables in the store holding a reference.
  if (value != nullptr && value->IsReference()) references_ += delta;
}

void TParamCollection::Forget(const TParamCollectionItem* item) {
  // With no reference in the store, nothing can point at item and the scan is skipped.
  if (references_ == 0) return;
  for (int i = 0; i < Count(); ++i) {
    auto* ref = dynamic_cast<TParamVar*>(Var(i)->Value());
    if (ref != nullptr && ref->Target() == item) ref->SetTarget(nullptr);
  }
}

void TParamCollection::Remove(int index) {
  TParamCollectionItem* item = Var(index);
  // The count drops before Forget, so removing the store's last reference also lets Forget skip
  // its scan.
  Track(item->Value(), -1);
  Forget(item);
  Extract(index);
  Touch();
}

void TParamCollection::DeleteVar(TParamCollectionItem* item) {
  // Null items, items of another store and system variables are ignored without error.
  if (item == nullptr || item->Collection() != this || item->system_) return;
  Remove(item->Index());
}

void TParamCollection::DeleteWhere(bool (*doomed)(const TParamCollectionItem&)) {
  // Walking from the end means removing index i leaves the indices still to visit unchanged.
  for (int i = Count() - 1; i >= 0; --i) {
    const TParamCollectionItem* item = Var(i);
    if (!item->system_ && doomed(*item)) Remove(i);
  }
}

void TParamCollection::FreeFrame(int32_t depth) {
  for (int i = Count() - 1; i >= 0; --i) {
    const TParamCollectionItem* item = Var(i);
    if (!item->system_ && item->frame_ == depth) Remove(i);
  }
}

void TParamCollection::SetCurrentFrame(int32_t frame) {
  // An unchanged frame does not Touch, so compiled bindings survive repeated calls at the same
  // depth.
  if (frame == current_frame_) return;
  current_frame_ = frame;
  Touch();
}

std::unique_ptr<TCustomParam> TParamCollection::Snapshot(std::string_view name) const {
  // Looking up through FindVar means a snapshot sees the same variable an expression would.
  const TParamCollectionItem* item = FindVar(name);
  if (item == nullptr) return nullptr;
  std::unique_ptr<TCustomParam> copy = CopyParam(*item->Value());
  if (!copy) throw EOrvaError(Cp932ToUtf8(name) + ":不正な変数です");
  return copy;
}

// Variables newest first, each reference after the variable it points to.
void TParamCollection::WriteBlock(ByteWriter& writer, bool status) const {
  // Collects the non-system variables of one block, status or game, in store order.
  std::vector<const TParamCollectionItem*> pending;
  for (int i = 0; i < Count(); ++i) {
    const TParamCollectionItem* item = Var(i);
    if (!item->system_ && item->status_ == status) pending.push_back(item);
  }
  // The count goes first, and the loop below writes each pending entry exactly once, so the two
  // agree.
  writer.I32(static_cast<int32_t>(pending.size()));
  std::unordered_set<std::string> written;
  auto write = [&](const TParamCollectionItem* item) {
    // A reference is recorded with its own code so that it reads back as a reference.
    writer.U8(item->Value()->IsReference() ? PT_NONE : item->Value()->VarType());
    item->WriteTo(writer);
    // Names are remembered uppercased so the target check below matches regardless of case.
    written.insert(sjis::AnsiUpperCase(item->Name()));
  };
  while (!pending.empty()) {
    std::vector<const TParamCollectionItem*> later;
    // Newest first means reverse store order. With store order A then R, where R refers to A, R is
    // met first, deferred because A is unwritten, then A is written; the next pass writes R.
    // Inserting at the front keeps the deferred entries in store order for the next reverse walk.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
      const auto* ref = dynamic_cast<const TParamVar*>((*it)->Value());
      if (ref != nullptr && ref->Target() != nullptr &&
          written.count(sjis::AnsiUpperCase(ref->Target()->Name())) == 0) {
        later.insert(later.begin(), *it);
        continue;
      }
      write(*it);
    }
    // References to variables outside the block (or in a cycle) would wait forever.
    if (later.size() == pending.size()) {
      for (auto it = later.rbegin(); it != later.rend(); ++it) write(*it);
      later.clear();
    }
    pending = std::move(later);
  }
}

void TParamCollection::ReadEntries(ByteReader& reader) {
  // type byte, name, an empty value record, four flag fields
  constexpr size_t kSmallestEntry = 1 + 4 + 8 + 7;
  // The entry count is read with the size of the smallest entry, 20 bytes.
  const int32_t count = reader.Count(kSmallestEntry);
  for (int32_t k = 0; k < count; ++k) {
    // The whole entry is read before the name is judged, so an unnamed entry still consumes its
    // bytes.
    std::unique_ptr<TCustomParam> value = NewParam(reader.U8());
    std::string name = reader.String();
    value->ReadFrom(reader, this);
    const bool status = reader.Bool();
    const uint8_t reserved = reader.U8();
    const int32_t frame = reader.I32();
    const bool local = reader.Bool();
    // An unnamed entry stands for no variable.
    if (name.empty()) continue;
    // The probe checks the name before AddValue, so a bad name throws with nothing added for this
    // entry; earlier entries stay, and the callers remove them.
    TParamCollectionItem probe;
    probe.Rename(name);
    TParamCollectionItem* item = AddValue(std::move(value));
    item->SetName(std::move(name));
    // Fields are set directly, not through SetFrame or SetLocal, which would Touch for each one; a
    // single Touch follows the loop.
    item->status_ = status;
    item->reserved_ = reserved;
    item->frame_ = frame;
    item->local_ = local;
  }
  Touch();
}

void TParamCollection::SaveGameVars(ByteWriter& writer) const {
  // The field order here is what LoadGameVars reads for the newest save version.
  WriteBlock(writer, false);
  writer.I32(settings_.text_delay);
  writer.String(settings_.cursor);
  writer.String(sel_str_);
  writer.I32(sel_index_);
  for (int32_t v : settings_.history_style) writer.I32(v);
  writer.String(settings_.temp_target);
}

void TParamCollection::LoadGameVars(ByteReader& reader, int version) {
  // The game variables are set aside, not deleted, until the whole block has been read: a damaged
  // block leaves the store as it was.
  std::vector<std::pair<int, std::unique_ptr<THashCollectionItem>>> held;
  // Items leave from the end, so each saved index is the one the item had with every later item
  // already gone; putting them back in reverse order of removal returns each to where it was.
  for (int i = Count() - 1; i >= 0; --i) {
    TParamCollectionItem* item = Var(i);
    if (item->system_ || item->status_) continue;
    Track(item->Value(), -1);
    held.emplace_back(i, Extract(i));
  }
  // The set-aside names no longer resolve, so lookups must rebind.
  Touch();
  // Everything from base onward is what this load appends.
  const int base = Count();
  try {
    ReadEntries(reader);
    // Settings are read into copies and committed only after the last read, so a failure leaves
    // them unchanged.
    PlayerSettings settings = settings_;
    std::string sel_str = sel_str_;
    int32_t sel_index = sel_index_;
    settings.text_delay = reader.I32();
    settings.cursor = reader.String();
    // Older saves lack the later fields; a save of version 110, say, reads the selection but keeps
    // the current history style and temp target.
    if (version > 102) {
      sel_str = reader.String();
      sel_index = reader.I32();
    }
    if (version > 112)
      for (int32_t& v : settings.history_style) v = reader.I32();
    if (version > 120) settings.temp_target = reader.String();
    settings_ = std::move(settings);
    sel_str_ = std::move(sel_str);
    sel_index_ = sel_index;
  } catch (const EOrvaError&) {
    // The appended variables are removed from the end, then the held ones go back to their old
    // indices and are counted again.
    for (int i = Count() - 1; i >= base; --i) Remove(i);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      Track(static_cast<TParamCollectionItem*>(it->second.get())->Value(), +1);
      Insert(it->first, std::move(it->second));
    }
    Touch();
    throw;
  }
  // Only after success are references to the discarded variables detached; the held items are
  // destroyed when held goes out of scope.
  for (auto& [index, item] : held) Forget(static_cast<TParamCollectionItem*>(item.get()));
}

void TParamCollection::SaveStatusVars(ByteWriter& writer) const { WriteBlock(writer, true); }

void TParamCollection::LoadStatusVars(ByteReader& reader) {
  // Existing status variables are not set aside: the entries read join them, and on failure only
  // what this load added is removed.
  const int base = Count();
  try {
    ReadEntries(reader);
  } catch (const EOrvaError&) {
    for (int i = Count() - 1; i >= base; --i) Remove(i);
    throw;
  }
}

void TParamCollection::ResetGameVars() {
  // Status and system variables stay. sel_str_, sel_index_ and temp_target are not changed here.
  DeleteWhere([](const TParamCollectionItem& item) { return !item.status_; });
  settings_.text_delay = 50;
  settings_.cursor.clear();
  settings_.history_style.fill(0);
}

}  // namespace orva
