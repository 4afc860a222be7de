#pragma once
// Installed font files by family name, and a face for a character that a face lacks. Matching is
// machine access (fontconfig), so it lives here; the text engine opens the files it is given.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orva::platform {

struct FontFile {
  std::string path;
  int index = 0;       // face index inside a collection file
  std::string family;  // UTF-8, the family name as installed
  bool bold = false;   // the face is itself bold or italic; the caller synthesizes what it lacks
  bool italic = false;
};

class FontMatcher {
 public:
  virtual ~FontMatcher() = default;
  // The installed face of exactly this family (UTF-8, ASCII letters ignoring case), in the style
  // nearest to the one asked for; nothing when no installed family has that name.
  virtual std::optional<FontFile> FindFamily(std::string_view family, bool bold, bool italic) = 0;
  // An installed face that has the code point; nothing when none has it.
  virtual std::optional<FontFile> FallbackFor(char32_t code_point) = 0;
};

// Matching through fontconfig. With a configuration file only the fonts that file names are seen
// (tests use this to see a fixed set); without one, the machine's configuration.
std::unique_ptr<FontMatcher> CreateFontconfigMatcher(const std::string& config_file = {});

}  // namespace orva::platform
