/*
 * Gives every value its shape bookkeeping and shape validation, the dimension record that starts
 * each value record, conversion between kinds, and the factory that maps a type code to a value
 * class. SetDims checks a shape, stores it and then sizes the concrete class through the virtual
 * SetCount. ConvertFrom reshapes with SetDims, then copies element by element through the virtual
 * getters and setters.
 */
#include "script/param.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"
#include "script/param_types.h"
#include "script/param_var.h"

namespace orva {

void ThrowBadIndex() { throw EOrvaError("配列の添字が不正です"); }

// With no declared shape the value still has one dimension, so Shape never returns an empty list.
int32_t TCustomParam::DimCount() const { return dims_.empty() ? 1 : static_cast<int32_t>(dims_.size()); }

std::vector<int32_t> TCustomParam::Shape() const {
  std::vector<int32_t> dims(static_cast<size_t>(DimCount()));
  for (size_t i = 0; i < dims.size(); ++i) dims[i] = GetDim(static_cast<int32_t>(i));
  return dims;
}

int32_t TCustomParam::GetDim(int32_t index) const {
  // An index beyond the declared shape, or a negative one, answers 1, as if the shape had trailing
  // dimensions of size 1.
  if (index < 0 || index >= static_cast<int32_t>(dims_.size())) return 1;
  return dims_[static_cast<size_t>(index)];
}

void TCustomParam::SetDims(std::span<const int32_t> dims) {
  int64_t product = 1;
  bool bad = false;
  for (int32_t d : dims) {
    // An entry of 0 or less marks the shape bad and stops the multiplying. The product is capped
    // at one past kMaxArrayElements after each step, so three dimensions of 100000 stop at the cap
    // instead of overflowing, and still fail the check below.
    if (d <= 0)
      bad = true;
    else if (!bad)
      product = std::min<int64_t>(product * d, limits::kMaxArrayElements + int64_t{1});
  }
  // A shape larger than the player can hold is refused like an empty one.
  if (bad || product > limits::kMaxArrayElements) {
    std::string list;
    for (size_t i = 0; i < dims.size(); ++i) {
      if (i > 0) list += ",";
      list += std::to_string(dims[i]);
    }
    throw EOrvaError("配列の要素数[" + list + "]が不正です");
  }
  // Shape and count change only after validation, so a refused shape leaves the value as it was.
  dims_.assign(dims.begin(), dims.end());
  SetCount(static_cast<int32_t>(product));
}

void TCustomParam::CopyFrom(const TCustomParam&) { throw EOrvaError("CopyMem:変数の型があいません"); }

void TCustomParam::WriteTo(ByteWriter& writer) const { WriteDims(writer); }

void TCustomParam::ReadFrom(ByteReader& reader, const TParamCollection*) { ReadDims(reader); }

void TCustomParam::ClearDims() { dims_.clear(); }

int32_t TCustomParam::FindStr(std::string_view, bool, bool) const { return -1; }

// The dimension record is a count followed by each dimension; an undeclared shape writes a count
// of 0 and nothing else.
void TCustomParam::WriteDims(ByteWriter& writer) const {
  writer.I32(static_cast<int32_t>(dims_.size()));
  for (int32_t d : dims_) writer.I32(d);
}

void TCustomParam::ReadDims(ByteReader& reader) {
  const int32_t n = reader.Count(4);
  std::vector<int32_t> dims(static_cast<size_t>(n));
  // dims_ is replaced only after every entry has been read, so a read that throws leaves the old
  // shape in place.
  for (int32_t& d : dims) d = reader.I32();
  dims_ = std::move(dims);
}

void TCustomParam::ConvertFrom(const TCustomParam& source) {
  SetDims(source.Shape());
  const int32_t n = std::min(Count(), source.Count());
  // The target's type picks the loop; any other type code receives the shape but no elements.
  switch (VarType()) {
    case PT_INT:
      for (int32_t i = 0; i < n; ++i) SetIntAt(i, source.GetIntAt(i));
      break;
    case PT_FLOAT:
      for (int32_t i = 0; i < n; ++i) SetFloatAt(i, source.GetFloatAt(i));
      break;
    case PT_BOOL:
      for (int32_t i = 0; i < n; ++i) SetBoolAt(i, source.GetBoolAt(i));
      break;
    case PT_STR:
      for (int32_t i = 0; i < n; ++i) SetStrAt(i, source.GetStrAt(i));
      break;
    default:
      break;
  }
}

std::unique_ptr<TCustomParam> NewParam(uint8_t type_code) {
  switch (type_code & 0x7F) {
    case PT_NONE:
      return std::make_unique<TParamVar>();
    case PT_INT:
      return std::make_unique<TParamInt>();
    case PT_FLOAT:
      return std::make_unique<TParamFloat>();
    case PT_BOOL:
      return std::make_unique<TParamFlag>();
    case PT_STR:
      return std::make_unique<TParamStr>();
    default:
      throw EOrvaError("不正な変数の型です(" + std::to_string(type_code) + ")");
  }
}

std::unique_ptr<TCustomParam> CopyParam(const TCustomParam& value) {
  const uint8_t type = value.VarType();
  // A reference, or any type outside PT_INT to PT_STR, gives null, which Snapshot turns into an
  // error.
  if (type < PT_INT || type > PT_STR) return nullptr;
  std::unique_ptr<TCustomParam> copy = NewParam(type);
  copy->Assign(value);
  return copy;
}

}  // namespace orva
