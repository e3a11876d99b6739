// bench_mixer_osc_set wire COUNT
//   A step of a strip's fader, from the strip taking the level to the set arriving at a device
//   on loopback that answers as a workstation's surface does, COUNT times, alternately -20.5 and
//   -21 dB; prints "wire p50 MS p99 MS max MS count N".
// bench_mixer_osc_set ardour COUNT PORT
//   The same against Ardour's OSC surface at PORT, to the moment a second surface of Ardour
//   is told of the new gain; prints "ardour p50 MS p99 MS max MS count N".
// The press itself, and its hold-off, are the fader benchmarks' figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "OscBackend.h"
#include "Statistics.h"
#include "StripModel.h"
#include "WaitFor.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool IsGainOf(const mixer::osc::Message& message, int strip, double level) {
    if (message.path != "/strip/gain" || message.arguments.size() != 2) return false;
    const auto* number = std::get_if<std::int32_t>(&message.arguments[0]);
    const auto* gain = std::get_if<float>(&message.arguments[1]);
    return number && gain && *number == strip && std::abs(*gain - level) < 0.01;
}

// Answers the mixer as a surface would: the gain it asks for feedback of, and each set.
void AnswerAsADevice(LoopbackPeer& device) {
    while (const auto packet = device.receive(0))
        for (const mixer::osc::Message& message : packet->messages) {
            if (message.path == "/set_surface")
                device.send({"/strip/gain", {std::int32_t{1}, -20.0f}}, packet->sender);
            else if (message.path == "/strip/gain" && message.arguments.size() == 2)
                device.send(message, packet->sender);
        }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::string mode = argc > 2 ? argv[1] : "";
    if (!((mode == "wire" && argc == 3) || (mode == "ardour" && argc == 4))) {
        std::fprintf(stderr, "usage: %s wire COUNT | ardour COUNT PORT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    LoopbackPeer device;
    LoopbackPeer observer;
    const bool ardour = mode == "ardour";
    const int port = ardour ? std::atoi(argv[3]) : device.port();

    mixer::Settings settings;
    mixer::DeviceSettings desk;
    desk.name = "desk";
    desk.host = "127.0.0.1";
    desk.port = std::to_string(port);
    mixer::ChannelSettings channel;
    channel.kind = mixer::ChannelSettings::Kind::Network;
    channel.target = "desk";
    channel.strip = 1;
    settings.channels = {channel};
    mixer::StripModel strips(settings);
    strips.addBackend(
        [&](mixer::BackendListener& listener) {
            return std::make_unique<mixer::OscBackend>(desk, std::vector<int>{1}, listener,
                                                       [](const std::string&) {});
        },
        "desk");
    strips.start();
    const auto available = [&] {
        if (!ardour) AnswerAsADevice(device);
        return strips.data(strips.index(0), mixer::StripModel::Available).toBool();
    };
    if (!WaitFor(available)) {
        std::fprintf(stderr, "the device did not answer\n");
        return 1;
    }
    if (ardour) {
        observer.send(
            {"/set_surface", {std::int32_t{0}, std::int32_t{15}, std::int32_t{2}, std::int32_t{0}}},
            static_cast<std::uint16_t>(port));
        while (observer.receive(300)) {
        }
    }

    std::vector<double> sample;
    for (int step = 0; step < count; ++step) {
        const double level = step % 2 ? -21 : -20.5;
        const Clock::time_point start = Clock::now();
        strips.moved(0, level);
        bool seen = false;
        LoopbackPeer& watched = ardour ? observer : device;
        while (!seen) {
            const auto packet = watched.receive(1000);
            if (!packet) break;
            for (const mixer::osc::Message& message : packet->messages)
                seen = seen || IsGainOf(message, 1, level);
            if (seen) sample.push_back(MillisecondsSince(start));
            if (!ardour) {
                for (const mixer::osc::Message& message : packet->messages)
                    device.send(message, packet->sender);  // the device's echo
            }
        }
        if (!seen) {
            std::fprintf(stderr, "step %d was not seen\n", step);
            return 1;
        }
        // The mixer reads its answers before the next step, as between two frames.
        QCoreApplication::processEvents();
    }
    const Summary result = Summarise(sample);
    std::printf("%s p50 %.4f p99 %.4f max %.4f count %zu\n", mode.c_str(), result.Median,
                result.P99, result.Maximum, sample.size());
    return 0;
}
