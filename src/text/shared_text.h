#pragma once
// SharedText: an immutable byte string shared by every glyph or decoration that holds it, with its
// hash kept. A link or a ruby spans many glyphs; sharing keeps a long one from being copied per
// glyph, and comparing two holders of one string costs nothing. TextInterner makes equal strings of
// one text the same string, so that comparing them never walks their bytes.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orva {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text);                                    // NOLINT: a plain string converts
  SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT

  const std::string& str() const { return payload_ ? payload_->text : Empty(); }
  operator const std::string&() const { return str(); }  // NOLINT
  bool empty() const { return !payload_ || payload_->text.empty(); }
  size_t size() const { return payload_ ? payload_->text.size() : 0; }
  char operator[](size_t i) const { return payload_->text[i]; }
  size_t hash() const { return payload_ ? payload_->hash : 0; }
  // Whether both hold one string, not merely equal bytes.
  bool SameString(const SharedText& other) const { return payload_ == other.payload_; }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    if (a.payload_ == b.payload_ || (a.empty() && b.empty())) return true;
    return a.hash() == b.hash() && a.str() == b.str();
  }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

 private:
  struct Payload {
    std::string text;
    size_t hash = 0;
  };
  static const std::string& Empty();
  std::shared_ptr<const Payload> payload_;
};

class TextInterner {
 public:
  SharedText Intern(std::string text);

 private:
  std::unordered_map<std::string_view, SharedText> known_;
};

}  // namespace orva
