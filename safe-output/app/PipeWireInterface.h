#pragma once

#include <pipewire/loop.h>
#include <spa/support/loop.h>
#include <spa/utils/hook.h>

#include <cstdint>
#include <ctime>

namespace safe {

// A PipeWire object's methods and the data they take, reached as functions: the library's own
// macros for them are C, casts and all.
template <typename Methods>
struct Interface {
    const Methods* methods;
    void* data;
};

template <typename Methods, typename Object>
Interface<Methods> InterfaceOf(Object* object) {
    auto* iface = reinterpret_cast<spa_interface*>(object);
    return {static_cast<const Methods*>(iface->cb.funcs), iface->cb.data};
}

// The main loop's timers and signals.
inline spa_source* AddTimer(pw_loop* loop, spa_source_timer_func_t func, void* data) {
    const auto utils = InterfaceOf<spa_loop_utils_methods>(loop->utils);
    return utils.methods->add_timer(utils.data, func, data);
}

// Fires once, after Milliseconds; 0 disarms.
inline void ArmTimer(pw_loop* loop, spa_source* timer, std::uint32_t milliseconds) {
    timespec value{static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
    const auto utils = InterfaceOf<spa_loop_utils_methods>(loop->utils);
    utils.methods->update_timer(utils.data, timer, &value, nullptr, false);
}

inline spa_source* AddSignal(pw_loop* loop, int signal, spa_source_signal_func_t func, void* data) {
    const auto utils = InterfaceOf<spa_loop_utils_methods>(loop->utils);
    return utils.methods->add_signal(utils.data, signal, func, data);
}

inline void DestroySource(pw_loop* loop, spa_source* source) {
    const auto utils = InterfaceOf<spa_loop_utils_methods>(loop->utils);
    utils.methods->destroy_source(utils.data, source);
}

}  // namespace safe
