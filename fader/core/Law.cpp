/*
 * Builds and reads the table that ties a fader's position to its level. Both factories go through
 * the constructor, which throws on a bad table, so the lookups rely on sorted points without
 * checking again. levelAt and positionAt undo each other: each settles the ends first, then finds
 * the surrounding pair by binary search and interpolates, in amplitude where the lower point is
 * -inf.
 */
#include "fader/Law.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace fader {

namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

double AmplitudeOf(double dB) {
    return std::pow(10.0, dB / 20);
}

// A NaN amplitude fails the comparison too and gives -inf.
double DecibelsOf(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : minusInfinity;
}

void Refuse(const std::string& why) {
    throw std::invalid_argument("fader::Law: " + why);
}

}  // namespace

Law Law::linear(double bottom, double top) {
    if (!std::isfinite(bottom) || !std::isfinite(top))
        Refuse("a linear law's ends must be finite numbers");
    if (!(bottom < top)) Refuse("a linear law's bottom must be below its top");
    // Finite ends can still overflow when subtracted: -1e308 and 1e308 span infinity, which would
    // spoil the interpolation.
    if (!std::isfinite(top - bottom)) Refuse("a linear law's span must be a finite number");
    return Law({{0, bottom}, {1, top}});
}

Law Law::mixingDesk() {
    return Law({{0, minusInfinity},
                {0.05, -60},
                {0.15, -40},
                {0.3, -25},
                {0.45, -15},
                {0.6, -7.5},
                {0.75, 0},
                {0.875, 5},
                {1, 10}});
}

Law::Law(std::vector<LawPoint> points) : m_points(std::move(points)) {
    if (m_points.size() < 2) Refuse("a law needs at least two points");
    if (m_points.front().position != 0 || m_points.back().position != 1)
        Refuse("a law's first point must be at position 0 and its last at 1");
    for (std::size_t index = 0; index < m_points.size(); ++index) {
        const LawPoint& point = m_points[index];
        if (std::isnan(point.level) || point.level == -minusInfinity)
            Refuse("point " + std::to_string(index + 1) + " has no finite level");
        if (index > 0 && point.level == minusInfinity)
            Refuse("only the first point's level may be -inf");
        // Negated so that a NaN position fails as well. Strict rises keep the divisors in both
        // lookups above zero.
        if (index > 0 && !(m_points[index - 1].position < point.position &&
                           m_points[index - 1].level < point.level))
            Refuse("point " + std::to_string(index + 1) +
                   " must lie above and to the right of the one before it");
    }
}

double Law::levelAt(double position) const {
    // NaN lands here too. Past both end checks the position lies strictly between 0 and 1, so
    // upper_bound returns neither the first point nor the end, and both neighbours exist.
    if (!(position > 0)) return bottom();
    if (position >= 1) return top();
    const auto upper = std::upper_bound(
        m_points.begin(), m_points.end(), position,
        [](double wanted, const LawPoint& point) { return wanted < point.position; });
    const LawPoint& high = *upper;
    const LawPoint& low = *(upper - 1);
    const double share = (position - low.position) / (high.position - low.position);
    // On the mixing desk, position 0.025 is half of the first stretch: half of -60 dB's amplitude
    // 0.001 is 0.0005, about -66 dB.
    if (low.level == minusInfinity) return DecibelsOf(share * AmplitudeOf(high.level));
    return low.level + share * (high.level - low.level);
}

double Law::positionAt(double level) const {
    if (std::isnan(level) || level <= bottom()) return 0;
    if (level >= top()) return 1;
    const auto upper =
        std::upper_bound(m_points.begin(), m_points.end(), level,
                         [](double wanted, const LawPoint& point) { return wanted < point.level; });
    const LawPoint& high = *upper;
    const LawPoint& low = *(upper - 1);
    const double span = high.position - low.position;
    // For -80 dB on the mixing desk, 0.05 * 0.0001 / 0.001 gives position 0.005.
    if (low.level == minusInfinity)
        return low.position + span * AmplitudeOf(level) / AmplitudeOf(high.level);
    return low.position + span * (level - low.level) / (high.level - low.level);
}

// Gives 200 for the mixing desk, from the 20 dB between 0.05 and 0.15, and 0 when the only stretch
// starts at -inf.
double Law::steepestSlope() const {
    double steepest = 0;
    for (std::size_t index = 1; index < m_points.size(); ++index) {
        const LawPoint& low = m_points[index - 1];
        const LawPoint& high = m_points[index];
        if (low.level == minusInfinity) continue;
        steepest = std::max(steepest, (high.level - low.level) / (high.position - low.position));
    }
    return steepest;
}

}  // namespace fader
