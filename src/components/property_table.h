/*
 * Defines the property ids and one compile-time row per id. ExtendRows turns a row's readers and
 * writers masks into the getters and setters each concrete class must have, and AbsentValue uses
 * absent and absent_value. Row compares an accessor's C++ type with the row's type. A
 * static_assert keeps row i at index i, so GetProp, the setters and CommandDefault index
 * kProperties by id directly.
 */
#pragma once
// Property ids (PR_*): scenario pages and save data store them as numbers, and commands and the
// built-in functions read and write components by them. One row per id, in id order: value type,
// access, the component types that read and write it, and what a component without it reads.

#include <array>
#include <cstdint>
#include <string_view>

#include "components/component_types.h"

namespace orva {

// These numbers are the stored values, so an id must never be renumbered. Ids run 0 .. 161 without
// gaps but are not grouped by topic: PR_ZOOMX is 7 and PR_ZOOMY is 132. A new id needs its
// constant, a larger kPropertyCount, a row at its index and a place in kPropertyApplicationOrder,
// whose static_assert otherwise fails.
inline constexpr uint8_t PR_NAME = 0, PR_PARENT = 1, PR_SOURCE = 2, PR_LEFT = 3, PR_TOP = 4, PR_WIDTH = 5,
                         PR_HEIGHT = 6, PR_ZOOMX = 7, PR_COLOR = 8, PR_BORDERWIDTH = 9, PR_BORDERCOLOR = 10,
                         PR_ALPHA = 11, PR_PRIORITY = 12, PR_OFFSETX = 13, PR_OFFSETY = 14, PR_FONTNAME = 15,
                         PR_FONTHEIGHT = 16, PR_FONTSTYLE = 17, PR_LINESPACE = 18, PR_FONTCOLOR = 19,
                         PR_FONTLINKCOLOR = 20, PR_FONTBORDERCOLOR = 21, PR_FONTHOVERCOLOR = 22,
                         PR_FONTHOVERSTYLE = 23, PR_HOVERCOLOR = 24, PR_ANTIALIAS = 25, PR_DELAY = 26,
                         PR_PAUSED = 27, PR_VOLUME = 28, PR_REPEAT = 29, PR_BALANCE = 30, PR_ANGLE = 31,
                         PR_ONPLAYING = 32, PR_ONNOTIFY = 33, PR_ONMOUSEMOVE = 34, PR_ONMOUSEOUT = 35,
                         PR_ONLBTNDOWN = 36, PR_ONLBTNUP = 37, PR_ONRBTNDOWN = 38, PR_ONRBTNUP = 39,
                         PR_ONWHEELDOWN = 40, PR_ONWHEELUP = 41, PR_BRIGHTNESS = 42, PR_ONPLAYEND = 43,
                         PR_INDEX = 44, PR_COUNT = 45, PR_ONLINK = 46, PR_VISIBLE = 47, PR_COLCOUNT = 48,
                         PR_ROWCOUNT = 49, PR_TEXT = 50, PR_MARGINX = 51, PR_MARGINY = 52, PR_HALIGN = 53,
                         PR_BORDERSOURCETL = 54, PR_BORDERSOURCETC = 55, PR_BORDERSOURCETR = 56,
                         PR_BORDERSOURCECL = 57, PR_BORDERSOURCECC = 58, PR_BORDERSOURCECR = 59,
                         PR_BORDERSOURCEBL = 60, PR_BORDERSOURCEBC = 61, PR_BORDERSOURCEBR = 62,
                         PR_BORDERHALIGNT = 63, PR_BORDERHALIGNC = 64, PR_BORDERHALIGNB = 65, PR_BORDERVALIGNL = 66,
                         PR_BORDERVALIGNC = 67, PR_BORDERVALIGNR = 68, PR_SCROLLSOURCE = 69, PR_CHECKSOURCE = 70,
                         PR_AUTOSCRAP = 71, PR_ONSELECT = 72, PR_RCLICKSCRAP = 73, PR_ONOPENING = 74,
                         PR_ONOPENED = 75, PR_ONCLOSING = 76, PR_ONCLOSED = 77, PR_CARETX = 78, PR_CARETY = 79,
                         PR_IGNOREMOUSE = 80, PR_TEXTPAUSED = 81, PR_TEXTDELAY = 82, PR_HOVERSOURCE = 83,
                         PR_PRESSEDSOURCE = 84, PR_GROUPINDEX = 85, PR_ALLOWALLUP = 86, PR_SELECTED = 87,
                         PR_CAPTUREMASK = 88, PR_POWER = 89, PR_ORIGWIDTH = 90, PR_ORIGHEIGHT = 91, PR_APPEARX = 92,
                         PR_APPEARY = 93, PR_PARTMOTION = 94, PR_PARAM1 = 95, PR_PARAM2 = 96, PR_TOPINDEX = 97,
                         PR_READONLY = 98, PR_CURSOR = 99, PR_POSZOOMED = 100, PR_ONPLAYSTART = 101, PR_PARAM3 = 102,
                         PR_ONMOUSEIN = 103, PR_ONMAPIN = 104, PR_ONMAPOUT = 105, PR_MAPSOURCE = 106, PR_AMP = 107,
                         PR_WAVELEN = 108, PR_SCROLLX = 109, PR_SCROLLY = 110, PR_FLIPH = 111, PR_FLIPV = 112,
                         PR_ONIDLE = 113, PR_DISTANCEX = 114, PR_DISTANCEY = 115, PR_CLIPLEFT = 116,
                         PR_CLIPTOP = 117, PR_CLIPWIDTH = 118, PR_CLIPHEIGHT = 119, PR_DURATION = 120,
                         PR_THUMBSOURCE = 121, PR_BUTTONSOURCE = 122, PR_MIN = 123, PR_MAX = 124, PR_VALUE = 125,
                         PR_ORIENTATION = 126, PR_SMALLCHANGE = 127, PR_LARGECHANGE = 128, PR_MAPTEXT = 129,
                         PR_GLYPHWIDTH = 130, PR_GLYPHHEIGHT = 131, PR_ZOOMY = 132, PR_CLICKEDSOURCE = 133,
                         PR_ANIPAUSED = 134, PR_ONHOLD = 135, PR_ONRELEASE = 136, PR_REVERSE = 137, PR_PLAYING = 138,
                         PR_REWINDONLOAD = 139, PR_COMPOTYPE = 140, PR_FONTSHADOWCOLOR = 141, PR_FONTBORDER = 142,
                         PR_FONTSHADOW = 143, PR_ONKEYDOWN = 144, PR_ONKEYUP = 145, PR_ONKEYREPEAT = 146,
                         PR_HANDLEKEY = 147, PR_ONFOCUSIN = 148, PR_ONFOCUSOUT = 149, PR_OVERLAY = 150, PR_TAG = 151,
                         PR_CAPTURELINK = 152, PR_FONTHOVERBORDER = 153, PR_FONTHOVERBORDERCOLOR = 154,
                         PR_FONTHOVERSHADOW = 155, PR_FONTHOVERSHADOWCOLOR = 156, PR_BARSIZE = 157,
                         PR_MUTEONLOAD = 158, PR_PLUSX = 159, PR_PLUSY = 160, PR_CARETHEIGHT = 161;

// Sizes kProperties and every per-id array, and bounds every id check: Row's static_assert,
// GetProp and both setters reject ids from this value up. Ids fit uint8_t as long as this stays at
// most 256.
inline constexpr int kPropertyCount = 162;

// Accessors map to C++ types as int32_t, bool, long double and std::string. Row refuses a getter
// or setter of any other type at compile time, and SetProp converts a script value to this type
// before calling the setter.
enum class PropertyType : uint8_t { kInteger, kFlag, kReal, kString };

// ExtendRows allows a setter only for kReadWrite. For the other three, every write through SetProp
// or SetPropValue therefore ends without effect, except ids 92 and 93, which are refused with an
// error by number. Those two are the only kWriteFails rows, and PR_COLCOUNT is the only kNone row;
// all three have readers 0, so no class may give them a getter.
enum class PropertyAccess : uint8_t {
  // The only access that allows a setter; ExtendRows then demands one from each type in
  // WriterMask.
  kReadWrite,
  // The six read-only rows are PR_COUNT, PR_CARETX, PR_CARETY, PR_PLAYING, PR_COMPOTYPE and
  // PR_CARETHEIGHT, and all have writers 0. ExtendRows forbids a setter for them whatever the mask
  // says.
  kReadOnly,    // writes do nothing
  // Every read yields 0, while CommandDefault hands a creating command 1 for PR_COLCOUNT.
  kNone,        // reads give the absent value, writes do nothing
  kWriteFails,  // reads give the absent value, writes fail
};

// What a component that lacks the property reads.
enum class Absent : uint8_t {
  // AbsentValue builds Int for integers, Flag(absent_value != 0) for flags, Real for reals, and an
  // empty string for strings whatever the number.
  kValue,   // the row's value (0 / empty for strings)
  // Only PR_ORIGWIDTH uses this. The width is read through GetProp, so a type without a width row
  // of its own reads the width row's absent value, 0.
  kWidth,   // the component's width
  // Only PR_ORIGHEIGHT uses this, reading through PR_HEIGHT in the same way.
  kHeight,  // the component's height
  // Used by PR_NAME, PR_PRIORITY, PR_COMPOTYPE and PR_TAG. ExtendRows then requires a getter from
  // every concrete class whatever readers says, and also a setter unless the row is read-only, as
  // only PR_COMPOTYPE is.
  kNever,   // every component has the property
};

// Writers equal to the readers.
inline constexpr uint32_t kAsRead = 0xFFFFFFFF;

// Field order matches the positional initializers in kProperties, so a field inserted or moved
// here must be inserted or moved in all 162 rows.
struct PropertyInfo {
  // Must equal the row's index; PropertyIdsAreInOrder checks this at compile time.
  uint8_t id;
  // ExtendRows' failure message shows it next to the type's identifier.
  std::string_view identifier;    // "PR_NAME"
  std::string_view display_name;  // UTF-8; a line break is written \r\n
  // Row checks it against the accessors, and SetProp, AbsentValue and CommandDefault read it to
  // shape values.
  PropertyType type;
  PropertyAccess access;
  // ExtendRows tests bit 1 << type code for each type. Adding a type here means its class rows
  // must gain a getter, or ExtendRows throws when those rows are first built.
  uint32_t readers;  // masks of type codes
  // kAsRead copies readers. Apart from the read-only rows' 0, five rows differ: PR_REPEAT drops
  // LT_MAPIMG and LT_TILE, PR_TEXT drops LT_HTTP and LT_PREVMENU, PR_ORIGWIDTH and PR_ORIGHEIGHT
  // keep only LT_FIRE, and PR_ANIPAUSED adds LT_SOUND to kAllControls.
  uint32_t writers;
  // Chooses between absent_value and the component's width or height; kNever changes what
  // ExtendRows demands instead.
  Absent absent;
  // Separate from CommandDefault: PR_COLOR reads 16777215 here but defaults to -1 in a creating
  // command. Likewise PR_INDEX is -1 against 0, PR_BRIGHTNESS 255 against 0, PR_REWINDONLOAD 1
  // against 0, PR_PARTMOTION 1 against 0, PR_FONTHEIGHT 0 against 16 and PR_VISIBLE 0 against 1.
  int32_t absent_value;  // integers and flags (0 / 1); strings and reals are empty and 0

