/*
 * Takes the 64-bit counter, as the 32-bit one wraps after about 49.7 days.
 */
#include "SystemTicks.h"

#include <windows.h>

std::uint64_t SystemMilliseconds() {
    return GetTickCount64();
}
