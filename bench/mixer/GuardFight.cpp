// bench_mixer_guard MIXER SINK SECONDS RATE
//   tarvello-mixer with one guarded channel on SINK (ceiling -6 dB) against another client that
//   raises that sink above the ceiling RATE times a second for SECONDS: how many sets a second
//   the guard answers with, as the sink's changes to the ceiling tell them, and how much of a
//   core the mixer spends meanwhile; prints "guard sets-per-s N cpu-percent P changes-per-s C".
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/subscribe.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr double ceilingDb = -6;

// Shared by main and the libpulse callbacks, which receive it as their data pointer. The callbacks
// run inside pa_mainloop_iterate on the one thread, so the counters need no lock.
struct Fight {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::string sink;
    // Raise changes nothing until SinkSeen has put a real index here.
    std::uint32_t index = PA_INVALID_INDEX;
    pa_usec_t period = 1000;
    long raised = 0;
    long guarded = 0;
    // False during the warm-up second, so that neither counter moves before the measured time
    // begins.
    bool counting = false;
};

// The CPU time a process has had, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The second field is the program's name in parentheses, which may itself hold spaces or
    // parentheses, so the split starts after the last one. Skipping the parenthesis and the space
    // makes the state letter the first field read, number 3; utime and stime are then 14 and 15.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int at = 3; fields >> field; ++at) {
        if (at == 14) utime = std::atol(field.c_str());
        if (at == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    return utime + stime;
}

void Raise(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
    auto& fight = *static_cast<Fight*>(data);
    if (fight.index != PA_INVALID_INDEX) {
        // Two levels above the ceiling in turn, so that each one is a change.
        pa_cvolume volume;
        pa_cvolume_set(&volume, 2, pa_sw_volume_from_dB(fight.raised % 2 ? -1.0 : -2.0));
        if (pa_operation* set = pa_context_set_sink_volume_by_index(fight.context, fight.index,
                                                                    &volume, nullptr, nullptr))
            pa_operation_unref(set);
        if (fight.counting) ++fight.raised;
    }
    // A time event fires once, so it is set again here. The next moment is reckoned from now, not
    // from the last due time, so the true rate can fall below RATE; changes-per-s tells what was
    // reached.
    timeval next{};
    pa_timeval_add(pa_gettimeofday(&next), fight.period);
    api->time_restart(event, &next);
}

void SinkSeen(pa_context*, const pa_sink_info* info, int last, void* data) {
    auto& fight = *static_cast<Fight*>(data);
    // After the sink itself libpulse calls once more with last set and no info, to end the list.
    if (last || !info) return;
    fight.index = info->index;
    // The loudest channel is compared, with slack for rounding in the volume scale. A reading of
    // -6.02 dB counts as the guard's answer, while the raises to -1 and -2 dB lie at least 4 dB
    // off.
    if (fight.counting &&
        std::abs(pa_sw_volume_to_dB(pa_cvolume_max(&info->volume)) - ceilingDb) < 0.05)
        ++fight.guarded;
}

void Changed(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
             void* data) {
    // The type also tells whether the sink is new, changed or removed, so only the facility bits
    // are compared. The event carries no volume, hence the query, and SinkSeen judges the volume
    // given in the reply.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK) return;
    if (pa_operation* asked = pa_context_get_sink_info_by_index(context, index, &SinkSeen, data))
        pa_operation_unref(asked);
}

// Runs the loop for Seconds.
void RunFor(Fight& fight, double seconds) {
    // Iterating without blocking lets the deadline be checked even when no event comes. It keeps
    // the bench itself busy, but only the mixer's ticks are counted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) pa_mainloop_iterate(fight.loop, 0, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s MIXER SINK SECONDS RATE\n", argv[0]);
        return 2;
    }
    Fight fight;
    fight.sink = argv[2];
    const double seconds = std::atof(argv[3]);
    fight.period = static_cast<pa_usec_t>(1e6 / std::atof(argv[4]));

    char settings[] = "/tmp/bench-guard-XXXXXX";
    // Writes the real name over the X's in settings, which is the path the mixer is given. The
    // file is complete before the fork.
    const int file = mkstemp(settings);
    if (file < 0) return 1;
    const std::string text =
        "[[channel]]\nsink = \"" + fight.sink + "\"\nceiling = -6.0\nguard = true\n";
    if (write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
    close(file);
    const pid_t mixer = fork();
    if (mixer == 0) {
        setenv("QT_QUICK_BACKEND", "software", 1);
        execl(argv[1], argv[1], "--config", settings, static_cast<char*>(nullptr));
        _exit(127);
    }

    fight.loop = pa_mainloop_new();
    pa_mainloop_api* api = pa_mainloop_get_api(fight.loop);
    fight.context = pa_context_new(api, "bench-guard");
    pa_context_connect(fight.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    while (pa_context_get_state(fight.context) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(fight.context)) ||
            pa_mainloop_iterate(fight.loop, 1, nullptr) < 0) {
            std::fprintf(stderr, "no sound server\n");
            kill(mixer, SIGTERM);
            return 1;
        }
    }
    pa_context_set_subscribe_callback(fight.context, &Changed, &fight);
    if (pa_operation* subscribed =
            pa_context_subscribe(fight.context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
        pa_operation_unref(subscribed);
    // Dropping the operation's reference does not cancel it; the reply is handled once the loop
    // runs again.
    if (pa_operation* asked =
            pa_context_get_sink_info_by_name(fight.context, fight.sink.c_str(), &SinkSeen, &fight))
        pa_operation_unref(asked);
    // The mixer's window up and settled before the fight starts, then one second of it unmeasured.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    timeval first{};
    pa_gettimeofday(&first);
    api->time_new(api, &first, &Raise, &fight);
    RunFor(fight, 1);

    fight.counting = true;
    const long before = CpuTicks(mixer);
    const auto started = std::chrono::steady_clock::now();
    RunFor(fight, seconds);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Read before waitpid, since the mixer's /proc entry is gone once it is reaped.
    const long spent = CpuTicks(mixer) - before;
    kill(mixer, SIGTERM);
    waitpid(mixer, nullptr, 0);
    unlink(settings);
    // Ticks divided by ticks per second give CPU seconds: 50 ticks at 100 a second over 10 s make
    // 0.5 s, printed as 5.0 percent.
    std::printf(
        "guard sets-per-s %.1f cpu-percent %.1f changes-per-s %.0f\n",
        static_cast<double>(fight.guarded) / elapsed,
        100.0 * static_cast<double>(spent) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed,
        static_cast<double>(fight.raised) / elapsed);
    pa_context_disconnect(fight.context);
    pa_context_unref(fight.context);
    pa_mainloop_free(fight.loop);
    return 0;
}
