/*
 * Tests how TOrvaTile repeats a two-pixel red and blue picture across bounds 7 pixels wide, drawn
 * over a grey box, and how ScrollX and DistanceX shift and space the copies. It also checks that
 * Repeat cannot be turned off, and that the tile's record reads back to the same bytes and rejects
 * truncated input. The grey box has priority -1 and stands behind the tile. Row reads the first
 * eight pixels of the screen row, and the eighth lies outside the tile, so it must always be
 * background.
 */
#include <gtest/gtest.h>

#include <climits>

#include "components/orva_box.h"
#include "components/orva_tile.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"

namespace orva {
namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGrey = 0x404040;

// Inheriting PictureScene gives the fixture direct use of scene, files, Pixel and Turn without
// naming a member.
class TileTest : public ::testing::Test, protected testing::PictureScene {
 protected:
  TileTest() {
    files["ab.mos"] = testing::PictureOfRows({{kRed, kBlue}});
    auto* back = scene.Create<TOrvaBox>();
    back->SetParent(&scene.FrontBase());
    back->SetBounds(0, 0, 64, 48);
    back->SetColor(0x404040);
    back->SetPriority(-1);
    tile = scene.Create<TOrvaTile>();
    tile->SetParent(&scene.FrontBase());
    tile->SetSource("ab.mos");
    tile->SetBounds(0, 0, 7, 1);
  }
  // The first row as letters: R red, B blue, . the background.
  std::string Row() {
    std::string row;
    for (int x = 0; x < 8; ++x) {
      const uint32_t p = Pixel(x, 0);
      // Any colour other than the three maps to '?', so a blended or stray pixel fails the
      // comparison instead of passing as a near match.
      row += p == kRed ? 'R' : p == kBlue ? 'B' : p == kGrey ? '.' : '?';
    }
    return row;
  }

  TOrvaTile* tile;
};

TEST_F(TileTest, PeriodsAndScrollShiftThePatternInBothDrawingPaths) {
  struct Case {
    int32_t scroll, distance;
    const char* row;
  };
  // Distances 0 and 1 repeat every 2 pixels like the bare picture, and distance 3 repeats every 3,
  // as RB then one background pixel. Scroll 4 with distance 3 shifts by 4 mod 3 = 1, so the row
  // starts at B. INT32_MIN leaves the same remainder, 1, and gives the same row.
  const Case cases[] = {
      {0, 0, "RBRBRBR."},         {1, 0, "BRBRBRB."},         {-1, 0, "BRBRBRB."}, {-4, 1, "RBRBRBR."},
      {0, 3, "RB.RB.R."},         {-1, 3, ".RB.RB.."},        {4, 3, "B.RB.RB."},  {INT32_MIN, 3, "B.RB.RB."},
      {7, INT32_MAX, "........"}, {0, INT32_MAX, "RB......"},
  };
  EXPECT_EQ(tile->GetWidth(), 7);  // the size stays as set
  for (const bool one_copy : {true, false}) {
    // A zoom other than 256 draws every copy separately.
    tile->SetZoomX(one_copy ? 256 : 512);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.scroll << " " << c.distance << (one_copy ? " tiled" : " copies"));
      tile->SetScrollX(c.scroll);
      tile->SetDistanceX(c.distance);
      // Each case is marked invalid before Turn, so the row shows this case's settings and not the
      // drawing kept from the previous case.
      tile->Invalidate();
      Turn(16);
      EXPECT_EQ(Row(), c.row);
    }
  }
  // PatternShift returns a value in [0, period). INT32_MIN needs 64-bit input here, and an exact
  // multiple such as -3 with period 3 gives 0, not 3.
  EXPECT_EQ(TOrvaTile::PatternShift(-int64_t{INT32_MAX} - 1, 3), 1);
  EXPECT_EQ(TOrvaTile::PatternShift(-3, 3), 0);
}

TEST_F(TileTest, ATileWithoutPictureOrSizeDrawsNothingAndAlwaysRepeats) {
  EXPECT_TRUE(tile->GetRepeat());
  // Setting PR_REPEAT to false through the property interface still leaves GetRepeat true.
  SetPropValue(*tile, PR_REPEAT, PropertyValue::Flag(false));
  EXPECT_TRUE(tile->GetRepeat());
  tile->SetSource("none.txt");
  Turn(16);
  EXPECT_EQ(Row(), "........");
  tile->SetSource("ab.mos");
  tile->SetWidth(0);
  Turn(16);
  EXPECT_EQ(Row(), "........");
  // Extreme width, height, scroll and a negative distance must still draw something instead of an
  // empty row.
  tile->SetWidth(INT32_MAX);
  tile->SetHeight(INT32_MAX);
  tile->SetAlpha(128);
  tile->SetScrollY(INT32_MIN);
  tile->SetDistanceY(-5);
  Turn(16);
  EXPECT_NE(Row(), "........");
}

TEST_F(TileTest, TheRecordRoundTripsAndAppliesTheSource) {
  tile->SetScrollX(-3);
  tile->SetScrollY(5);
  tile->SetDistanceX(4);
  tile->SetDistanceY(6);
  tile->SetOnIdle("idle.osb");
  ByteWriter writer;
  tile->WriteTo(writer);
  auto* read = scene.Create<TOrvaTile>();
  ByteReader reader(writer.Data());
  read->ReadFrom(reader, 130);
  // AtEnd proves ReadFrom consumed the whole record, no more and no less than WriteTo produced.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetScrollX(), -3);
  EXPECT_EQ(read->GetDistanceY(), 6);
  EXPECT_EQ(read->GetCount(), 1);
  EXPECT_EQ(read->GetIndex(), 0);
  EXPECT_EQ(read->GetWidth(), 7);
  ByteWriter again;
  read->WriteTo(again);
  // Writing the tile that was read must give byte-identical output, so no field is lost or
  // reordered.
  EXPECT_EQ(again.Data(), writer.Data());
  // Each prefix from 0 up to two bytes short of the full record, in steps of 3, must raise
  // EOrvaError and never return a partly read tile.
  for (size_t cut = 0; cut + 1 < writer.Size(); cut += 3) {
    auto* damaged = scene.Create<TOrvaTile>();
    ByteReader truncated(std::string_view(writer.Data()).substr(0, cut));
    EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
  }
}

}  // namespace
}  // namespace orva
