// Building a text's glyphs from mark-up: the tag tokens steer a set of attribute stacks, and every
// character of a text token becomes a glyph with the style in force.

#include <vector>

#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"
#include "script/build_parser.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"
#include "script/value_text.h"
#include "text/qn_word.h"
#include "text/tag.h"

namespace orva {

namespace {

// A value stack whose top is the current value; popping an empty stack does nothing.
template <typename T>
class ValueStack {
 public:
  // The fallback is the value reported while nothing is pushed.
  explicit ValueStack(T fallback) : fallback_(std::move(fallback)) {}
  const T& Top() const { return items_.empty() ? fallback_ : items_.back(); }
  void Push(T value) { items_.push_back(std::move(value)); }
  // An unmatched closing tag leaves the bottom value in force.
  void Pop() {
    if (!items_.empty()) items_.pop_back();
  }

 private:
  T fallback_;
  std::vector<T> items_;
};

using TIntStack = ValueStack<int32_t>;
using TStrStack = ValueStack<SharedText>;
using TAlignStack = ValueStack<uint8_t>;

// The attribute state while parsing.
struct TTagValList {
  // The delay stack's bottom value is the text delay read from the store. The other stacks bottom
  // out at 0 for size, −1 for colours and widths, and an empty font name, which apply outside any
  // FONT tag.
  explicit TTagValList(int32_t text_delay) : Delay(text_delay) {}
  TIntStack Size{0};
  TIntStack Color{-1};
  TIntStack BorderColor{-1};
  TIntStack ShadowColor{-1};
  TStrStack FontName{SharedText()};
  TIntStack Delay;
  TIntStack BorderWidth{-1};
  TIntStack ShadowWidth{-1};
  TAlignStack Align{kAlignLeft};
  // Bit flags set by B (0x01), I (0x02), U (0x04) and S (0x08). They are not stacked, so the first
  // closing tag clears a nested pair.
  uint8_t Flags = 0;
  uint8_t NoBreak = 0;
  SharedText Ruby;
  SharedText Link;

  // A snapshot of the current tops. Decorations obtained from equal snapshots can then be shared.
  TDecorate Style() const {
    TDecorate d;
    d.Color = Color.Top();
    d.BorderColor = BorderColor.Top();
    d.ShadowColor = ShadowColor.Top();
    d.Size = Size.Top();
    d.Flags = Flags;
    d.FontName = FontName.Top();
    d.NoBreak = NoBreak;
    d.Ruby = Ruby;
    d.BorderWidth = BorderWidth.Top();
    d.ShadowWidth = ShadowWidth.Top();
    return d;
  }
};

// The @TextDelay expression is evaluated against the store. A null store, a null result or any
// EOrvaError yields 0.
int32_t TextDelayOf(TParamCollection* store) {
  if (store == nullptr) return 0;
  try {
    TOrvaParser parser;
    CompileExpression("@TextDelay", parser);
    parser.Execute(*store);
    return parser.Result() != nullptr ? parser.Result()->GetInt() : 0;
  } catch (const EOrvaError&) {
    return 0;
  }
}

// BORDER and SHADOW: present with no valid number means 1; negative values 0.
int32_t WidthAttribute(const std::string& value) {
  const auto n = ParseIntText(value);
  if (!n) return 1;
  return *n < 0 ? 0 : *n;
}

uint8_t AlignOf(const std::optional<std::string>& value, std::initializer_list<uint8_t> accepted, uint8_t fallback) {
  if (!value) return fallback;
  // Names are indexed by alignment code, so each accepted code must be a valid index into kNames.
  // A name outside the accepted set falls back; for example, a DIV with ALIGN=TOP stays
  // left-aligned.
  static const char* const kNames[] = {"", "LEFT", "RIGHT", "CENTER", "TOP", "BOTTOM"};
  for (uint8_t code : accepted)
    if (SameTagText(*value, kNames[code])) return code;
  return fallback;
}

}  // namespace

class MarkupBuilder {
 public:
  MarkupBuilder(TQnWord& word) : word_(word), state_(TextDelayOf(word.Store)) {}

