#pragma once
// The items of a list component (menus, preview menus) as the item-state built-ins see them:
// each item has a check, an enabled and a visible state.

#include <cstdint>
#include <string>

namespace orva {

class ItemList {
 public:
  enum class State : uint8_t { kCheck, kEnabled, kVisible };

  virtual ~ItemList() = default;
  virtual int32_t ItemCount() const = 0;
  // The item of that name, -1 for none; only components whose items have names answer.
  virtual int32_t IndexOfItemName(const std::string&) const { return -1; }
  // False for an index outside the items.
  virtual bool GetItemState(int32_t index, State state, bool& value) const = 0;
  virtual bool SetItemState(int32_t index, State state, bool value) = 0;
};

}  // namespace orva
