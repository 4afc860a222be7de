#pragma once
// TOrvaReadList: the read marks. One TOrvaRead per read key (the page file of a text-insert
// command) holds the (read number, page index) pairs whose display ran to its end; one mark is
// pending from the start of a page until its box commits it. Lives as long as the player and
// travels in the status data.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/hash_collection.h"

namespace orva {

class ByteReader;
class ByteWriter;

class TOrvaRead : public THashCollectionItem {
 public:
  explicit TOrvaRead(std::string key) : THashCollectionItem(std::move(key)) {}

  bool Holds(int32_t number, int32_t page) const { return known_.contains(Key(number, page)); }
  // Adds the pair unless it is held already.
  void Add(int32_t number, int32_t page);
  // In the order they were added: (read number, page index).
  const std::vector<std::pair<int32_t, int32_t>>& Pairs() const { return pairs_; }

 private:
  static uint64_t Key(int32_t number, int32_t page) {
    return uint64_t{static_cast<uint32_t>(number)} << 32 | static_cast<uint32_t>(page);
  }
  std::vector<std::pair<int32_t, int32_t>> pairs_;
  std::unordered_set<uint64_t> known_;
};

class TOrvaReadList : public THashCollection {
 public:
  bool IsRead(const std::string& key, int32_t number, int32_t page) const;
  // Replaces the pending mark.
  void SetPending(std::string box, std::string key, int32_t page, int32_t number);
  // Marks the pending page read when the box holds it; the mark is no longer pending then.
  void Commit(const std::string& box);
  // Forgets every mark and the pending one (ClrRead).
  void Clear();

  const std::string& PendingKey() const { return pending_key_; }
  const std::string& PendingBox() const { return pending_box_; }

  void WriteTo(ByteWriter& writer) const;
  // Replaces the marks with the record's.
  void ReadFrom(ByteReader& reader);

 private:
  std::string pending_key_;
  int32_t pending_number_ = 0;
  int32_t pending_page_ = 0;
  std::string pending_box_;
};

}  // namespace orva