  void Build(const std::vector<MarkupToken>& tokens) {
    for (const MarkupToken& token : tokens) {
      // Ignored tokens produce nothing and change no state.
      if (token.ignored) continue;
      if (!token.is_tag) {
        Characters(token.text);
        continue;
      }
      Tag(TTag(token.text));
    }
  }

 private:
  // Ownership moves into the word's glyph list; the returned reference lets the caller fill in
  // fields.
  template <typename T>
  T& Add(std::unique_ptr<T> glyph) {
    T& ref = *glyph;
    word_.glyphs_.push_back(std::move(glyph));
    return ref;
  }

  void Characters(const std::string& text) {
    // One style is taken per text token, because a token contains no tags that could change it.
    const TDecorate style = state_.Style();
    TDecorate* decoration = nullptr;
    for (size_t i = 0; i < text.size();) {
      const size_t length = sjis::CharLengthAt(text, i);
      auto glyph = std::make_unique<TWdChar>();
      // A two-byte character's code is lead<<8 | trail. For example, bytes 0x82 0xA0 give 0x82A0.
      glyph->Code = length == 2
                        ? static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]))
                        : static_cast<uint8_t>(text[i]);
      // The first character looks up the shared decoration. Each further character of the token
      // adds one reference to it instead of looking it up again.
      if (decoration == nullptr) {
        decoration = word_.decorations_.Obtain(style);
      } else {
        ++decoration->RefCount;
      }
      glyph->Decoration = decoration;
      glyph->Link = state_.Link;
      glyph->DelayMs = state_.Delay.Top();
      Add(std::move(glyph));
      i += length;
    }
  }

  void Tag(const TTag& tag) {
    switch (tag.Code()) {
      case kTagA: {
        const auto href = tag.Value("HREF");
        // An A tag without HREF aborts the build with an EOrvaError.
        if (!href) throw EOrvaError(Utf8ToCp932("<A>タグにHREF値がありません"));
        state_.Link = strings_.Intern(UnescapeValue(*href));
        break;
      }
      case kTagEndA:
        state_.Link = SharedText();
        break;
      case kTagB:
        state_.Flags |= 0x01;
        break;
      case kTagEndB:
        state_.Flags &= ~0x01;
        break;
      case kTagI:
        state_.Flags |= 0x02;
        break;
      case kTagEndI:
        state_.Flags &= ~0x02;
        break;
      case kTagU:
        state_.Flags |= 0x04;
        break;
      case kTagEndU:
        state_.Flags &= ~0x04;
        break;
      case kTagS:
        state_.Flags |= 0x08;
        break;
      case kTagEndS:
        state_.Flags &= ~0x08;
        break;
      case kTagFont:
        Font(tag);
        break;
      case kTagEndFont:
        state_.Size.Pop();
        state_.Color.Pop();
        state_.BorderColor.Pop();
        state_.ShadowColor.Pop();
        state_.FontName.Pop();
        state_.BorderWidth.Pop();
        state_.ShadowWidth.Pop();
        break;
      case kTagNoBr:
        state_.NoBreak = 1;
        break;
      case kTagEndNoBr:
        state_.NoBreak = 0;
        break;
      case kTagRuby:
        // Ruby is not stacked: a nested RUBY replaces the value, and any closing tag clears it. A
        // missing VALUE gives an empty ruby.
        state_.Ruby = strings_.Intern(tag.Value("VALUE").value_or(""));
        break;
      case kTagEndRuby:
        state_.Ruby = SharedText();
        break;
      case kTagDiv:
      case kTagEndDiv: {
        if (tag.Code() == kTagDiv) {
          // DIV pushes and /DIV pops, then both emit an align op carrying the resulting top. For
          // example, a RIGHT DIV followed by its /DIV emits Right, then the enclosing alignment
          // again.
          state_.Align.Push(AlignOf(tag.Value("ALIGN"), {kAlignLeft, kAlignRight, kAlignCenter}, kAlignLeft));
        } else {
          state_.Align.Pop();
        }
        Add(std::make_unique<TWdOpeAlign>()).Align = state_.Align.Top();
        break;
      }
      case kTagIndent:
        Add(std::make_unique<TWdOpeIndent>());
        break;
      case kTagUndent:
        Add(std::make_unique<TWdOpeUndent>());
        break;
      case kTagBr:
        // A clearing break makes Layout close the page, so the following text starts on a new
        // page.
        Add(std::make_unique<TWdOpeReturn>()).Clear = tag.Has("CLEAR") ? 1 : 0;
        break;
      case kTagClear:
        Add(std::make_unique<TWdOpeReturn>()).Clear = 1;
        break;
      case kTagEvent: {
        auto& event = Add(std::make_unique<TWdOpeEvent>());
        event.Value = UnescapeValue(tag.Value("VALUE").value_or(""));
        event.End = tag.Has("END");
        break;
      }
      case kTagWait: {
        const auto value = ParseIntText(tag.Value("VALUE").value_or(""));
        // An invalid or missing WAIT value repeats the current delay, so the matching /WAIT still
        // pops exactly one level.
        state_.Delay.Push(value ? *value : state_.Delay.Top());
        break;
      }
      case kTagEndWait:
        state_.Delay.Pop();
        break;
      case kTagVar: {
        const std::string name = tag.Value("NAME").value_or("");
        if (name.empty()) break;
        auto& var = Add(std::make_unique<TWdOpeVar>());
        var.Expression = name;
        // Each VAR obtains its own decoration reference from the current style.
        var.Decoration = word_.decorations_.Obtain(state_.Style());
        var.DelayMs = state_.Delay.Top();
        var.Link = state_.Link;
        break;
      }
      case kTagImg: {
        const std::string src = tag.Value("SRC").value_or("");
        if (src.empty()) break;
        auto& img = Add(std::make_unique<TWdImg>());
        img.Name = src;
        img.VAlign = AlignOf(tag.Value("ALIGN"), {kAlignCenter, kAlignTop, kAlignBottom}, kAlignBottom);
        img.NoBreakFlag = state_.NoBreak;
        img.Ruby = state_.Ruby;
        img.Link = state_.Link;
        img.DelayMs = state_.Delay.Top();
        break;
      }
      default:
        break;
    }
  }

  // Every FONT pushes all seven stacks, repeating the current top for missing or unparsable
  // attributes. This keeps them in step with the seven pops of /FONT, which restore exactly the
  // previous style.
  void Font(const TTag& tag) {
    const auto size = ParseIntText(tag.Value("SIZE").value_or(""));
    state_.Size.Push(size ? *size : state_.Size.Top());
    const auto color = [&](const char* name, const TIntStack& stack) {
      const auto value = tag.Value(name);
      const auto parsed = value ? ParseColorValue(*value) : std::nullopt;
      return parsed ? *parsed : stack.Top();
    };
    state_.Color.Push(color("COLOR", state_.Color));
    state_.BorderColor.Push(color("BCOLOR", state_.BorderColor));
    state_.ShadowColor.Push(color("SCOLOR", state_.ShadowColor));
    const auto name = tag.Value("NAME");
    state_.FontName.Push(name ? strings_.Intern(*name) : state_.FontName.Top());
    const auto border = tag.Value("BORDER");
    state_.BorderWidth.Push(border ? WidthAttribute(*border) : state_.BorderWidth.Top());
    const auto shadow = tag.Value("SHADOW");
    state_.ShadowWidth.Push(shadow ? WidthAttribute(*shadow) : state_.ShadowWidth.Top());
  }

  TQnWord& word_;
  TTagValList state_;
  // Equal links, rubies and font names of the text share one string.
  TextInterner strings_;
};

void TQnWord::SetText(const std::vector<std::string>& lines) {
  Clear();
  MarkupBuilder(*this).Build(TokenizeMarkup(lines));
}

}  // namespace orva
