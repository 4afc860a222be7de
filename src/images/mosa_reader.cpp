// Reading layered images of every version: the signature and header, the frame and layer records,
// the colour and alpha blocks, and composing each frame as its layers arrive.

#include <array>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/limits.h"
#include "images/jpeg_codec.h"
#include "images/mosa_compose.h"
#include "images/mosa_frames.h"
#include "images/mosa_pixel_data.h"
#include "images/picture_pixels.h"
#include "images/zlib_block.h"

namespace orva {
namespace {

// The smallest frame record (empty name, no palette, no layers) and layer record (version 0).
constexpr size_t kSmallestFrameRecord = 4 + 4 + 4 + 1 + 4 + 4 + 12;
// Matches a version-0 layer record with an empty name and an empty colour block: 8 skipped bytes,
// the visible flag, transparent value, opacity, name length and colour block size.
constexpr size_t kSmallestLayerRecord = 8 + 1 + 4 + 4 + 4 + 4;
// One region is four 32-bit edges.
constexpr size_t kRectRecord = 16;
// The number of header bytes kept from a version-103-or-later header; longer headers are skipped
// past, shorter ones leave the rest zero.
constexpr size_t kHeaderRecord = 40;

// The per-file settings every frame and layer decode needs; compression holds the stored byte 0, 1
// or 2.
struct FileHeader {
  int32_t version = 0;
  int32_t frame_count = 0;
  int32_t compression = 0;
  PixelDataLayout layout;
};

// Reads a little-endian 32-bit value: bytes 01 00 00 00 at offset give 1.
int32_t ReadI32At(const std::array<uint8_t, kHeaderRecord>& record, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | record[offset + static_cast<size_t>(i)];
  return static_cast<int32_t>(v);
}

// Swaps the stored rows end for end: rows written top-down into bottom-up storage.
void ReverseRowOrder(TDIBSurface& picture) {
  // Swaps row low with row high through a spare row buffer, meeting in the middle; the middle row
  // of an odd height stays where it is.
  const size_t pitch = static_cast<size_t>(picture.RowBytes());
  std::vector<uint8_t> spare(pitch);
  uint8_t* storage = picture.Bits().data();
  for (int32_t low = 0, high = picture.Height() - 1; low < high; ++low, --high) {
    uint8_t* a = storage + static_cast<size_t>(low) * pitch;
    uint8_t* b = storage + static_cast<size_t>(high) * pitch;
    std::memcpy(spare.data(), a, pitch);
    std::memcpy(a, b, pitch);
    std::memcpy(b, spare.data(), pitch);
  }
}

// Reads one layered image from a ByteReader into a frame list in a single pass, keeping the header
// and a running pixel count shared by every frame and layer.
class LayeredImageReader {
 public:
  LayeredImageReader(TMosaFrameList& list, ByteReader& stream) : list_(list), stream_(stream) {}

  // Header first, then each frame in order; each frame composes its layers as they are read, so
  // earlier frames' layers stay reachable until all frames are done.
  void Read(FrameSelection selection, Preparation preparation) {
    const FileHeader header = ReadHeader();
    header_ = header;
    int32_t count = header.frame_count;
    // The frame count is checked against the remaining bytes at the smallest possible frame record
    // before any frame is allocated.
    if (!limits::CountFits(count, kSmallestFrameRecord, static_cast<int64_t>(stream_.Remaining()))) {
      throw EOrvaError("damaged layered image: " + std::to_string(count) + " frames do not fit the data");
    }
    if (selection == FrameSelection::FirstOnly) count = std::min(count, 1);
    for (int32_t i = 0; i < count; ++i) {
      TMosaFrame& frame = *list_.AddFrame();
      ReadFrame(frame);
      if (preparation == Preparation::Prepare) list_.PrepareFrame(frame);
    }
    // Layers are dropped only at the end because tiles of later frames can copy from earlier
    // frames' layers.
    for (int i = 0; i < list_.Count(); ++i) list_[i]->Layers.Clear();
  }

 private:
  int32_t ReadVersion() {
    // Bytes(4) advances the reader, which is why ReadHeader seeks back when the signature is
    // absent; a stream shorter than 4 bytes is not advanced.
    if (stream_.Remaining() < 4 || std::memcmp(stream_.Bytes(4).data(), "Mosa", 4) != 0) return 0;
    // The signature is followed by three ASCII digits, e.g. "Mosa105" gives 105; any non-digit is
    // rejected.
    const std::string_view digits = stream_.Chars(3);
    int32_t version = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') throw EOrvaError("damaged layered image: the signature has no version number");
      version = version * 10 + (c - '0');
    }
    return version;
  }

