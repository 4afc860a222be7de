/*
 * Checks the headless platform parts. Its VirtualClock moves only when Advance is called and turns
 * a fixed start date plus the elapsed milliseconds into a local date. Its message boxes write each
 * caption and text to a stream and answer on their own. Its URL opener only records the addresses
 * it is given.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/headless_platform.h"

namespace orva::platform {
namespace {

TEST(VirtualClock, AdvancesOnlyWhenTold) {
  VirtualClock clock;
  // Reading the count never moves it: 60 turns of 16 ms give 960, and a second read still gives
  // 960.
  EXPECT_EQ(clock.TickCount(), 0u);
  for (int turn = 0; turn < 60; ++turn) clock.Advance(16);
  EXPECT_EQ(clock.TickCount(), 960u);
  EXPECT_EQ(clock.TickCount(), 960u);
}

TEST(VirtualClock, LocalTimeStartsAtTheFixedMomentAndFollowsTheVirtualTime) {
  VirtualClock clock;
  LocalDateTime t = clock.Now();
  EXPECT_EQ(t.year, 2001);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.day_of_week, 2);  // 2001-01-01 was a Monday

  VirtualClock late(LocalDateTime{2004, 2, 28, 23, 59, 59, 500, 0});
  late.Advance(86400000u + 600u);  // one day and a little: across the leap day
  t = late.Now();
  // 2004-02-28 23:59:59.500 plus one day is 2004-02-29 23:59:59.500, since 2004 is a leap year;
  // 600 ms more gives 03-01 00:00:00.100.
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.millisecond, 100);
  EXPECT_EQ(t.day_of_week, 2);  // 2004-03-01 was a Monday
}

TEST(StreamMessageBoxes, WriteCaptionAndTextAndAnswerWithTheEndingChoice) {
  std::ostringstream sink;
  HeadlessPlatform p = CreateHeadlessPlatform(sink, LocalDateTime{2001, 1, 1, 0, 0, 0, 0, 2});
  MessageRequest question{"情報", "ディスクを入れてください", MessageIcon::kInformation, MessageButtons::kOkCancel,
                          MessageChoice::kCancel};
  EXPECT_EQ(p.services.message_boxes->Show(question), MessageChoice::kCancel);
  MessageRequest note{"警告", "スタートページがありません", MessageIcon::kWarning, MessageButtons::kOk,
                      MessageChoice::kCancel};
  // With only an OK button the answer is kOk, even though the request names kCancel.
  EXPECT_EQ(p.services.message_boxes->Show(note), MessageChoice::kOk);
  // Each box becomes one "caption: text" line, with the UTF-8 bytes written unchanged.
  EXPECT_EQ(sink.str(), "情報: ディスクを入れてください\n警告: スタートページがありません\n");
  EXPECT_EQ(p.message_boxes->Shown().size(), 2u);

  // Open reports success and records the address without opening anything.
  EXPECT_TRUE(p.services.url_opener->Open("http://example.invalid/"));
  EXPECT_EQ(p.url_opener->Opened(), std::vector<std::string>{"http://example.invalid/"});
}

}  // namespace
}  // namespace orva::platform
