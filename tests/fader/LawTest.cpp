// The fader laws: position to level and back, their ends, the stretch to -inf, and the tables
// that are refused.
#include <fader/Law.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double Off = -std::numeric_limits<double>::infinity();

TEST(Law, LinearIsAStraightLineFromBottomToTop) {
    const fader::Law Law = fader::Law::linear(-72, 0);
    EXPECT_EQ(Law.levelAt(0), -72);
    EXPECT_EQ(Law.levelAt(1), 0);
    EXPECT_DOUBLE_EQ(Law.levelAt(0.5), -36);
    EXPECT_DOUBLE_EQ(Law.positionAt(-18), 0.75);
    // Beyond the ends the answer is that of the nearest end, and a level of NaN gives the bottom,
    // position 0.
    EXPECT_EQ(Law.levelAt(-3), -72);
    EXPECT_EQ(Law.positionAt(40), 1);
    EXPECT_EQ(Law.positionAt(NAN), 0);
    EXPECT_EQ(Law.steepestSlope(), 72);
}

TEST(Law, TheMixingDeskLawHasOffAtTheBottomAndZeroAtThreeQuarters) {
    const fader::Law Law = fader::Law::mixingDesk();
    EXPECT_EQ(Law.bottom(), Off);
    EXPECT_EQ(Law.top(), 10);
    EXPECT_EQ(Law.levelAt(0.75), 0);
    EXPECT_EQ(Law.positionAt(0), 0.75);
    EXPECT_EQ(Law.levelAt(0), Off);
    EXPECT_EQ(Law.positionAt(Off), 0);
    // The first stretch fades out in amplitude: half way down it, half the amplitude.
    EXPECT_NEAR(Law.levelAt(0.025), -60 - 20 * std::log10(2.0), 1e-9);
    // Starting at 0.001 takes in the fade-out stretch, which ends at 0.05: a fiftieth of the way
    // up it the level is still finite, about -94.
    for (double Position = 0.001; Position < 1; Position += 0.01)
        EXPECT_NEAR(Law.positionAt(Law.levelAt(Position)), Position, 1e-9) << Position;
    // The fade to -inf grows steeper without bound toward the bottom, so this finite slope cannot
    // take that stretch in.
    EXPECT_NEAR(Law.steepestSlope(), 200, 1e-9);
}

TEST(Law, TablesThatAreNotALawAreRefused) {
    EXPECT_THROW(fader::Law::linear(0, -72), std::invalid_argument);
    // Both ends are finite, but their difference of 2e308 overflows a double.
    EXPECT_THROW(fader::Law::linear(-1e308, 1e308), std::invalid_argument);
    EXPECT_THROW(fader::Law::linear(NAN, 0), std::invalid_argument);
    // A single point spans no travel, and the next table leaves the positions below 0.1 without a
    // level.
    EXPECT_THROW(fader::Law({{0, 0}}), std::invalid_argument);
    EXPECT_THROW(fader::Law({{0.1, -10}, {1, 0}}), std::invalid_argument);
    // The level may not fall on the way up. As the last three tables show, -inf is accepted at
    // position 0 but not above it, and +inf is refused at the top.
    EXPECT_THROW(fader::Law({{0, -10}, {0.5, -20}, {1, 0}}), std::invalid_argument);
    EXPECT_THROW(fader::Law({{0, -10}, {0.5, Off}, {1, 0}}), std::invalid_argument);
    EXPECT_THROW(fader::Law({{0, -10}, {1, INFINITY}}), std::invalid_argument);
    EXPECT_NO_THROW(fader::Law({{0, Off}, {1, 0}}));
}

}  // namespace
