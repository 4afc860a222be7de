// The compiled form of marked-up text (the text-insert command stores its text so in page files),
// and the style record of a text.

#include <cctype>
#include <cstring>
#include <unordered_map>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "script/orva_parser.h"
#include "text/qn_word.h"

namespace orva {
namespace {

// This version is written into the header as three digits, giving "QnWord102". ReadGlyphs branches
// on versions 100, 101 and 102, so raising this value requires matching reader tests.
constexpr int32_t kWrittenVersion = 102;

// Every damage report raises EOrvaError prefixed "glyph stream: ", so callers see one error type
// for any malformed record.
[[noreturn]] void Damaged(const char* what) { throw EOrvaError(std::string("glyph stream: ") + what); }

// Reads an optional nine-byte header of "QnWord" plus three digits and returns their number; for
// example, "QnWord101" gives 1*100 + 0*10 + 1 = 101. A stream without the header counts as version
// 0, and the reader is rewound so those bytes are read as the decoration count.
int32_t ReadVersion(ByteReader& reader) {
  // Fewer than nine bytes cannot hold a header, so nothing is consumed.
  if (reader.Remaining() < 9) return 0;
  const size_t start = reader.Position();
  const std::string_view header = reader.Chars(9);
  if (header.substr(0, 6) == "QnWord" && std::isdigit(static_cast<unsigned char>(header[6])) &&
      std::isdigit(static_cast<unsigned char>(header[7])) && std::isdigit(static_cast<unsigned char>(header[8])))
    return (header[6] - '0') * 100 + (header[7] - '0') * 10 + (header[8] - '0');
  reader.Seek(start);
  return 0;
}

}  // namespace

// Appends to the existing decorations and glyphs rather than replacing them. Decoration records
// come first, then glyph records that refer to them by index. Versions below 100 lack shadow
// fields, and versions up to 100 lack a variable's delay and link.
void TQnWord::ReadGlyphs(ByteReader& reader) {
  const int32_t version = ReadVersion(reader);
  // Equal links, rubies and font names share one string, so that comparing them costs nothing.
  TextInterner strings;
  // The argument passed to the count check differs with each version's record layout.
  const int32_t decoration_count = reader.Count(version >= 100 ? 38 : 31);
  for (int32_t i = 0; i < decoration_count; ++i) {
    TDecorate d;
    reader.I32();  // the stored reference count: references are counted as the glyphs are read
    d.Color = reader.I32();
    d.BorderColor = reader.I32();
    d.Size = reader.I32();
    d.Flags = reader.U8();
    d.NoBreak = reader.U8();
    // Older files store a border flag byte, and any non-zero byte becomes width 1.
    d.BorderWidth = version > 99 ? reader.I32() : (reader.U8() != 0 ? 1 : 0);
    d.FontName = strings.Intern(reader.String());
    d.Ruby = strings.Intern(reader.String());
    if (version >= 100) {
      d.ShadowWidth = reader.I32();
      d.ShadowColor = reader.I32();
    }
    d.RefCount = 0;
    decorations_.Append(d);
  }
  const auto decoration = [&]() {
    // Stored indices are offset by DecorationBase, and the sum is taken in 64 bits before the
    // range check. Each lookup raises the decoration's reference count, which rebuilds the count
    // skipped above.
    const int64_t index = int64_t{reader.I32()} + DecorationBase;
    TDecorate* d = (index >= 0 && index <= INT32_MAX) ? decorations_.Item(static_cast<int32_t>(index)) : nullptr;
    if (d == nullptr) Damaged("decoration index out of range");
    ++d->RefCount;
    return d;
  };
  const int32_t glyph_count = reader.Count(1);
  glyphs_.reserve(glyphs_.size() + static_cast<size_t>(glyph_count));
  for (int32_t i = 0; i < glyph_count; ++i) {
    // The top bit of the type byte is masked off before dispatch, so 0x81 and 1 both read a
    // character.
    const uint8_t code = reader.U8() & 0x7F;
    switch (code) {
      case 1: {
        auto c = std::make_unique<TWdChar>();
        c->Link = strings.Intern(reader.String());
        c->DelayMs = reader.I32();
        c->Code = reader.U16();
        c->Decoration = decoration();
        glyphs_.push_back(std::move(c));
        break;
      }
      case 2: {
        auto a = std::make_unique<TWdOpeAlign>();
        a->Align = reader.U8();
        glyphs_.push_back(std::move(a));
        break;
      }
      case 3: {
        auto r = std::make_unique<TWdOpeReturn>();
        r->Clear = reader.U8();
        glyphs_.push_back(std::move(r));
        break;
      }
      case 4:
        glyphs_.push_back(std::make_unique<TWdOpeIndent>());
        break;
      case 5:
        glyphs_.push_back(std::make_unique<TWdOpeUndent>());
        break;
      case 6: {
        auto e = std::make_unique<TWdOpeEvent>();
        e->Value = reader.String();
        // A leading \x01 byte marks an end event. It is stripped and stored as End, and
        // WriteGlyphs puts it back, so "\x01go" reads as Value "go" with End true.
        if (!e->Value.empty() && e->Value[0] == '\x01') {
          e->Value.erase(0, 1);
          e->End = true;
        }
        glyphs_.push_back(std::move(e));
        break;
      }
      case 7: {
        auto v = std::make_unique<TWdOpeVar>();
        v->Decoration = decoration();
        if (version > 100) {
          v->DelayMs = reader.I32();
          v->Link = strings.Intern(reader.String());
        }
        // Records below version 102 hold a compiled parser that reads its own bytes from the
        // stream; newer records hold the expression text.
        if (version < 102) {
          v->Compiled = std::make_shared<TOrvaParser>();
          v->Compiled->LoadFrom(reader);
        } else {
          v->Expression = reader.String();
        }
        glyphs_.push_back(std::move(v));
        break;
      }
      case 9: {
        auto m = std::make_unique<TWdImg>();
        m->Link = strings.Intern(reader.String());
        m->DelayMs = reader.I32();
        m->Name = reader.String();
        m->VAlign = reader.U8();
        glyphs_.push_back(std::move(m));
        break;
      }
      default:
        break;  // a code without a class creates nothing and reads nothing more
    }
  }
}

// Always writes the version-102 layout: the header, every decoration with all of its fields, then
// only the glyphs whose SrcLen is positive.
void TQnWord::WriteGlyphs(ByteWriter& writer) const {
  writer.Chars("QnWord" + std::to_string(kWrittenVersion));
  // Maps each decoration's address to its position in the written list, so that glyphs can store
  // an index.
  std::unordered_map<const TDecorate*, int32_t> index;
  writer.I32(decorations_.Count());
  for (int32_t i = 0; i < decorations_.Count(); ++i) {
    const TDecorate& d = *decorations_.Item(i);
    index[&d] = i;
    writer.I32(d.RefCount);
    writer.I32(d.Color);
    writer.I32(d.BorderColor);
    writer.I32(d.Size);
    writer.U8(d.Flags);
    writer.U8(d.NoBreak);
    writer.I32(d.BorderWidth);
    writer.String(d.FontName.str());
    writer.String(d.Ruby.str());
    writer.I32(d.ShadowWidth);
    writer.I32(d.ShadowColor);
  }
  const auto decoration = [&](const TDecorate* d) {
    auto found = index.find(d);
    // A decoration not found in the list, including null, is written as index 0.
    writer.I32(found != index.end() ? found->second : 0);
  };
  int32_t count = 0;
  // The written count must match the records below, so it applies the same SrcLen filter. Produced
  // glyphs (TWdVarChar, TWdVarReturn, TWdSpace) report 0.
  for (const auto& g : glyphs_) count += g->SrcLen() > 0 ? 1 : 0;
  writer.I32(count);
  for (const auto& g : glyphs_) {
    if (g->SrcLen() == 0) continue;  // produced glyphs are made again from their variable
    // Indent and undent records consist of this type byte alone. They fall to the default case and
    // write no payload, which matches the reader.
    writer.U8(static_cast<uint8_t>(g->Kind()));
    switch (g->Kind()) {
      case GlyphKind::kChar: {
        const auto& c = static_cast<const TWdChar&>(*g);
        writer.String(c.Link.str());
        writer.I32(c.DelayMs);
        writer.U16(c.Code);
        decoration(c.Decoration);
        break;
      }
      case GlyphKind::kAlign:
        writer.U8(static_cast<const TWdOpeAlign&>(*g).Align);
        break;
      case GlyphKind::kReturn:
        writer.U8(static_cast<const TWdOpeReturn&>(*g).Clear);
        break;
      case GlyphKind::kEvent: {
        const auto& e = static_cast<const TWdOpeEvent&>(*g);
        writer.String(e.End ? "\x01" + e.Value : e.Value);
        break;
      }
      case GlyphKind::kVar: {
        const auto& v = static_cast<const TWdOpeVar&>(*g);
        decoration(v.Decoration);
        writer.I32(v.DelayMs);
        writer.String(v.Link.str());
        writer.String(v.Expression);
        break;
      }
      case GlyphKind::kImg: {
        const auto& m = static_cast<const TWdImg&>(*g);
        writer.String(m.Link.str());
        writer.I32(m.DelayMs);
        writer.String(m.Name);
        writer.U8(m.VAlign);
        break;
      }
      default:
        break;
    }
  }
}

// The field order must match ReadStyle exactly, because neither side stores names or sizes.
void TQnWord::WriteStyle(ByteWriter& w) const {
  w.I32(TextOriginX);
  w.I32(TextOriginY);
  w.I32(FontSize);
  w.String(FontName);
  w.I32(FontColor);
  w.I32(PageHeight);
  w.I32(Width);
  w.I32(AntiAlias);
  w.I32(LineSpace);
  w.U8(Paging);
  w.I32(LinkColor);
  w.I32(HoverColor);
  w.I32(FadeTime);
  w.I32(BorderColor);
  w.I32(Alpha);
  w.U8(Paused);
  w.I32(CaretX);
  w.I32(CaretY);
  w.I32(DelayRatio);
  w.U8(NotifyEvents);
  w.I32(ShadowColor);
  w.I32(BorderWidth);
  w.I32(ShadowWidth);
}

// The caller supplies the version. Shadow colour exists from version 110, and the border and
// shadow widths only above 110. Fields absent from older records keep their current values.
void TQnWord::ReadStyle(ByteReader& r, int32_t version) {
  TextOriginX = r.I32();
  TextOriginY = r.I32();
  FontSize = r.I32();
  FontName = r.String();
  FontColor = r.I32();
  PageHeight = r.I32();
  Width = r.I32();
  AntiAlias = r.I32();
  LineSpace = r.I32();
  Paging = r.U8();
  LinkColor = r.I32();
  HoverColor = r.I32();
  FadeTime = r.I32();
  BorderColor = r.I32();
  Alpha = r.I32();
  Paused = r.U8();
  CaretX = r.I32();
  CaretY = r.I32();
  DelayRatio = r.I32();
  NotifyEvents = r.U8();
  if (version >= 110) ShadowColor = r.I32();
  if (version > 110) {
    BorderWidth = r.I32();
    ShadowWidth = r.I32();
  }
}

}  // namespace orva
