#pragma once
// The scene as the built-in functions and the system variables see it.

#include "script/scene_access.h"

namespace orva {

class SystemVariableRows;
class TOrvaBaseList;

class SceneFunctions final : public SceneAccess {
 public:
  explicit SceneFunctions(TOrvaBaseList& scene) : scene_(scene) {}

  bool GetProp(const std::string& name, int32_t id, TCustomParam& dest) override;
  bool SetProp(const std::string& name, int32_t id, const TCustomParam& value) override;
  bool Exists(const std::string& name) override;
  std::vector<std::string> ListNames(int32_t type, const std::optional<std::string>& parent) override;
  bool ConvertPoint(const std::string& name, bool to_screen, int32_t& x, int32_t& y) override;
  bool GetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool& value) override;
  bool SetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool value) override;
  bool InPrimary(const std::string& name) override;
  std::optional<std::string> ScreenImage(bool back, int32_t width, int32_t height) override;
  void ForgetPicture(const std::string& name) override;

 private:
  TOrvaBaseList& scene_;
};

// @LClick, @RClick, @LPush, @RPush, @MouseX, @MouseY, @KeyPush, @KeyClick, @KeyRepeat, @WheelDown,
// @WheelUp, @ActiveCompo, @SoundON and @CGDither answered by the scene.
void RegisterSceneRows(SystemVariableRows& rows, TOrvaBaseList& scene);

}  // namespace orva
