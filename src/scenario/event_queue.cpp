/*
 * Keeps raised events as heap records in raising order. Add returns the new record's address,
 * which stays valid as the vector grows because only the unique_ptrs move. The removal functions
 * drop records by depth, by sender or by address through one erase-remove pass that keeps the
 * remaining records in order.
 */
#include "scenario/event_queue.h"

#include <algorithm>

namespace orva {

TTimerData* TTimerList::Add(std::shared_ptr<EventSender> sender, std::string text, std::vector<std::string> params,
                            uint8_t kind) {
  auto record = std::make_unique<TTimerData>();
  record->sender = std::move(sender);
  record->text = std::move(text);
  record->params = std::move(params);
  record->kind = kind;
  records_.push_back(std::move(record));
  return records_.back().get();
}

// Matches by raw pointer, so a sender is found only through the same object that raised the event.
int TTimerList::IndexOf(const EventSender* sender, uint8_t kind) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->sender.get() == sender && records_[i]->kind == kind) return static_cast<int>(i);
  }
  return -1;
}

template <typename Doomed>
void TTimerList::RemoveWhere(Doomed doomed) {
  records_.erase(std::remove_if(records_.begin(), records_.end(), [&](const auto& r) { return doomed(*r); }),
                 records_.end());
}

void TTimerList::RemoveAtDepth(int32_t depth) {
  RemoveWhere([depth](const TTimerData& r) { return r.depth == depth; });
}

void TTimerList::RemoveRunning() {
  RemoveWhere([](const TTimerData& r) { return r.depth != 0; });
}

void TTimerList::RemoveWaitingOf(const EventSender* sender) {
  RemoveWhere([sender](const TTimerData& r) { return r.depth == 0 && r.sender.get() == sender; });
}

void TTimerList::Remove(const TTimerData* record) {
  RemoveWhere([record](const TTimerData& r) { return &r == record; });
}

}  // namespace orva
