// bench_heard_rise MIXER SINK PRESSES < RECORDING
//   The rise of a strip's level as it is heard. tarvello-mixer runs on the sound server whose
//   only sink, SINK, plays a steady level; the sink is set to -40 dB and the first strip's
//   fader pressed at its top and held 400 ms, PRESSES times, each press stamped as the X server
//   takes it; the sink's changes are stamped by a client of the sound server; its output comes
//   on standard input as pw-record writes it to a pipe (raw mono 32-bit float at 48 kHz), each
//   read stamped. From the press's hold-off on, the heard level is read as a place on the
//   fader's travel and set beside the profile's ideal rise from the press:
//   prints "heard trail-p50 MS trail-p99 MS rate-ratio R rate-least R rate-most R
//   first-set-p50 MS first-set-p99 MS server-p50 MS server-p99 MS count N": how far in time
//   the heard level trails the ideal one over every sample of every press; the heard rate over
//   the ideal one, the median of the presses and their least and most; the time from the press
//   to the sink's first change; and, as the baseline, the server's own path: from another
//   client's set of the sink, 6 dB up, to the first sample heard at the new level.
#include <fader/Law.h>
#include <fader/Profile.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "SinkWatch.h"
#include "StampedRecording.h"
#include "Statistics.h"
#include "XTestPointer.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double restDb = -40;
constexpr milliseconds held{400};
// Where the window's first fader stands: its column, and a row just under its top.
constexpr int faderColumn = 12 + 30 + 30, faderTopRow = 74 + 4;