  FileHeader ReadHeader() {
    FileHeader header;
    const size_t start = stream_.Position();
    header.version = ReadVersion();
    // Without signature the bytes belong to the frame count.
    if (header.version == 0) stream_.Seek(start);
    list_.Version = header.version;
    // Versions below 103 have a fixed header: frame count, one skipped byte, and from version 102
    // a back colour.
    if (header.version < 103) {
      header.frame_count = stream_.I32();
      stream_.Skip(1);
      if (header.version > 101) list_.BackColor = stream_.U32();
      return header;
    }
    const int32_t size = stream_.I32();
    if (size < 0) throw EOrvaError("damaged layered image: negative header size");
    std::array<uint8_t, kHeaderRecord> record{};
    const size_t taken = std::min<size_t>(static_cast<size_t>(size), kHeaderRecord);
    const std::span<const uint8_t> stored = stream_.Bytes(taken);
    std::copy(stored.begin(), stored.end(), record.begin());
    // Longer headers from later writers: the excess is not ours to read.
    stream_.Skip(static_cast<size_t>(size) - taken);
    header.frame_count = ReadI32At(record, 16);
    // Fixed offsets in the header record: 16 frame count, 21 scrambled flag, 22 compression, 24
    // back colour, 28 and 32 tile size, 36 base-opaque flag.
    header.layout.scrambled = record[21] != 0;
    // The scrambling key comes from the list, not from the file.
    header.layout.key = list_.Key;
    header.compression = record[22];
    // The stored compression is one byte, so only values above 2 can be unknown.
    if (header.compression > 2) {
      throw EOrvaError("damaged layered image: unknown compression kind " + std::to_string(header.compression));
    }
    list_.BackColor = static_cast<uint32_t>(ReadI32At(record, 24));
    header.layout.tile_width = ReadI32At(record, 28);
    header.layout.tile_height = ReadI32At(record, 32);
    // Unless HasTiles holds, both tile sizes are zeroed so later code sees one consistent untiled
    // layout.
    if (!header.layout.HasTiles()) header.layout.tile_width = header.layout.tile_height = 0;
    list_.BaseOpaque = header.version >= 105 && record[36] != 0;
    return header;
  }

  // The count is cumulative over the whole read, across every frame canvas and layer picture.
  void Spend(int64_t pixels) {
    spent_ += pixels;
    if (spent_ > list_.PixelBudget()) {
      throw EOrvaError("layered image needs more than " + std::to_string(list_.PixelBudget()) + " pixels");
    }
  }

  static void CheckGeometry(int32_t width, int32_t height, int32_t bits) {
    if (!IsPictureBitCount(bits)) {
      throw EOrvaError("damaged layered image: unsupported bit count " + std::to_string(bits));
    }
    if (!limits::PictureFits(width, height)) {
      throw EOrvaError("damaged layered image: picture size " + std::to_string(width) + " x " + std::to_string(height) +
                       " exceeds the limits");
    }
  }

  // Check, then charge, then allocate, so an oversized or over-budget picture is rejected before
  // its storage exists.
  void SizeChecked(TDIBSurface& picture, int32_t width, int32_t height, int32_t bits) {
    CheckGeometry(width, height, bits);
    Spend(int64_t{width} * height);
    picture.SetSize(width, height, bits);
  }

  std::vector<TRect> ReadRegions() {
    const int32_t count = stream_.I32();
    std::vector<TRect> regions;
    // A negative count means no regions; no further bytes are read.
    if (count < 0) return regions;
    if (!limits::CountFits(count, kRectRecord, static_cast<int64_t>(stream_.Remaining()))) {
      throw EOrvaError("damaged layered image: " + std::to_string(count) + " regions do not fit the data");
    }
    regions.resize(static_cast<size_t>(count));
    for (TRect& r : regions) {
      r.Left = stream_.I32();
      r.Top = stream_.I32();
      r.Right = stream_.I32();
      r.Bottom = stream_.I32();
    }
    return regions;
  }