  // A row with readers 0 and kAsRead, such as PR_COLCOUNT, therefore has writers 0 as well.
  constexpr uint32_t WriterMask() const { return writers == kAsRead ? readers : writers; }
};

// Rows are constexpr so that Row's static_asserts can read kProperties[Id].type at compile time.
// Each mask change alters which accessors ExtendRows demands of the affected classes, so the class
// rows and this table must change together.
inline constexpr std::array<PropertyInfo, kPropertyCount> kProperties = {{
    {0, "PR_NAME", "名前", PropertyType::kString, PropertyAccess::kReadWrite, kAllTypes, kAsRead, Absent::kNever, 0},
    {1, "PR_PARENT", "親", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {2, "PR_SOURCE", "ソース", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_HTTP, LT_IMAGES, LT_LABEL, LT_PARTICLE, LT_VIDEO, LT_SOUND, LT_MAPIMG, LT_TILE, LT_SLIDER, LT_SCROLLBAR, LT_GAUGE, LT_CGLABEL, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {3, "PR_LEFT", "X座標", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {4, "PR_TOP", "Y座標", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {5, "PR_WIDTH", "幅", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {6, "PR_HEIGHT", "高さ", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {7, "PR_ZOOMX", "ズームX", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_FIRE, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_TILE}), kAsRead, Absent::kValue, 256},
    {8, "PR_COLOR", "色", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 16777215},
    {9, "PR_BORDERWIDTH", "枠幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_MENU}), kAsRead, Absent::kValue, 0},
    {10, "PR_BORDERCOLOR", "枠色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_MENU}), kAsRead, Absent::kValue, -1},
    {11, "PR_ALPHA", "アルファ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_IMAGES, LT_LABEL, LT_MENU, LT_MES, LT_PARTICLE, LT_VIDEO, LT_MAPIMG, LT_TILE, LT_SLIDER, LT_SCROLLBAR, LT_GAUGE, LT_CGLABEL}), kAsRead, Absent::kValue, 255},
    {12, "PR_PRIORITY", "プライオリティ", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllTypes, kAsRead, Absent::kNever, 0},
    {13, "PR_OFFSETX", "X中心座標", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {14, "PR_OFFSETY", "Y中心座標", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {15, "PR_FONTNAME", "フォント名", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_LABEL, LT_MEMO, LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {16, "PR_FONTHEIGHT", "フォントサイズ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_LABEL, LT_MEMO, LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {17, "PR_FONTSTYLE", "フォントスタイル", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_LABEL, LT_MEMO, LT_MENU}), kAsRead, Absent::kValue, 0},
    {18, "PR_LINESPACE", "行間", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_LABEL, LT_MENU, LT_MES, LT_CGLABEL}), kAsRead, Absent::kValue, 0},
    {19, "PR_FONTCOLOR", "フォント色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_LABEL, LT_MEMO, LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {20, "PR_FONTLINKCOLOR", "リンクの色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {21, "PR_FONTBORDERCOLOR", "フォントの縁の色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {22, "PR_FONTHOVERCOLOR", "マウスオーバー時の\r\nフォント色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {23, "PR_FONTHOVERSTYLE", "マウスオーバー時の\r\nフォントスタイル", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {24, "PR_HOVERCOLOR", "マウスオーバー時の色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, -1},
    {25, "PR_ANTIALIAS", "アンチエイリアス", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_LABEL, LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {26, "PR_DELAY", "ウエイト", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES, LT_TIMER, LT_VIDEO, LT_SOUND, LT_WAVE, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {27, "PR_PAUSED", "停止", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_EDIT, LT_FIRE, LT_IMAGES, LT_LABEL, LT_MEMO, LT_MENU, LT_MES, LT_PARTICLE, LT_TIMER, LT_VIDEO, LT_SOUND, LT_MAPIMG, LT_WAVE, LT_TILE, LT_SLIDER, LT_SCROLLBAR, LT_GAUGE, LT_CGLABEL, LT_PREVMENU, LT_PROPMOTION}), kAsRead, Absent::kValue, 0},
    {28, "PR_VOLUME", "音量", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_CINEMA, LT_VIDEO, LT_SOUND}), kAsRead, Absent::kValue, 0},
    {29, "PR_REPEAT", "リピート", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_SOUND, LT_MAPIMG, LT_TILE}), Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_SOUND}), Absent::kValue, 0},
    {30, "PR_BALANCE", "バランス", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_VIDEO, LT_SOUND}), kAsRead, Absent::kValue, 0},
    {31, "PR_ANGLE", "角度", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_TILE}), kAsRead, Absent::kValue, 0},
    {32, "PR_ONPLAYING", "再生中", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {33, "PR_ONNOTIFY", "汎用イベント", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_EDIT, LT_MEMO, LT_MES, LT_TIMER, LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {34, "PR_ONMOUSEMOVE", "マウス移動", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {35, "PR_ONMOUSEOUT", "マウスアウト", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {36, "PR_ONLBTNDOWN", "左ボタンダウン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {37, "PR_ONLBTNUP", "左ボタンアップ", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {38, "PR_ONRBTNDOWN", "右ボタンダウン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {39, "PR_ONRBTNUP", "右ボタンアップ", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {40, "PR_ONWHEELDOWN", "ホイールダウン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {41, "PR_ONWHEELUP", "ホイールアップ", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {42, "PR_BRIGHTNESS", "明るさ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_IMAGES, LT_MAPIMG, LT_TILE}), kAsRead, Absent::kValue, 255},
    {43, "PR_ONPLAYEND", "再生終了", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_HTTP, LT_IMAGES, LT_LABEL, LT_MES, LT_VIDEO, LT_SOUND, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {44, "PR_INDEX", "インデックス", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_CINEMA, LT_IMAGES, LT_MENU, LT_MES, LT_PARTICLE, LT_VIDEO, LT_SOUND, LT_TILE}), kAsRead, Absent::kValue, -1},
    {45, "PR_COUNT", "カウント", PropertyType::kInteger, PropertyAccess::kReadOnly, Lts({LT_BUTTON, LT_CINEMA, LT_IMAGES, LT_MENU, LT_MES, LT_VIDEO, LT_SOUND, LT_TILE, LT_PREVMENU}), 0, Absent::kValue, 0},
    {46, "PR_ONLINK", "リンク", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {47, "PR_VISIBLE", "可視", PropertyType::kFlag, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {48, "PR_COLCOUNT", "列数", PropertyType::kInteger, PropertyAccess::kNone, 0, kAsRead, Absent::kValue, 0},
    {49, "PR_ROWCOUNT", "行数", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {50, "PR_TEXT", "テキスト", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_HTTP, LT_LABEL, LT_MEMO, LT_MENU, LT_MES, LT_CGLABEL, LT_PREVMENU}), Lts({LT_EDIT, LT_LABEL, LT_MEMO, LT_MENU, LT_MES, LT_CGLABEL}), Absent::kValue, 0},
    {51, "PR_MARGINX", "左右の余白", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {52, "PR_MARGINY", "上下の余白", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {53, "PR_HALIGN", "横の揃え", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_LABEL, LT_MEMO, LT_MENU, LT_CGLABEL}), kAsRead, Absent::kValue, 0},
    {54, "PR_BORDERSOURCETL", "枠画像(左上)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {55, "PR_BORDERSOURCETC", "枠画像(上)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {56, "PR_BORDERSOURCETR", "枠画像(右上)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {57, "PR_BORDERSOURCECL", "枠画像(左)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {58, "PR_BORDERSOURCECC", "枠画像(背景)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {59, "PR_BORDERSOURCECR", "枠画像(右)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {60, "PR_BORDERSOURCEBL", "枠画像(左下)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {61, "PR_BORDERSOURCEBC", "枠画像(下)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {62, "PR_BORDERSOURCEBR", "枠画像(右下)", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {63, "PR_BORDERHALIGNT", "枠横揃え(上)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {64, "PR_BORDERHALIGNC", "枠横揃え(背景)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {65, "PR_BORDERHALIGNB", "枠横揃え(下)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {66, "PR_BORDERVALIGNL", "枠縦揃え(左)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {67, "PR_BORDERVALIGNC", "枠縦揃え(背景)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {68, "PR_BORDERVALIGNR", "枠縦揃え(右)", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {69, "PR_SCROLLSOURCE", "スクロールバー画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {70, "PR_CHECKSOURCE", "チェック画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {71, "PR_AUTOSCRAP", "自動破棄", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_IMAGES, LT_LABEL, LT_MENU, LT_TIMER, LT_VIDEO, LT_SOUND, LT_MAPIMG, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {72, "PR_ONSELECT", "選択", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MAPIMG, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {73, "PR_RCLICKSCRAP", "右クリックで破棄", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MAPIMG, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {74, "PR_ONOPENING", "オープン前", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {75, "PR_ONOPENED", "オープン後", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {76, "PR_ONCLOSING", "クローズ前", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {77, "PR_ONCLOSED", "クローズ後", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {78, "PR_CARETX", "キャレットX", PropertyType::kInteger, PropertyAccess::kReadOnly, Lts({LT_MES}), 0, Absent::kValue, 0},
    {79, "PR_CARETY", "キャレットY", PropertyType::kInteger, PropertyAccess::kReadOnly, Lts({LT_MES}), 0, Absent::kValue, 0},
    {80, "PR_IGNOREMOUSE", "マウス透過", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {81, "PR_TEXTPAUSED", "テキスト一時停止", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {82, "PR_TEXTDELAY", "テキストウエイト率", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 256},
    {83, "PR_HOVERSOURCE", "マウスオーバー時の\r\n画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_MAPIMG}), kAsRead, Absent::kValue, 0},
    {84, "PR_PRESSEDSOURCE", "押された時の画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BUTTON}), kAsRead, Absent::kValue, 0},
    {85, "PR_GROUPINDEX", "グループ番号", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON}), kAsRead, Absent::kValue, 0},
    {86, "PR_ALLOWALLUP", "全解除許可", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BUTTON}), kAsRead, Absent::kValue, 0},
    {87, "PR_SELECTED", "選択", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BUTTON}), kAsRead, Absent::kValue, 0},
    {88, "PR_CAPTUREMASK", "マウス位置を\r\nマスクで判断", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_IMAGES, LT_VIDEO, LT_TILE, LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {89, "PR_POWER", "強さ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_FIRE}), kAsRead, Absent::kValue, 0},
    {90, "PR_ORIGWIDTH", "元の幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_FIRE, LT_IMAGES, LT_VIDEO, LT_TILE, LT_CGLABEL}), Lts({LT_FIRE}), Absent::kWidth, 0},
    {91, "PR_ORIGHEIGHT", "元の高さ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_FIRE, LT_IMAGES, LT_MENU, LT_VIDEO, LT_TILE, LT_CGLABEL}), Lts({LT_FIRE}), Absent::kHeight, 0},
    {92, "PR_APPEARX", "X発生座標", PropertyType::kInteger, PropertyAccess::kWriteFails, 0, kAsRead, Absent::kValue, 0},
    {93, "PR_APPEARY", "Y発生座標", PropertyType::kInteger, PropertyAccess::kWriteFails, 0, kAsRead, Absent::kValue, 0},
    {94, "PR_PARTMOTION", "動作タイプ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_PARTICLE}), kAsRead, Absent::kValue, 1},
    {95, "PR_PARAM1", "パラメータ1", PropertyType::kReal, PropertyAccess::kReadWrite, Lts({LT_PARTICLE}), kAsRead, Absent::kValue, 0},
    {96, "PR_PARAM2", "パラメータ2", PropertyType::kReal, PropertyAccess::kReadWrite, Lts({LT_PARTICLE}), kAsRead, Absent::kValue, 0},
    {97, "PR_TOPINDEX", "最上部インデックス", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {98, "PR_READONLY", "編集禁止", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_EDIT, LT_MEMO}), kAsRead, Absent::kValue, 0},
    {99, "PR_CURSOR", "カーソル", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {100, "PR_POSZOOMED", "ズーム座標", PropertyType::kFlag, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {101, "PR_ONPLAYSTART", "再生開始", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {102, "PR_PARAM3", "パラメータ3", PropertyType::kReal, PropertyAccess::kReadWrite, Lts({LT_PARTICLE}), kAsRead, Absent::kValue, 0},
    {103, "PR_ONMOUSEIN", "マウスイン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {104, "PR_ONMAPIN", "マップイン", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MAPIMG, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {105, "PR_ONMAPOUT", "マップアウト", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MAPIMG, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {106, "PR_MAPSOURCE", "マップ", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_MAPIMG}), kAsRead, Absent::kValue, 0},
    {107, "PR_AMP", "振幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_WAVE}), kAsRead, Absent::kValue, 0},
    {108, "PR_WAVELEN", "波長", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_WAVE}), kAsRead, Absent::kValue, 0},
    {109, "PR_SCROLLX", "スクロールX", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_TILE}), kAsRead, Absent::kValue, 0},
    {110, "PR_SCROLLY", "スクロールY", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MES, LT_TILE}), kAsRead, Absent::kValue, 0},
    {111, "PR_FLIPH", "横反転", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_TILE}), kAsRead, Absent::kValue, 0},
    {112, "PR_FLIPV", "縦反転", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_TILE}), kAsRead, Absent::kValue, 0},
    {113, "PR_ONIDLE", "アイドル", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BOX, LT_BUTTON, LT_CINEMA, LT_FIRE, LT_IMAGES, LT_LABEL, LT_MENU, LT_MES, LT_PARTICLE, LT_VIDEO, LT_MAPIMG, LT_WAVE, LT_TILE, LT_SLIDER, LT_SCROLLBAR, LT_GAUGE, LT_CGLABEL, LT_PREVMENU}), kAsRead, Absent::kValue, 0},
    {114, "PR_DISTANCEX", "横の間隔", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_TILE}), kAsRead, Absent::kValue, 0},
    {115, "PR_DISTANCEY", "縦の間隔", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_TILE}), kAsRead, Absent::kValue, 0},
    {116, "PR_CLIPLEFT", "クリップX", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {117, "PR_CLIPTOP", "クリップY", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {118, "PR_CLIPWIDTH", "クリップ幅", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {119, "PR_CLIPHEIGHT", "クリップ高さ", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {120, "PR_DURATION", "持続時間", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_PARTICLE, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {121, "PR_THUMBSOURCE", "つまみ画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {122, "PR_BUTTONSOURCE", "ボタン画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {123, "PR_MIN", "最小値", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {124, "PR_MAX", "最大値", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {125, "PR_VALUE", "値", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {126, "PR_ORIENTATION", "方向", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {127, "PR_SMALLCHANGE", "変化量", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 1},
    {128, "PR_LARGECHANGE", "大きい変化量", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SCROLLBAR}), kAsRead, Absent::kValue, 1},
    {129, "PR_MAPTEXT", "マップテキスト", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_CGLABEL}), kAsRead, Absent::kValue, 0},
    {130, "PR_GLYPHWIDTH", "１個の幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_CGLABEL}), kAsRead, Absent::kValue, 0},
    {131, "PR_GLYPHHEIGHT", "１個の高さ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_CGLABEL}), kAsRead, Absent::kValue, 0},
    {132, "PR_ZOOMY", "ズームY", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_BUTTON, LT_FIRE, LT_IMAGES, LT_LABEL, LT_VIDEO, LT_TILE}), kAsRead, Absent::kValue, 256},
    {133, "PR_CLICKEDSOURCE", "クリック後の画像", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_BUTTON}), kAsRead, Absent::kValue, 0},
    {134, "PR_ANIPAUSED", "動画停止", PropertyType::kFlag, PropertyAccess::kReadWrite, kAllControls, kAllControls | Lts({LT_SOUND}), Absent::kValue, 0},
    {135, "PR_ONHOLD", "ホールド", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {136, "PR_ONRELEASE", "リリース", PropertyType::kString, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR}), kAsRead, Absent::kValue, 0},
    {137, "PR_REVERSE", "逆方向", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {138, "PR_PLAYING", "再生中", PropertyType::kFlag, PropertyAccess::kReadOnly, kAllControls | Lts({LT_SOUND}), 0, Absent::kValue, 0},
    {139, "PR_REWINDONLOAD", "ロード時巻き戻し", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_CINEMA, LT_VIDEO, LT_SOUND}), kAsRead, Absent::kValue, 1},
    {140, "PR_COMPOTYPE", "コンポーネントの種類", PropertyType::kInteger, PropertyAccess::kReadOnly, kAllTypes, 0, Absent::kNever, 0},
    {141, "PR_FONTSHADOWCOLOR", "フォントの影の色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {142, "PR_FONTBORDER", "フォントの縁の幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {143, "PR_FONTSHADOW", "フォントの影の位置", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU, LT_MES}), kAsRead, Absent::kValue, 0},
    {144, "PR_ONKEYDOWN", "キーダウン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {145, "PR_ONKEYUP", "キーアップ", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {146, "PR_ONKEYREPEAT", "キーリピート", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {147, "PR_HANDLEKEY", "キー処理", PropertyType::kFlag, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {148, "PR_ONFOCUSIN", "フォーカスイン", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {149, "PR_ONFOCUSOUT", "フォーカスアウト", PropertyType::kString, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {150, "PR_OVERLAY", "オーバーレイ", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_VIDEO}), kAsRead, Absent::kValue, 1},
    {151, "PR_TAG", "タグ", PropertyType::kString, PropertyAccess::kReadWrite, kAllTypes, kAsRead, Absent::kNever, 0},
    {152, "PR_CAPTURELINK", "マウス判定を\r\nリンク文字のみ", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_MES}), kAsRead, Absent::kValue, 0},
    {153, "PR_FONTHOVERBORDER", "マウスオーバー時の\r\nフォントの縁の幅", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {154, "PR_FONTHOVERBORDERCOLOR", "マウスオーバー時の\r\nフォントの縁の色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {155, "PR_FONTHOVERSHADOW", "マウスオーバー時の\r\nフォントの影の位置", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {156, "PR_FONTHOVERSHADOWCOLOR", "マウスオーバー時の\r\nフォントの影の色", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_MENU}), kAsRead, Absent::kValue, 0},
    {157, "PR_BARSIZE", "バーの長さ", PropertyType::kInteger, PropertyAccess::kReadWrite, Lts({LT_SLIDER, LT_SCROLLBAR, LT_GAUGE}), kAsRead, Absent::kValue, 0},
    {158, "PR_MUTEONLOAD", "ロード時ミュート", PropertyType::kFlag, PropertyAccess::kReadWrite, Lts({LT_CINEMA, LT_VIDEO, LT_SOUND}), kAsRead, Absent::kValue, 0},
    {159, "PR_PLUSX", "X座標加算値", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {160, "PR_PLUSY", "Y座標加算値", PropertyType::kInteger, PropertyAccess::kReadWrite, kAllControls, kAsRead, Absent::kValue, 0},
    {161, "PR_CARETHEIGHT", "キャレットの高さ", PropertyType::kInteger, PropertyAccess::kReadOnly, Lts({LT_MES}), 0, Absent::kValue, 0},
}};

// Consteval, so it runs only inside the static_assert; it compares each stored id with its index.
consteval bool PropertyIdsAreInOrder() {
  for (size_t i = 0; i < kProperties.size(); ++i) {
    if (kProperties[i].id != i) return false;
  }
  return true;
}
// A row that is moved or left out shifts the ids after it and fails here at compile time, before
// GetProp, AbsentValue, CommandDefault or Row could index the wrong row.
static_assert(PropertyIdsAreInOrder(), "every property row sits at its own id");

}  // namespace orva
