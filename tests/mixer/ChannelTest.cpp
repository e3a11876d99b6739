// A channel's rules without any device: what shows, what is sent, and when, for a script of
// what the device says and what the fader does.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "mixer/Channel.h"

namespace {

TEST(Channel, OpensAtTheDevicesLevelAndSendsNothing) {
    mixer::Channel Channel(0, false);
    EXPECT_FALSE(Channel.isAvailable());
    Channel.devicePresent(-20);
    EXPECT_TRUE(Channel.isAvailable());
    EXPECT_EQ(Channel.shownLevel(), -20);
    EXPECT_EQ(Channel.takeOutgoing(), std::nullopt);
    Channel.deviceLevel(-12);  // changed elsewhere: the truth, shown at once
    EXPECT_EQ(Channel.shownLevel(), -12);
    EXPECT_EQ(Channel.takeOutgoing(), std::nullopt);
}

TEST(Channel, AHeldFaderIsNotPulledAndTheNewestLevelShowsOnTheRelease) {
    mixer::Channel Channel(0, false);
    Channel.devicePresent(-30);
    Channel.touchBegan();
    Channel.faderMoved(-29);
    EXPECT_EQ(Channel.takeOutgoing(), -29);
    Channel.deviceLevel(-40);  // someone else, while the finger holds it
    EXPECT_EQ(Channel.shownLevel(), -29);
    Channel.deviceLevel(-45);
    Channel.touchEnded();
    EXPECT_EQ(Channel.shownLevel(), -45);
}

TEST(Channel, TheEchoesOfItsOwnSetsNeverMoveItBackward) {
    mixer::Channel Channel(0, false);
    Channel.devicePresent(-30);
    Channel.touchBegan();
    for (const double Level : {-29.0, -28.0, -27.0}) {
        Channel.faderMoved(Level);
        EXPECT_EQ(Channel.takeOutgoing(), Level);
    }
    Channel.touchEnded();
    EXPECT_EQ(Channel.shownLevel(), -27);
    Channel.deviceLevel(-29.01);  // the answer to the first set, late
    EXPECT_EQ(Channel.shownLevel(), -27);
    Channel.deviceLevel(-28);
    EXPECT_EQ(Channel.shownLevel(), -27);
    Channel.deviceLevel(-27.02);           // the newest one's answer, as the device rounds it
    EXPECT_EQ(Channel.shownLevel(), -27);  // shown as it was sent
    Channel.deviceLevel(-50);              // and after that, anyone's level shows again
    EXPECT_EQ(Channel.shownLevel(), -50);
}

TEST(Channel, ATouchStopsAtTheCeilingAndTheGuardBringsALevelBackDown) {
    mixer::Channel Unguarded(-6, false);
    Unguarded.devicePresent(-10);
    Unguarded.touchBegan();
    Unguarded.faderMoved(-3);
    EXPECT_EQ(Unguarded.takeOutgoing(), -6);
    Unguarded.touchEnded();
    Unguarded.deviceLevel(-6);
    Unguarded.deviceLevel(-1);  // raised elsewhere, and not guarded: shown as it is
    EXPECT_EQ(Unguarded.shownLevel(), -1);
    EXPECT_EQ(Unguarded.takeOutgoing(), std::nullopt);
    Unguarded.faderMoved(-2);  // from above the ceiling a touch can lower it
    EXPECT_EQ(Unguarded.takeOutgoing(), -2);

    mixer::Channel Guarded(-6, true);
    Guarded.devicePresent(3);  // even at the start: the guard is the one set of its own
    EXPECT_EQ(Guarded.takeOutgoing(), -6);
    EXPECT_EQ(Guarded.shownLevel(), -6);
    Guarded.deviceLevel(-6);
    Guarded.deviceLevel(-20);  // lowering is never the danger
    EXPECT_EQ(Guarded.takeOutgoing(), std::nullopt);
    Guarded.deviceLevel(0);
    EXPECT_EQ(Guarded.takeOutgoing(), -6);
    // A set of the guard's not yet taken when the level comes down elsewhere would raise it.
    Guarded.deviceLevel(2);
    Guarded.deviceLevel(-30);
    EXPECT_EQ(Guarded.takeOutgoing(), std::nullopt);
    EXPECT_EQ(Guarded.shownLevel(), -30);
}

TEST(Channel, ADeviceThatGoesAwayIsUnavailableAndComesBackAtItsLevel) {
    mixer::Channel Channel(0, false);
    Channel.devicePresent(-20);
    Channel.touchBegan();
    Channel.faderMoved(-19);
    (void)Channel.takeOutgoing();
    Channel.deviceGone();
    EXPECT_FALSE(Channel.isAvailable());
    EXPECT_FALSE(Channel.isTouched());
    Channel.faderMoved(-5);
    EXPECT_EQ(Channel.takeOutgoing(), std::nullopt);
    Channel.devicePresent(-33);
    EXPECT_EQ(Channel.shownLevel(), -33);
    EXPECT_EQ(Channel.takeOutgoing(), std::nullopt);
}

TEST(Channel, SilenceIsOneLevelAndNaNIsNoLevel) {
    EXPECT_TRUE(mixer::SameLevel(-INFINITY, -120));
    EXPECT_TRUE(mixer::SameLevel(-20, -20.04));
    EXPECT_FALSE(mixer::SameLevel(-20, -20.2));
    mixer::Channel Channel(0, false);
    Channel.devicePresent(-INFINITY);
    EXPECT_EQ(Channel.shownLevel(), -INFINITY);
    Channel.deviceLevel(NAN);
    EXPECT_EQ(Channel.shownLevel(), -INFINITY);
}

}  // namespace
