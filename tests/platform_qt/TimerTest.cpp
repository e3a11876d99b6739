#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <vector>

#include "TTimer.h"

namespace {

TEST(Timer, RunsOnlyWhenEnabledWithAnIntervalAndAHandler) {
    TTimer Timer(nullptr);
    EXPECT_FALSE(Timer.Running());  // no handler yet
    Timer.SetOnTimer([](TObject*) {});
    EXPECT_TRUE(Timer.Running());
    Timer.SetEnabled(false);
    EXPECT_FALSE(Timer.Running());
    Timer.SetEnabled(true);
    Timer.SetInterval(0);
    EXPECT_FALSE(Timer.Running());
    Timer.SetInterval(15);
    EXPECT_TRUE(Timer.Running());
}

TEST(Timer, ALateEventStartsTheScheduleAgainInsteadOfCatchingUp) {
    TTimer Timer(nullptr);
    Timer.SetInterval(15);
    QElapsedTimer Clock;
    std::vector<qint64> Started;
    Timer.SetOnTimer([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Timer);
        Started.push_back(Clock.nsecsElapsed());
        // The first event keeps the loop busy well past the next one's time, so the second
        // comes late.
        if (Started.size() == 1) QThread::msleep(40);
        if (Started.size() == 3) Timer.SetEnabled(false);
    });
    Clock.start();

    EXPECT_TRUE(QTest::qWaitFor([&] { return Started.size() == 3; }, 5000));
    ASSERT_EQ(Started.size(), 3u);
    // Catching up would bring the third at once after the second. Timers never fire early,
    // so this holds however busy the machine is.
    EXPECT_GE(Started[2] - Started[1], 13'000'000);
}

}  // namespace