double Ms(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

struct Press {
    Clock::time_point down, up;
    double fromDb;
};

pid_t Start(const char* program) {
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

template <class Condition>
bool WaitUntil(Condition condition, milliseconds patience) {
    const Clock::time_point until = Clock::now() + patience;
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

struct PressFigures {
    std::vector<double> trails;
    double rateRatio = 0;
};

// One press read from the recording: the trail of every heard sample behind the ideal rise,
// and the heard rate by a least-squares line over the travel after its first 40 ms.
PressFigures Read(const Press& press, const StampedRecording& recording) {
    const fader::Law law = fader::Law::mixingDesk();
    const fader::Profile profile;
    const Clock::time_point travelStart = press.down + milliseconds(profile.holdOffMs);
    double reference = 0;
    const auto before = recording.between(press.down - milliseconds(150), press.down);
    for (const auto& sample : before) reference += std::abs(sample.value);
    PressFigures figures;
    if (before.empty() || reference <= 0) return figures;
    reference /= static_cast<double>(before.size());
    const double from = law.positionAt(press.fromDb);
    double n = 0, sumT = 0, sumP = 0, sumTT = 0, sumTP = 0;
    for (const auto& sample : recording.between(travelStart, press.up)) {
        const double heardDb = press.fromDb + 20 * std::log10(std::abs(sample.value) / reference);
        const double heard = law.positionAt(heardDb);
        const double t = Ms(sample.at - travelStart);
        const double ideal = from + profile.slowUpRate * t / 1000;
        figures.trails.push_back((ideal - heard) / profile.slowUpRate * 1000);
        if (t < 40) continue;
        n += 1, sumT += t, sumP += heard, sumTT += t * t, sumTP += t * heard;
    }
    if (n > 2) {
        const double slope = (n * sumTP - sumT * sumP) / (n * sumTT - sumT * sumT);
        figures.rateRatio = slope * 1000 / profile.slowUpRate;
    }
    return figures;
}

// The server's own path from a set to the sound, for each of Sets steps of 6 dB up.
std::vector<double> ServerPath(SinkWatch& sink, const StampedRecording& recording, int sets) {
    std::vector<double> latencies;
    for (int index = 0; index < sets; ++index) {
        sink.set(restDb);
        std::this_thread::sleep_for(milliseconds(100));
        const Clock::time_point set = Clock::now();
        sink.set(restDb + 6);
        std::this_thread::sleep_for(milliseconds(100));
        const auto samples = recording.between(set - milliseconds(50), set + milliseconds(100));
        if (samples.empty()) continue;
        // Half way in amplitude between the two levels: 2 of the 6 dB.
        const double threshold = std::abs(samples.front().value) * std::pow(10.0, 2.0 / 20);
        for (const auto& sample : samples)
            if (sample.at > set && std::abs(sample.value) > threshold) {
                latencies.push_back(Ms(sample.at - set));
                break;
            }
    }
    return latencies;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MIXER SINK PRESSES < RECORDING\n", argv[0]);
        return 2;
    }
    const int presses = std::atoi(argv[3]);
    SinkWatch sink(argv[2]);
    StampedRecording recording(STDIN_FILENO, 48000);
    XTestPointer pointer;
    if (!pointer.connected() || !WaitUntil([&] { return sink.found(); }, milliseconds(5000))) {
        std::fprintf(stderr, "no X server, or no sink %s\n", argv[2]);
        return 1;
    }
    std::this_thread::sleep_for(milliseconds(300));
    const std::vector<double> server = ServerPath(sink, recording, presses);
    sink.set(restDb);
    const pid_t mixer = Start(argv[1]);
    const auto corner = pointer.windowCorner("Tarvello mixer", std::chrono::seconds(20));
    if (!corner) {
        std::fprintf(stderr, "the mixer's window did not show\n");
        kill(mixer, SIGTERM);
        waitpid(mixer, nullptr, 0);
        return 1;
    }
    std::this_thread::sleep_for(milliseconds(1000));
    std::vector<Press> done;
    for (int index = 0; index < presses; ++index) {
        sink.set(restDb);
        // The mixer has the level back, and the recording a steady stretch of it.
        std::this_thread::sleep_for(milliseconds(300));
        const double fromDb = sink.changes().back().db;
        const Clock::time_point down =
            pointer.press(corner->x + faderColumn, corner->y + faderTopRow);
        std::this_thread::sleep_until(down + held);
        done.push_back({down, pointer.release(), fromDb});
        std::this_thread::sleep_for(milliseconds(100));
    }
    std::this_thread::sleep_for(milliseconds(200));
    // A mixer that ended by itself before its end was asked for explains presses that moved
    // nothing.
    int ended = 0;
    std::string endedEarly;
    if (waitpid(mixer, &ended, WNOHANG) == mixer) {
        endedEarly = WIFSIGNALED(ended)
                         ? "; the mixer had ended on signal " + std::to_string(WTERMSIG(ended))
                         : "; the mixer had exited with " + std::to_string(WEXITSTATUS(ended));
    } else {
        kill(mixer, SIGTERM);
        waitpid(mixer, nullptr, 0);
    }

    std::vector<double> trails, ratios, firstSets;
    const auto changes = sink.changes();
    for (const Press& press : done) {
        PressFigures figures = Read(press, recording);
        trails.insert(trails.end(), figures.trails.begin(), figures.trails.end());
        if (figures.rateRatio > 0) ratios.push_back(figures.rateRatio);
        for (const SinkWatch::Change& change : changes)
            if (change.at > press.down && change.db > press.fromDb + 0.01) {
                firstSets.push_back(Ms(change.at - press.down));
                break;
            }
    }
    if (ratios.empty() || firstSets.empty()) {
        std::fprintf(stderr,
                     "nothing was heard rising: %zu samples recorded, %zu changes of the sink "
                     "seen, %zu of %zu presses raised it, %zu read a rise%s\n",
                     recording.size(), changes.size(), firstSets.size(), done.size(), ratios.size(),
                     endedEarly.c_str());
        return 1;
    }
    const Summary trail = Summarise(trails), rate = Summarise(ratios);
    const Summary first = Summarise(firstSets), path = Summarise(server);
    std::printf(
        "heard trail-p50 %.2f trail-p99 %.2f rate-ratio %.4f rate-least %.4f rate-most %.4f "
        "first-set-p50 %.2f first-set-p99 %.2f server-p50 %.2f server-p99 %.2f count %zu\n",
        trail.Median, trail.P99, rate.Median, rate.Minimum, rate.Maximum, first.Median, first.P99,
        path.Median, path.P99, ratios.size());
    return 0;
}
