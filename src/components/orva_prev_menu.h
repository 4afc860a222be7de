#pragma once
// TOrvaPrevMenu (LT_PREVMENU): the items of a preview-menu file (PR_SOURCE) shown on a canvas of
// the file's size, each item's picture at its place and its second picture while the mouse is on
// it. Entering and leaving an item raise PR_ONMAPIN and PR_ONMAPOUT; a left press on an item
// chooses it as a menu does (@SelStr = the item's name, @SelIndex = its number, PR_ONSELECT once),
// and with PR_RCLICKSCRAP a right click cancels (@SelStr empty, @SelIndex -1). Choosing with
// auto-scrap, or cancelling, closes the component over two updates with its events suppressed.
// Hidden items are neither drawn nor hit; disabled ones are drawn but cannot be entered or chosen.
//
// Its record, after the control's: Source (string), AutoScrap, RClickScrap, Paused (bytes),
// OnSelect, OnMapIn, OnMapOut, OnIdle, OnPlayEnd (strings), the item-state count (int32) and per
// item its check, enabled and visible bytes, then the closing state (int32); read from version
// 104 on (older saves end at the control's record).

#include <memory>
#include <string>
#include <vector>

#include "components/item_list.h"
#include "components/orva_control.h"
#include "components/orva_image_list.h"
#include "components/preview_menu_file.h"

namespace orva {

class TOrvaPrevMenu : public TOrvaControl, public ItemList {
 public:
  static constexpr int32_t kClosingRequested = 100;
  static constexpr int32_t kClosing = 101;
  static constexpr int32_t kOwnRecordVersion = 104;

  explicit TOrvaPrevMenu(TOrvaBaseList* scene);
  ~TOrvaPrevMenu() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_PREVMENU; }

  std::string GetSource() const { return source_; }
  // Loads the file: its items replace the old ones. A wrong magic or version raises its message
  // (the menu is then empty); a missing file leaves it empty.
  void SetSource(std::string v);
  // The item names, one a line.
  std::string GetText() const;
  int32_t GetCount() const { return ItemCount(); }
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  bool GetRClickScrap() const override { return rclick_scrap_; }
  void SetRClickScrap(bool v) { rclick_scrap_ = v; }
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v) { paused_ = v; }
#define ORVA_PREVMENU_EVENT(Name, field)          \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { field = std::move(v); }
  ORVA_PREVMENU_EVENT(OnMapIn, on_map_in_)
  ORVA_PREVMENU_EVENT(OnMapOut, on_map_out_)
  ORVA_PREVMENU_EVENT(OnSelect, on_select_)
  ORVA_PREVMENU_EVENT(OnPlayEnd, on_play_end_)
#undef ORVA_PREVMENU_EVENT
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  const TContSelList& File() const { return file_; }
  int32_t CurrentItem() const { return current_; }
  int32_t ClosingState() const { return closing_; }
  bool IsEventSuppressed() const override { return closing_ != 0; }

  // ItemList.
  int32_t ItemCount() const override { return static_cast<int32_t>(file_.items.size()); }
  int32_t IndexOfItemName(const std::string& name) const override { return file_.IndexOfName(name); }
  bool GetItemState(int32_t index, State state, bool& value) const override;
  bool SetItemState(int32_t index, State state, bool value) override;

  void MouseMove(int32_t x, int32_t y) override;
  void MouseLeave() override;
  void MouseLeftDown(int32_t x, int32_t y) override;
  void MouseRightDown(int32_t x, int32_t y) override;
  bool RightClickScrap() override;

  void Draw(TCustomDIBX& surface) override;
  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 private:
  struct Item {
    TOrvaImageList picture, hover;
    bool checked = false, enabled = true, visible = true;
  };
  void Load();
  int32_t ItemAt(int32_t x, int32_t y);
  void ChangeItem(int32_t index);
  void Select();
  void Cancel();
  bool AcceptsRightClick() const;
  std::vector<std::string> ItemParams(int32_t index) const;

  std::string source_;
  TContSelList file_;
  std::vector<std::unique_ptr<Item>> items_;
  bool auto_scrap_ = false;
  bool rclick_scrap_ = false;
  bool paused_ = false;
  std::string on_map_in_, on_map_out_, on_select_, on_play_end_, on_idle_;
  int32_t current_ = -1;
  int32_t closing_ = 0;
};

}  // namespace orva
