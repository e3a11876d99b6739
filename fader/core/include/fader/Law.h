#pragma once

#include <vector>

#include "fader/core_export.h"

namespace fader {

// One point of a fader law: where on the travel (0 at the bottom, 1 at the top) the fader
// stands at which level.
struct LawPoint {
    double position;
    double level;

    friend bool operator==(const LawPoint&, const LawPoint&) = default;
};

// How a fader's position maps to its level and back, as a table of points joined by straight
// lines in the level's units. The first point's level may be -inf (off): that first stretch
// is straight in amplitude instead, so that the level fades out smoothly to nothing.
class FADER_CORE_EXPORT Law {
  public:
    // From `bottom` at the bottom to `top` at the top, in a straight line: the default law.
    // Throws std::invalid_argument unless both are finite and bottom < top.
    static Law linear(double bottom, double top);
    // The usual mixing-desk law in dB: -inf at the bottom, 0 dB at three quarters of the
    // travel, +10 dB at the top, each 10 dB below 0 taking less travel the quieter it is.
    static Law mixingDesk();

    // Throws std::invalid_argument, in words, unless there are at least two points, the
    // first at position 0 and the last at 1, positions and levels strictly increasing, no
    // level NaN or +inf, and only the first one -inf.
    explicit Law(std::vector<LawPoint> points);

    double levelAt(double position) const;  // positions beyond 0 ... 1 are taken as the end
    double positionAt(double level) const;  // levels beyond the ends likewise; NaN is 0
    double bottom() const { return m_points.front().level; }
    double top() const { return m_points.back().level; }
    const std::vector<LawPoint>& points() const { return m_points; }
    // The steepest rise the law makes of a rate in travels per second, in level per second,
    // leaving out a stretch down to -inf, which has no finite rate.
    double steepestSlope() const;

    friend bool operator==(const Law&, const Law&) = default;

  private:
    std::vector<LawPoint> m_points;
};

}  // namespace fader
