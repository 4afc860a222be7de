#include "components/orva_read_list.h"

#include <memory>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {

void TOrvaRead::Add(int32_t number, int32_t page) {
  if (!known_.insert(Key(number, page)).second) return;
  pairs_.emplace_back(number, page);
}

bool TOrvaReadList::IsRead(const std::string& key, int32_t number, int32_t page) const {
  const auto* item = static_cast<const TOrvaRead*>(Find(key));
  return item != nullptr && item->Holds(number, page);
}

void TOrvaReadList::SetPending(std::string box, std::string key, int32_t page, int32_t number) {
  pending_box_ = std::move(box);
  pending_key_ = std::move(key);
  pending_page_ = page;
  pending_number_ = number;
}

void TOrvaReadList::Commit(const std::string& box) {
  if (pending_key_.empty() || pending_box_ != box) return;
  auto* item = static_cast<TOrvaRead*>(Find(pending_key_));
  if (item == nullptr) item = static_cast<TOrvaRead*>(Add(std::make_unique<TOrvaRead>(pending_key_)));
  item->Add(pending_number_, pending_page_);
  pending_key_.clear();
}

void TOrvaReadList::Clear() {
  THashCollection::Clear();
  pending_key_.clear();
  pending_box_.clear();
  pending_number_ = pending_page_ = 0;
}

void TOrvaReadList::WriteTo(ByteWriter& writer) const {
  writer.I32(Count());
  for (int i = 0; i < Count(); ++i) {
    const auto& item = *ItemAs<TOrvaRead>(*this, i);
    writer.String(item.Name());
    writer.I32(static_cast<int32_t>(item.Pairs().size()));
    for (const auto& [number, page] : item.Pairs()) writer.I32(number);
    for (const auto& [number, page] : item.Pairs()) writer.I32(page);
  }
  writer.String(pending_key_);
  writer.I32(pending_number_);
  writer.I32(pending_page_);
  writer.String(pending_box_);
}

void TOrvaReadList::ReadFrom(ByteReader& reader) {
  // Everything is read before the list changes: a damaged record leaves the marks as they were.
  std::vector<std::unique_ptr<TOrvaRead>> items;
  const int32_t count = reader.Count(8);
  items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TOrvaRead>(reader.String());
    const int32_t pairs = reader.Count(8);
    std::vector<int32_t> numbers(static_cast<size_t>(pairs));
    for (int32_t& n : numbers) n = reader.I32();
    for (int32_t n : numbers) item->Add(n, reader.I32());
    items.push_back(std::move(item));
  }
  std::string key = reader.String();
  const int32_t number = reader.I32();
  const int32_t page = reader.I32();
  std::string box = reader.String();
  Clear();
  // Keys are appended as stored, without a search per key, so a record of many keys reads in
  // linear time; a key stored twice is found as its newer item, as lookups always find.
  for (auto& item : items) Add(std::move(item));
  SetPending(std::move(box), std::move(key), page, number);
}

}  // namespace orva
