/*
 * Implements the scenario's animated picture component. Each visual state has its own image list,
 * the shown state picks the list the base animates, and a plain picture has one state. ApplySource
 * loads the source into the first state's list and starts at frame 0, or shows nothing at 0 x 0.
 * Reading save data restores the fields, reloads the source and then puts back the animation
 * cursor the base record held.
 */
#include "components/orva_images.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {

// At least one state list exists even when state_count is 0 or less.
TOrvaImages::TOrvaImages(TOrvaBaseList* scene, int state_count)
    : TOrvaCustomImages(scene), lists_(static_cast<size_t>(std::max(state_count, 1))) {}

// The lists let their cache items go before the component's surfaces go.
TOrvaImages::~TOrvaImages() { lists_.clear(); }

const PropertyRows& TOrvaImages::ClassRows() {
  using C = TOrvaImages;
  // The property table is built once, on first use, extending the base table with this type's
  // rows.
  static const PropertyRows rows = ExtendRows(TOrvaCustomImages::ClassRows(), LT_IMAGES,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_REPEAT, &C::GetRepeat, &C::SetRepeat>(),
                                                  Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                                                  Row<PR_ONPLAYEND, &C::GetOnPlayEnd, &C::SetOnPlayEnd>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                              });
  return rows;
}

void TOrvaImages::SetSource(std::string v) {
  source_ = std::move(v);
  ApplySource();
}

void TOrvaImages::ApplySource() {
  Invalidate();
  TOrvaImageList& list = lists_.front();
  // The index is forgotten first, so that showing frame 0 starts its wait afresh.
  SetIndex(-1);
  if (LoadSource(list, source_, false)) {
    // A loaded source starts at frame 0; a failed one drops picture and mask and sizes the
    // component 0 x 0.
    SetIndex(0);
  } else {
    SetExternalSurface(nullptr);
    SetMask(nullptr);
    TOrvaControl::SetWidth(0);
    TOrvaControl::SetHeight(0);
  }
}

void TOrvaImages::SetRepeat(bool v) {
  // Only turning repeat on after a finished play restarts it, from frame 0 with no wait.
  const bool restart = v && !repeat_ && Finished();
  repeat_ = v;
  if (restart) {
    SetWait(0);
    SetIndex(0);
  }
}

void TOrvaImages::WriteTo(ByteWriter& writer) const {
  TOrvaCustomImages::WriteTo(writer);
  writer.Bool(repeat_);
  writer.Bool(auto_scrap_);
  writer.String(source_);
  writer.String(on_play_end_);
  writer.String(on_idle_);
}

void TOrvaImages::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomImages::ReadFrom(reader, version);
  repeat_ = reader.Bool();
  auto_scrap_ = reader.Bool();
  source_ = reader.String();
  on_play_end_ = reader.String();
  // Records before version 104 have no idle event; the current value is then kept.
  if (version >= 104) on_idle_ = reader.String();
  // Index and wait are taken before ApplySource resets them, then handed back to the animation.
  const int32_t index = GetIndex(), wait = Wait();
  ApplySource();
  RestoreCursor(index, wait);
}

}  // namespace orva
