#pragma once
// TMosaCollection: the image cache every picture component shares. A picture is decoded once per
// key (the file name, then "?m" when masks are wanted, then "?t" when frame offsets are kept) and
// handed out as memory surfaces at the display's bit count. Items no component uses any more wait
// on an idle list, oldest first, until their surfaces together pass the idle-memory limit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hash_collection.h"
#include "render/dibx.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TMosaFrameList;

class TMosaItemFrame {
 public:
  TMosaItemFrame();
  ~TMosaItemFrame();

  // The picture, keyed by the transparent colour converted to a pixel (or not keyed).
  TDIBX Picture;
  // 8-bit; present when the frame has an alpha channel or masks were asked for. Both surfaces
  // stay the same objects when the item is reloaded, so components may keep pointing at them.
  TDIBX MaskSurface;
  bool HasMask = false;
  TDIBX* Mask() { return HasMask ? &MaskSurface : nullptr; }
  int32_t TransparentColor = -1;
  int32_t Delay = 1;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;

  int64_t Memory() const;
};

class TMosaItem : public THashCollectionItem {
 public:
  explicit TMosaItem(std::string key) : THashCollectionItem(std::move(key)) {}

  const std::string& FileName() const { return file_name_; }
  bool KeepsOffsets() const { return keeps_offsets_; }
  bool HasMasks() const { return masks_; }

  int Count() const { return static_cast<int>(frames_.size()); }
  TMosaItemFrame& Frame(int index) const { return *frames_.at(static_cast<size_t>(index)); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int64_t TotalDelay() const { return total_delay_; }
  const std::vector<const void*>& Users() const { return users_; }
  // Bytes of every frame's picture and mask surface: width x height x whole bytes per pixel.
  int64_t Memory() const;

 private:
  friend class TMosaCollection;
  std::string file_name_;
  bool keeps_offsets_ = false;
  bool masks_ = false;
  std::vector<const void*> users_;
  std::vector<std::unique_ptr<TMosaItemFrame>> frames_;
  // Frames a reload left over: kept until the item goes, for components that still show them.
  std::vector<std::unique_ptr<TMosaItemFrame>> retired_;
  int32_t width_ = 0, height_ = 0;
  int64_t total_delay_ = 0;
};

// How the cache reaches the title's files and says what it could not read.
struct MosaSource {
  // The whole file, or nothing when the title has no such file.
  std::function<std::optional<std::string>(const std::string& name)> read;
  // One line for a person, naming a picture shown as missing because it is damaged or of a kind
  // that cannot be shown.
  std::function<void(const std::string& line)> log;
  // The project's image key, which unscrambles the pictures.
  int32_t key = 0;
};

class TMosaCollection : public THashCollection {
 public:
  static constexpr int64_t kIdleMemoryLimit = 5760000;

  // display_bits: the bit count of every surface the cache makes (32 on Linux displays).
  explicit TMosaCollection(MosaSource source, int32_t display_bits = 32);
  ~TMosaCollection() override;

  static std::string KeyOf(const std::string& file_name, bool keep_offsets, bool masks);

  // The item of the key, loaded when new, with user added and taken off the idle list.
  TMosaItem* Acquire(const void* user, const std::string& file_name, bool keep_offsets, bool masks);
  // Removes the user; an unused item goes idle, and the oldest idle items are freed while more
  // than one is idle and together they hold more than the limit.
  void Release(TMosaItem* item, const void* user);
  // Frees the idle items of the file under any of the four keys.
  void Forget(const std::string& file_name);

  // The dithering switch: set decodes at the display's bit count, clear at 32 bits. A change
  // reloads every item in place.
  bool Mode() const { return mode_; }
  void SetMode(bool mode);
  int32_t DisplayBits() const { return display_bits_; }
  // The display changed: surfaces are let go, then remade at the new bit count.
  void ReleaseSurfaces();
  void RestoreSurfaces(int32_t display_bits);

  // The title's files as the cache reads them, for the other files picture components read (map
  // files): nothing when the file is missing; EOrvaError when it cannot be read.
  std::optional<std::string> ReadFile(const std::string& name) const;
  void Log(const std::string& line) const;

  const std::vector<TMosaItem*>& Idle() const { return idle_; }
  int64_t IdleMemory() const;

  // The mode byte of save data (read from version 101 on).
  void WriteTo(ByteWriter& writer) const;
  void ReadFrom(ByteReader& reader, int32_t version);

 private:
  // Decodes the item's file into its frames, reusing the frame objects it has.
  void Load(TMosaItem& item);
  void FillFrames(TMosaItem& item, const TMosaFrameList& list,
                  const std::vector<std::pair<int32_t, int32_t>>& offsets) const;
  void LoadMissing(TMosaItem& item) const;
  TMosaItemFrame& NextFrame(TMosaItem& item, size_t index) const;
  void Free(TMosaItem* item);
  void TrimIdle();

  MosaSource source_;
  int32_t display_bits_;
  bool mode_ = false;
  std::vector<TMosaItem*> idle_;
};

}  // namespace orva
