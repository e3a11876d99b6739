// bench_stable_frame RUNS NAME=PROGRAM...
//   Start to the first frame of a program's settled picture, as a user sees it: each run in an
//   X server of its own (Xvfb, 1280x800), whose whole screen is read every 25 ms from the
//   program's start until it stays unchanged for a second; the time is that of the first
//   reading of the picture that then stood. A program that lists what it finds shows its
//   window first and fills it after, so its first frame alone would say too little. Prints
//   "NAME stable-frame-ms MEDIAN LEAST MOST" for each program, the programs in turn run by
//   run. A PROGRAM may take arguments, after spaces.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Command.h"
#include "Statistics.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto readingInterval = std::chrono::milliseconds(25);
constexpr auto settled = std::chrono::seconds(1);
constexpr auto mostWait = std::chrono::seconds(30);

struct XServer {
    pid_t process = -1;
    std::string display;
};

// An X server on a display it picks itself, or nothing.
std::optional<XServer> StartXServer() {
    int Told[2];
    if (pipe(Told) != 0) return std::nullopt;
    const pid_t Process = fork();
    if (Process == 0) {
        close(Told[0]);
        // Its words on the displays it tries before a free one are no figure's.
        const int Quiet = open("/dev/null", O_WRONLY);
        dup2(Quiet, STDERR_FILENO);
        close(Quiet);
        const std::string Fd = std::to_string(Told[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(Told[1]);
    std::string Number;
    char Character = 0;
    while (read(Told[0], &Character, 1) == 1 && Character != '\n') Number += Character;
    close(Told[0]);
    if (Number.empty()) return std::nullopt;
    return XServer{Process, ":" + Number};
}

pid_t StartOn(const std::string& Display, const std::string& Command) {
    const pid_t Child = fork();
    if (Child == 0) {
        setenv("DISPLAY", Display.c_str(), 1);
        ExecCommand(Command);
    }
    return Child;
}

// The whole screen's picture, as a digest.
std::size_t Reading(Display* Screen) {
    const Window Root = DefaultRootWindow(Screen);
    XWindowAttributes Attributes{};
    XGetWindowAttributes(Screen, Root, &Attributes);
    XImage* Image = XGetImage(Screen, Root, 0, 0, static_cast<unsigned>(Attributes.width),
                              static_cast<unsigned>(Attributes.height), AllPlanes, ZPixmap);
    if (!Image) return 0;
    const std::size_t Digest = std::hash<std::string_view>{}(std::string_view(
        Image->data,
        static_cast<std::size_t>(Image->bytes_per_line) * static_cast<std::size_t>(Image->height)));
    XDestroyImage(Image);
    return Digest;
}

// Milliseconds from the program's start to its settled picture, or nothing.
std::optional<double> SettledAfter(const std::string& Command) {
    const std::optional<XServer> Server = StartXServer();
    if (!Server) return std::nullopt;
    Display* Screen = XOpenDisplay(Server->display.c_str());
    std::optional<double> Result;
    if (Screen) {
        const std::size_t Empty = Reading(Screen);
        const Clock::time_point Started = Clock::now();
        const pid_t Child = StartOn(Server->display, Command);
        std::size_t Last = Empty;
        Clock::time_point Since = Started;
        for (Clock::time_point Now = Started; Now - Started < mostWait; Now = Clock::now()) {
            const std::size_t Digest = Reading(Screen);
            if (Digest != Last) {
                Last = Digest;
                Since = Now;
            } else if (Digest != Empty && Now - Since >= settled) {
                Result = std::chrono::duration<double, std::milli>(Since - Started).count();
                break;
            }
            std::this_thread::sleep_until(Now + readingInterval);
        }
        kill(Child, SIGTERM);
        waitpid(Child, nullptr, 0);
        XCloseDisplay(Screen);
    }
    kill(Server->process, SIGTERM);
    waitpid(Server->process, nullptr, 0);
    return Result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    const int Runs = std::atoi(argv[1]);
    std::vector<std::pair<std::string, std::string>> Programs;
    for (int Index = 2; Index < argc; ++Index) {
        const std::string Argument = argv[Index];
        const auto Equals = Argument.find('=');
        if (Equals == std::string::npos) {
            std::fprintf(stderr, "expected NAME=PROGRAM, found %s\n", Argument.c_str());
            return 2;
        }
        Programs.emplace_back(Argument.substr(0, Equals), Argument.substr(Equals + 1));
    }
    std::map<std::string, std::vector<double>> Times;
    for (int Run = 0; Run < Runs; ++Run) {
        for (const auto& [Name, Command] : Programs) {
            const std::optional<double> Taken = SettledAfter(Command);
            if (!Taken) {
                std::fprintf(stderr, "%s showed no settled picture\n", Name.c_str());
                return 1;
            }
            Times[Name].push_back(*Taken);
        }
    }
    for (const auto& [Name, Command] : Programs) {
        const Summary Settled = Summarise(Times[Name]);
        std::printf("%s stable-frame-ms %.1f %.1f %.1f\n", Name.c_str(), Settled.Median,
                    Settled.Minimum, Settled.Maximum);
    }
    return 0;
}
