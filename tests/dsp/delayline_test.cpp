#include "dsp/maxiDelayline.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Input of call n (1-based) is n, so a returned value names the call that stored it.
double feed(maxiDelayline& d, int& call, int size)
{
  return d.dl(static_cast<double>(++call), size);
}
} // namespace

TEST(maxiDelayline, HoldsItsSlotsInside)
{
  static_assert(sizeof(maxiDelayline) >= 44100 * sizeof(double));
  auto d = std::make_unique<maxiDelayline>();
  EXPECT_EQ(d->position, 0);
  EXPECT_EQ(d->output, 0.0);
  EXPECT_EQ(d->inputScale, 1.0f);
}

struct ConstantCase
{
  int size;
  int delay;
};

class ConstantSize : public ::testing::TestWithParam<ConstantCase>
{
};

TEST_P(ConstantSize, ReturnsTheInputOfSizeCallsEarlier)
{
  const auto [size, delay] = GetParam();
  auto d = std::make_unique<maxiDelayline>();
  int call = 0;
  for (int n = 0; n < 3 * delay + 5; ++n)
  {
    const double y = feed(*d, call, size);
    EXPECT_EQ(y, call > delay ? call - delay : 0.0) << call;
    EXPECT_EQ(d->output, y);
    ASSERT_LE(d->position, 44100);
  }
}

// 0 and negative sizes use slot 0 only; sizes above the slot count act as 44,100.
INSTANTIATE_TEST_SUITE_P(Sizes, ConstantSize,
                         ::testing::Values(ConstantCase{16, 16}, ConstantCase{80, 80}, ConstantCase{1, 1},
                                           ConstantCase{0, 1}, ConstantCase{-5, 1},
                                           ConstantCase{44100, 44100}, ConstantCase{44101, 44100},
                                           ConstantCase{1 << 30, 44100}));

TEST(maxiDelayline, ShrinkingWrapsToSlotZero)
{
  auto d = std::make_unique<maxiDelayline>();
  int call = 0;
  for (int n = 0; n < 130; ++n) feed(*d, call, 80); // position 50, slots hold calls 51..130
  ASSERT_EQ(d->position, 50);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(feed(*d, call, 16), 81 + n); // stored 50 calls earlier
  for (int n = 0; n < 40; ++n)
  {
    const double y = feed(*d, call, 16);
    EXPECT_EQ(y, call - 16);
  }
}

TEST(maxiDelayline, GrowingRunsOnThroughOldSlots)
{
  auto d = std::make_unique<maxiDelayline>();
  int call = 0;
  for (int n = 0; n < 26; ++n) feed(*d, call, 16); // position 10
  ASSERT_EQ(d->position, 10);
  for (int n = 0; n < 70; ++n)
  {
    const int slot = 10 + n;
    const double y = feed(*d, call, 80);
    // Slots 10..15 hold the inputs of 16 calls earlier; 16..79 were never written.
    EXPECT_EQ(y, slot < 16 ? call - 16 : 0.0) << slot;
  }
  for (int n = 0; n < 200; ++n)
  {
    const double y = feed(*d, call, 80);
    EXPECT_EQ(y, call - 80);
  }
}

TEST(maxiDelayline, ResetRewindsAndKeepsTheSlots)
{
  auto d = std::make_unique<maxiDelayline>();
  int call = 0;
  for (int n = 0; n < 21; ++n) feed(*d, call, 16); // slots 0..15 hold calls 17..21, 6..16
  d->position = 0;
  d->output = 0.0;
  const double stored[16] = {17, 18, 19, 20, 21, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (double s : stored) EXPECT_EQ(feed(*d, call, 16), s);
}
