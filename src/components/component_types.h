#pragma once
// Component type codes (LT_*): stored in pages and save data, so the numbering is part of both
// formats. One row per code, in code order.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace orva {

inline constexpr uint8_t LT_NONE = 0, LT_AUDIO = 1, LT_BOX = 2, LT_BUTTON = 3, LT_CINEMA = 4, LT_EDIT = 5, LT_FIRE = 6,
                         LT_HTTP = 7, LT_IMAGES = 8, LT_LABEL = 9, LT_MAP = 10, LT_MEMO = 11, LT_MENU = 12, LT_MES = 13,
                         LT_PARTICLE = 14, LT_TIMER = 15, LT_VIDEO = 16, LT_SOUND = 17, LT_MAPIMG = 18, LT_WAVE = 19,
                         LT_TILE = 20, LT_SLIDER = 21, LT_SCROLLBAR = 22, LT_GAUGE = 23, LT_CGLABEL = 24,
                         LT_PREVMENU = 25, LT_PROPMOTION = 26, LT_CABINET = 27;

inline constexpr int kComponentTypeCount = 28;

// What the factory makes of a code.
enum class TypeClass : uint8_t {
  kNothing,    // no component has this code
  kNonVisual,  // a component without geometry (TOrvaComponent)
  kControl,    // a visual component (TOrvaControl)
};

struct ComponentTypeInfo {
  uint8_t code;
  std::string_view identifier;    // "LT_BOX"
  std::string_view display_name;  // UTF-8, as the editor shows it
  std::string_view class_name;    // the class the factory creates; empty for none
  TypeClass kind;
};

inline constexpr std::array<ComponentTypeInfo, kComponentTypeCount> kComponentTypes = {{
    {0, "LT_NONE", "なし", "", TypeClass::kNothing},
    {1, "LT_AUDIO", "オーディオ", "", TypeClass::kNothing},
    {2, "LT_BOX", "矩形サーフェス", "TOrvaBox", TypeClass::kControl},
    {3, "LT_BUTTON", "ボタン", "TOrvaButton", TypeClass::kControl},
    {4, "LT_CINEMA", "シネマサーフェス", "TOrvaCinema", TypeClass::kControl},
    {5, "LT_EDIT", "エディット", "TOrvaEdit", TypeClass::kControl},
    {6, "LT_FIRE", "炎サーフェス", "TOrvaFire", TypeClass::kControl},
    {7, "LT_HTTP", "HTTP", "TOrvaHttp", TypeClass::kNonVisual},
    {8, "LT_IMAGES", "画像サーフェス", "TOrvaImages", TypeClass::kControl},
    {9, "LT_LABEL", "キャプション", "TOrvaLabel", TypeClass::kControl},
    {10, "LT_MAP", "マップ", "", TypeClass::kNothing},
    {11, "LT_MEMO", "メモ", "TOrvaMemo", TypeClass::kControl},
    {12, "LT_MENU", "メニュー", "TOrvaMenu", TypeClass::kControl},
    {13, "LT_MES", "メッセージボックス", "TOrvaMes", TypeClass::kControl},
    {14, "LT_PARTICLE", "パーティクルサーフェス", "TOrvaParticle", TypeClass::kControl},
    {15, "LT_TIMER", "タイマー", "TOrvaTimer", TypeClass::kNonVisual},
    {16, "LT_VIDEO", "ムービー", "TOrvaVideo", TypeClass::kControl},
    {17, "LT_SOUND", "サウンド", "TOrvaSound", TypeClass::kNonVisual},
    {18, "LT_MAPIMG", "選択画像", "TOrvaMapImage", TypeClass::kControl},
    {19, "LT_WAVE", "ウェーブサーフェス", "TOrvaWave", TypeClass::kControl},
    {20, "LT_TILE", "タイルサーフェス", "TOrvaTile", TypeClass::kControl},
    {21, "LT_SLIDER", "スライダー", "TOrvaSlider", TypeClass::kControl},
    {22, "LT_SCROLLBAR", "スクロールバー", "TOrvaScrollbar", TypeClass::kControl},
    {23, "LT_GAUGE", "ゲージ", "TOrvaGauge", TypeClass::kControl},
    {24, "LT_CGLABEL", "画像キャプション", "TOrvaCGLabel", TypeClass::kControl},
    {25, "LT_PREVMENU", "プレビューメニュー", "TOrvaPrevMenu", TypeClass::kControl},
    {26, "LT_PROPMOTION", "プロパティモーション", "TOrvaPropMotion", TypeClass::kNonVisual},
    {27, "LT_CABINET", "キャビネット", "TOrvaCabinet", TypeClass::kControl},
}};

consteval bool TypeCodesAreInOrder() {
  for (size_t i = 0; i < kComponentTypes.size(); ++i) {
    if (kComponentTypes[i].code != i) return false;
  }
  return true;
}
static_assert(TypeCodesAreInOrder(), "every component type row sits at its own code");

// Masks of type codes, one bit per code.
constexpr uint32_t Lts(std::initializer_list<uint8_t> codes) {
  uint32_t mask = 0;
  for (uint8_t code : codes) mask |= uint32_t{1} << code;
  return mask;
}

// Every type that exists, and the visual ones among them.
consteval uint32_t MaskOfTypes(bool controls_only) {
  uint32_t mask = 0;
  for (const auto& type : kComponentTypes) {
    if (type.kind == TypeClass::kControl || (!controls_only && type.kind == TypeClass::kNonVisual)) {
      mask |= uint32_t{1} << type.code;
    }
  }
  return mask;
}
inline constexpr uint32_t kAllTypes = MaskOfTypes(false);
inline constexpr uint32_t kAllControls = MaskOfTypes(true);

// The row of a code after masking with 0x7F, or nullptr above the last code.
const ComponentTypeInfo* FindComponentType(uint8_t code);

}  // namespace orva
