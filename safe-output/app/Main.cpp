// tarvello-safe-output: a sink of its own in front of each protected output, whose level, set by
// any program, is heard rising no faster than its rule allows.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <variant>

#include <pipewire/pipewire.h>

#include "OscSettings.h"
#include "Service.h"
#include "mixer/Printable.h"
#include "mixer/Settings.h"
#include "mixer/SettingsReader.h"

namespace {

constexpr const char* Program = "tarvello-safe-output";

// A line may hold a path or an argument as the user typed it, so it is made printable before it
// reaches the terminal.
void Say(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", Program,
                 mixer::Printable(line, mixer::Shown::OnATerminal).c_str());
}

int Usage() {
    std::fprintf(stderr, "Usage: %s [--config FILE]\nSee %s --help.\n", Program, Program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    bool named = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "-h" || argument == "--help") {
            std::printf(
                "Usage: %s [--config FILE]\n"
                "Puts a sink of its own in front of each output the settings' [[safe_output]] "
                "tables name: whatever program sets its volume or mute, the level heard rises "
                "no faster than the table's rise, in dB a second, never above its ceiling, "
                "and falls at once.\n\n"
                "Options:\n"
                "  --config FILE  The settings file (default: "
                "$XDG_CONFIG_HOME/tarvello/mixer.toml).\n"
                "  -h, --help     Show this help and exit.\n"
                "  --version      Show the version and exit.\n",
                Program);
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s %s\n", Program, SAFE_OUTPUT_VERSION);
            return 0;
        }
        if (argument == "--config" && index + 1 < argc) {
            path = argv[++index];
            named = true;
        } else if (argument.rfind("--config=", 0) == 0) {
            path = argument.substr(std::strlen("--config="));
            named = true;
        } else {
            Say(argument == "--config" ? "--config needs a FILE" : "unknown option " + argument);
            return Usage();
        }
    }
    if (!named) path = mixer::DefaultSettingsPath();
    // Unlike the mixer, which shows every device without one, it has nothing to do with no
    // file: the outputs it protects are named there.
    const auto read = mixer::ReadSettings(path, true, {mixer::OscDeviceTable()});
    if (const auto* fault = std::get_if<std::string>(&read)) {
        std::error_code unknown;
        const bool missing = !std::filesystem::exists(path, unknown) && !unknown;
        Say(*fault +
            (missing ? ": it names the outputs to protect, in [[safe_output]] tables" : ""));
        return 2;
    }
    const auto& settings = std::get<mixer::Settings>(read);
    if (settings.safeOutputs.empty()) {
        Say(path + ": names no [[safe_output]]: there is no output to protect");
        return 2;
    }

    // The end signals are taken by the main loop alone: blocked here before any thread of the
    // sound server's library starts, so that none of them is ended by one.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    pw_init(&argc, &argv);
    int status = 0;
    {
        safe::Service service(settings.safeOutputs, Say);
        status = service.run();
    }
    pw_deinit();
    return status;
}
