/*
 * Checks the 10-byte extended-precision codec in both directions. Every double, including signed
 * zeros, infinities, subnormals and random bit patterns, must come back bit for bit through
 * EncodeExtended then DecodeExtended. Stored byte patterns must survive the reverse trip. The
 * portable encoder and decoder must agree with the native ones on the same values.
 */
#include "core/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace orva {
namespace {

// Widens the double to extended bytes and narrows it back, so any loss on either leg shows up.
double RoundTrip(double d) { return static_cast<double>(DecodeExtended(EncodeExtended(d))); }

// Comparing raw bits tells -0.0 from 0.0 and catches subnormal changes that == would hide.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Extended, EveryDoubleRoundTripsExactly) {
  const double specials[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             0.1,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
  for (double d : specials) EXPECT_TRUE(SameBits(RoundTrip(d), d)) << d;

  // Random bit patterns cover every exponent, subnormals and NaNs alike.
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    const double back = RoundTrip(d);
    // A NaN's payload bits are not compared. Only its being NaN and its sign must survive.
    if (std::isnan(d)) {
      EXPECT_TRUE(std::isnan(back));
      EXPECT_EQ(std::signbit(back), std::signbit(d));
    } else {
      // ASSERT stops at the first mismatch, so 200000 iterations cannot flood the log.
      ASSERT_TRUE(SameBits(back, d)) << std::hexfloat << d;
    }
  }
}

TEST(Extended, StoredBytesRoundTripExactlyIncludingNaNPayloads) {
  const ExtendedBytes cases[] = {
      {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x34, 0x12},  // an ordinary number
      {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x7F},  // NaN with a payload
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF},  // -infinity
      {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // the smallest denormal
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F},  // the largest finite
  };
  for (const auto& bytes : cases) EXPECT_EQ(EncodeExtended(DecodeExtended(bytes)), bytes);
}

TEST(Extended, PortableCodecAgreesWithTheNativeOne) {
  std::mt19937_64 rng(777);
  std::uniform_int_distribution<int> exponent(-16440, 16383);
  for (int i = 0; i < 20000; ++i) {
    // rng() divided by 2^64 gives a fraction in [0, 1), ldexp scales it by a random power of two,
    // and odd iterations are negated.
    const long double v =
        std::ldexp(static_cast<long double>(rng()) / 18446744073709551616.0L, exponent(rng)) * ((i & 1) ? -1 : 1);
    ASSERT_EQ(EncodeExtendedPortable(v), EncodeExtended(v)) << static_cast<double>(v);
    // Decoding the native bytes with the portable decoder must give exactly the original long
    // double.
    ASSERT_EQ(DecodeExtendedPortable(EncodeExtended(v)), v);
  }
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(EncodeExtendedPortable(-inf), EncodeExtended(-inf));
  // Only NaN-ness is checked for the portable decoder, not the payload.
  EXPECT_TRUE(std::isnan(DecodeExtendedPortable(EncodeExtended(std::nanl("")))));
}

}  // namespace
}  // namespace orva
