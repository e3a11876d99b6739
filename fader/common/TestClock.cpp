#include "fader/TestClock.h"

#include "MotionDriver.h"

namespace fader {

bool setTestClock(QObject* fader, std::function<std::uint32_t()> clock) {
    auto* driver =
        fader ? fader->findChild<MotionDriver*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!driver) return false;
    driver->setClock(std::move(clock));
    return true;
}

}  // namespace fader