  void ReadFrame(TMosaFrame& frame) {
    const int32_t version = header_.version;
    frame.Name = stream_.String();
    frame.TransparentValue = stream_.I32();
    frame.Delay = stream_.I32();
    // Five bytes after the delay are skipped unread.
    stream_.Skip(1 + 4);
    const int32_t layer_count = stream_.I32();
    // The layer count is checked against the remaining data before any layer is read.
    if (!limits::CountFits(layer_count, kSmallestLayerRecord, static_cast<int64_t>(stream_.Remaining()))) {
      throw EOrvaError("damaged layered image: " + std::to_string(layer_count) + " layers do not fit the data");
    }
    FrameCanvas canvas;
    canvas.width = stream_.I32();
    canvas.height = stream_.I32();
    canvas.bits = stream_.I32();
    canvas.back_color = list_.BackColor;
    CheckGeometry(canvas.width, canvas.height, canvas.bits);
    // The canvas is charged against the budget even though its storage is allocated later.
    Spend(int64_t{canvas.width} * canvas.height);
    // The storage comes when a layer needs it; the palette is needed from the start.
    frame.Picture.SetSize(0, 0, canvas.bits);
    if (canvas.bits <= 8) {
      // Pictures of 8 bits or fewer carry a full palette of 2^bits entries of 4 bytes each, e.g.
      // 1024 bytes at 8 bits; the first three bytes become bits 0 to 7, 8 to 15 and 16 to 23 of
      // the entry, the fourth is ignored.
      const size_t entries = size_t{1} << canvas.bits;
      std::span<const uint8_t> palette = stream_.Bytes(entries * 4);
      for (size_t i = 0; i < entries; ++i) {
        frame.Picture.Palette()[i] =
            static_cast<uint32_t>(palette[i * 4] | (palette[i * 4 + 1] << 8) | (palette[i * 4 + 2] << 16));
      }
    }
    // The frame's transparent colour is looked up through the palette just read, so it must come
    // after the palette.
    frame.TransparentColor =
        frame.TransparentValue >= 0
            ? static_cast<int32_t>(ValueToColor(frame.Picture, static_cast<uint32_t>(frame.TransparentValue)))
            : -1;

    bool visible_seen = false;
    for (int32_t i = 0; i < layer_count; ++i) {
      TMosaLayer& layer = *frame.Layers.Add(std::make_unique<TMosaLayer>(&frame));
      ReadLayer(frame, canvas, layer);
      // Each layer is composed as soon as it is read; the placement tells DrawLayer its index,
      // whether no visible layer has come before it, and whether the base is opaque.
      DrawLayer(frame, canvas, layer, LayerPlacement{i, !visible_seen, list_.BaseOpaque});
      if (layer.Visible) visible_seen = true;
    }
    // A frame whose layers never readied the canvas still gets a picture of the canvas size.
    if (!canvas.ready) canvas.Prepare(frame.Picture);
    if (version >= 104) {
      frame.Regions = ReadRegions();
      frame.Regions2 = ReadRegions();
    }
  }

  std::span<const uint8_t> ReadBlock(const char* what) {
    const int32_t size = stream_.I32();
    // The block is a 32-bit size followed by that many bytes; a negative size is rejected before
    // any bytes are taken.
    if (size < 0) throw EOrvaError(std::string("damaged layered image: negative size of the ") + what);
    return stream_.Bytes(static_cast<size_t>(size));
  }

  void ReadLayer(const TMosaFrame& frame, const FrameCanvas& canvas, TMosaLayer& layer) {
    const int32_t version = header_.version;
    stream_.Skip(8);
    layer.Visible = stream_.Bool();
    layer.TransparentValue = stream_.I32();
    layer.Opacity = stream_.I32();
    // Files before the flag existed use every alpha channel they carry.
    layer.UseAlpha = version > 100 ? stream_.Bool() : true;
    const int32_t name_length = stream_.I32();
    // The layer name is skipped, not kept.
    if (name_length > 0) stream_.Skip(static_cast<size_t>(name_length));

    const std::span<const uint8_t> color = ReadBlock("colour data");
    // An empty colour block leaves HasColor false and the picture unsized.
    if (!color.empty()) {
      DecodeBlock(color, layer.Picture, frame, canvas, BlockKind::Color);
      layer.HasColor = true;
    }
    // Alpha blocks exist from version 100 on.
    if (version > 99) {
      const std::span<const uint8_t> alpha = ReadBlock("alpha data");
      if (!alpha.empty()) {
        if (!layer.HasColor) {
          // An alpha block without colour still needs a picture of the canvas size to hang the
          // alpha channel on.
          SizeChecked(layer.Picture, canvas.width, canvas.height, canvas.bits);
        }
        Spend(int64_t{layer.Picture.Width()} * layer.Picture.Height());
        layer.Picture.SetAlphaChannel(true);
        DecodeBlock(alpha, *layer.Picture.Alpha(), frame, canvas, BlockKind::Alpha);
        // Once the layer has alpha, its transparent value is cleared so only the alpha channel
        // decides transparency.
        layer.TransparentValue = -1;
      }
    }
  }

