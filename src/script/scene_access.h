#pragma once
// What the built-in functions reach of the scene: components by name, their properties, their
// positions and the item states of list components. The scene implements it and the player
// installs it at start-up; without one the functions answer as for a name that names nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva {

class TCustomParam;

class SceneAccess {
 public:
  virtual ~SceneAccess() = default;

  // Each answers false (and changes nothing) when the name names no component. Property ids
  // outside the table raise EOrvaError as the property access does.
  virtual bool GetProp(const std::string& name, int32_t id, TCustomParam& dest) = 0;
  virtual bool SetProp(const std::string& name, int32_t id, const TCustomParam& value) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // The names of the items in registration order, of a type (0: any) and, when a parent is
  // given, its direct children only (nothing when it names nothing).
  virtual std::vector<std::string> ListNames(int32_t type, const std::optional<std::string>& parent) = 0;
  // Converts a point between the screen and the component's own coordinates.
  virtual bool ConvertPoint(const std::string& name, bool to_screen, int32_t& x, int32_t& y) = 0;

  // Check, enabled and visible states of item i of a list component.
  enum class ItemState : uint8_t { kCheck, kEnabled, kVisible };
  virtual bool GetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool& value) = 0;
  virtual bool SetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool value) = 0;

  // Whether the name names a control of the front screen that is not parked in a cabinet.
  virtual bool InPrimary(const std::string& name) = 0;
  // The front screen (the back one with back set), drawn, as the bytes of a one-frame 24-bit
  // layered image of width x height (the screen's size for 0 or less; scaled when it differs).
  // Nothing when that size is beyond the pictures a player may make.
  virtual std::optional<std::string> ScreenImage(bool back, int32_t width, int32_t height) = 0;
  // The picture cache lets go of the idle pictures of a file that has just been rewritten.
  virtual void ForgetPicture(const std::string& name) = 0;
};

}  // namespace orva
