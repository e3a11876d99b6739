#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "fader/common_export.h"

namespace fader {

// For tests: while a TestClock is a child of a fader (a FaderWidget or a Quick Fader), the
// fader takes its time from Now, milliseconds that wrap modulo 2^32; once the clock is gone,
// the fader has its monotonic clock back. The fader finds it among its children; nothing of
// the fader's own is reached from outside.
class FADER_COMMON_EXPORT TestClock final : public QObject {
    Q_OBJECT

  public:
    TestClock(QObject* fader, std::function<std::uint32_t()> now);

    std::uint32_t now() const { return m_now(); }

  private:
    std::function<std::uint32_t()> m_now;
};

}  // namespace fader
