#pragma once
// TOrvaCabinet (LT_CABINET): parks components outside both screens. It draws nothing and reads
// as hidden, so nothing inside it is drawn, updated or raises idle events; it keeps their state.

#include "components/orva_control.h"

namespace orva {

class TOrvaCabinet : public TOrvaControl {
 public:
  using TOrvaControl::TOrvaControl;

  static const PropertyRows& ClassRows() {
    static const PropertyRows rows = ExtendRows(TOrvaControl::ClassRows(), LT_CABINET, {});
    return rows;
  }
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_CABINET; }
  bool IsCabinet() const override { return true; }
  bool GetVisible() const override { return false; }
  void Draw(TCustomDIBX&) override {}
};

}  // namespace orva
