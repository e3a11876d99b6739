/*
 * Becomes the fader's child, so Qt deletes it with the fader.
 */
#include "fader/TestClock.h"

#include <utility>

namespace fader {

TestClock::TestClock(QObject* fader, std::function<std::uint32_t()> now)
    : QObject(fader), m_now(std::move(now)) {}

}  // namespace fader