  enum class BlockKind { Color, Alpha };

  void DecodeBlock(std::span<const uint8_t> data, TDIBSurface& picture, const TMosaFrame& frame,
                   const FrameCanvas& canvas, BlockKind kind) {
    const bool alpha = kind == BlockKind::Alpha;
    const char* what = alpha ? "alpha data" : "colour data";
    if (!alpha) {
      // JPEG colour data sizes the picture itself, so the decoder gets the remaining budget and
      // the pixels are charged after decoding.
      if (header_.compression == 2) {
        DecodeJpeg(data, picture, list_.PixelBudget() - spent_);
        Spend(int64_t{picture.Width()} * picture.Height());
        return;
      }
      SizeChecked(picture, canvas.width, canvas.height, canvas.bits);
      // Paletted layers share the frame's palette.
      picture.Palette() = frame.Picture.Palette();
    }
    const PixelDataLayout& layout = header_.layout;
    const int32_t width = picture.Width(), height = picture.Height(), bits = picture.BitCount();
    const EarlierLayerLookup lookup = [this, alpha](int32_t frame_index, int32_t layer_index) -> const TDIBSurface* {
      // Frames are added before they are read, so the current frame's earlier layers can be found,
      // but a frame index beyond the list cannot.
      if (frame_index >= list_.Count()) return nullptr;
      const TMosaFrame& source = *list_[frame_index];
      if (layer_index < 0 || layer_index >= source.Layers.Count()) return nullptr;
      const TDIBSurface& layer_picture = source.Layers[layer_index]->Picture;
      // Alpha blocks copy tiles from earlier alpha channels, colour blocks from earlier colour
      // pictures.
      return alpha ? layer_picture.Alpha() : &layer_picture;
    };
    // Kind 1 stores plain bytes; kinds 0 and 2 (whose alpha blocks come here too) are inflated
    // below.
    if (header_.compression == 1) {
      PlacePixelData(data, picture, layout, lookup);
      return;
    }
    const size_t most = MaxPlainSize(width, height, bits, layout);
    const size_t cap = InflateCapFor(data.size());
    // Untiled data needs exactly most bytes, so a block whose inflate cap is smaller cannot be
    // valid and is rejected before inflating.
    if (!layout.HasTiles() && most > cap) {
      throw EOrvaError(std::string("damaged layered image: the ") + what + " cannot hold a " + std::to_string(width) +
                       " x " + std::to_string(height) + " picture");
    }
    if (!layout.HasTiles() && !layout.scrambled && InflateWhole(data, picture.Bits())) {
      // Whole-buffer inflate straight into the storage, which keeps its rows bottom-up.
      ReverseRowOrder(picture);
      return;
    }
    // Tiled or scrambled data, or data the whole-buffer inflate did not take, is inflated into a
    // buffer bounded by both the layout's largest size and the block's cap.
    const InflatedBytes plain = InflateBlock(data, std::min(most, cap), what);
    PlacePixelData(plain.Bytes(), picture, layout, lookup);
  }

  TMosaFrameList& list_;
  ByteReader& stream_;
  FileHeader header_;
  int64_t spent_ = 0;
};

}  // namespace

void TMosaFrameList::LoadFromStream(ByteReader& stream, FrameSelection selection, Preparation preparation) {
  // Header-derived fields are reset so a signature-less or failed read does not keep values from
  // an earlier load.
  Clear();
  Version = 0;
  BackColor = 0;
  BaseOpaque = false;
  try {
    LayeredImageReader(*this, stream).Read(selection, preparation);
  } catch (const EOrvaError&) {
    // Any damaged data leaves the list empty rather than holding the frames read so far.
    Clear();
    throw;
  }
}

void TMosaFrameList::LoadFromBytes(std::span<const uint8_t> bytes, FrameSelection selection, Preparation preparation) {
  ByteReader stream(bytes);
  LoadFromStream(stream, selection, preparation);
}

}  // namespace orva
