// Whole-process figures, each program run beside its baselines in turn so that the machine's
// mood touches all alike.
//
//   bench_process first-frame RUNS NAME=PROGRAM...
//       start to first painted frame and peak resident memory over RUNS runs; prints
//       "NAME first-frame-ms MEDIAN LEAST MOST peak-rss-kb MEDIAN LEAST MOST" for each program
//   bench_process idle-cpu ROUNDS SECONDS [--settle=S] NAME=PROGRAM...
//       CPU time and wake-ups of all the process's threads over SECONDS, after S seconds to
//       settle (1 unless given), over ROUNDS runs; prints "NAME cpu-ms-per-s MEDIAN LEAST MOST
//       wakeups-per-s MEDIAN LEAST MOST" for each program. A PROGRAM may take arguments, after
//       spaces.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FirstFrame.h"
#include "Statistics.h"

namespace {

struct Program {
    std::string Name;
    std::string Path;
};

std::vector<Program> ProgramsOf(char** Arguments, int Count) {
    std::vector<Program> Programs;
    for (int Index = 0; Index < Count; ++Index) {
        const std::string Argument = Arguments[Index];
        const auto Equals = Argument.find('=');
        if (Equals == std::string::npos) {
            std::fprintf(stderr, "expected NAME=PROGRAM, found %s\n", Argument.c_str());
            std::exit(2);
        }
        Programs.push_back({Argument.substr(0, Equals), Argument.substr(Equals + 1)});
    }
    return Programs;
}

pid_t Start(const Program& Measured, int* Output) {
    int Pipe[2];
    if (Output && pipe(Pipe) != 0) std::exit(2);
    const pid_t Child = fork();
    if (Child == 0) {
        if (Output) {
            dup2(Pipe[1], STDOUT_FILENO);
            close(Pipe[0]);
        }
        // A program may come with arguments, after spaces.
        std::vector<std::string> Words;
        std::istringstream In(Measured.Path);
        for (std::string Word; In >> Word;) Words.push_back(Word);
        std::vector<char*> Arguments;
        for (std::string& Word : Words) Arguments.push_back(Word.data());
        Arguments.push_back(nullptr);
        execv(Arguments[0], Arguments.data());
        _exit(127);
    }
    if (Output) {
        close(Pipe[1]);
        *Output = Pipe[0];
    }
    return Child;
}

int FirstFrame(int Runs, const std::vector<Program>& Programs) {
    std::map<std::string, std::vector<double>> Latency, Memory;
    for (int Run = 0; Run < Runs; ++Run) {
        for (const Program& Measured : Programs) {
            int Output = -1;
            const long long Started = MonotonicNanoseconds();
            const pid_t Child = Start(Measured, &Output);
            std::string Printed;
            char Buffer[256];
            for (ssize_t Read; (Read = read(Output, Buffer, sizeof Buffer)) > 0;)
                Printed.append(Buffer, static_cast<std::size_t>(Read));
            close(Output);
            int Status = 0;
            rusage Usage{};
            wait4(Child, &Status, 0, &Usage);
            long long Painted = 0;
            if (std::sscanf(Printed.c_str(), "first-frame %lld", &Painted) != 1 ||
                !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
                std::fprintf(stderr, "%s did not report a first frame: %s\n", Measured.Name.c_str(),
                             Printed.c_str());
                return 1;
            }
            Latency[Measured.Name].push_back(static_cast<double>(Painted - Started) / 1e6);
            Memory[Measured.Name].push_back(static_cast<double>(Usage.ru_maxrss));
        }
    }
    for (const Program& Measured : Programs) {
        const Summary Frame = Summarise(Latency[Measured.Name]);
        const Summary Peak = Summarise(Memory[Measured.Name]);
        std::printf("%s first-frame-ms %.3f %.3f %.3f peak-rss-kb %.0f %.0f %.0f\n",
                    Measured.Name.c_str(), Frame.Median, Frame.Minimum, Frame.Maximum, Peak.Median,
                    Peak.Minimum, Peak.Maximum);
    }
    return 0;
}

struct TUse {
    long long CpuNanoseconds = 0;
    long long WakeUps = 0;  // times a thread gave the processor up to wait, and so woke again
};

// CPU time and wake-ups of every thread of the process so far.
TUse UseOf(pid_t Process) {
    const std::string Tasks = "/proc/" + std::to_string(Process) + "/task";
    TUse Total;
    if (DIR* Folder = opendir(Tasks.c_str())) {
        while (const dirent* Task = readdir(Folder)) {
            if (Task->d_name[0] == '.') continue;
            const std::string Base = Tasks + "/" + Task->d_name;
            std::ifstream Schedstat(Base + "/schedstat");
            long long Running = 0;
            if (Schedstat >> Running) Total.CpuNanoseconds += Running;
            std::ifstream Status(Base + "/status");
            for (std::string Line; std::getline(Status, Line);)
                if (Line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    Total.WakeUps += std::stoll(Line.substr(Line.find(':') + 1));
        }
        closedir(Folder);
    }
    return Total;
}

int IdleCpu(int Rounds, int Seconds, int Settle, const std::vector<Program>& Programs) {
    std::map<std::string, std::vector<double>> Cost, WakeUps;
    for (int Round = 0; Round < Rounds; ++Round) {
        for (const Program& Measured : Programs) {
            const pid_t Child = Start(Measured, nullptr);
            std::this_thread::sleep_for(std::chrono::seconds(Settle));
            const TUse Before = UseOf(Child);
            std::this_thread::sleep_for(std::chrono::seconds(Seconds));
            const TUse After = UseOf(Child);
            kill(Child, SIGTERM);
            int Status = 0;
            waitpid(Child, &Status, 0);
            if (Before.CpuNanoseconds == 0) {
                std::fprintf(stderr, "%s was not running\n", Measured.Name.c_str());
                return 1;
            }
            Cost[Measured.Name].push_back(
                static_cast<double>(After.CpuNanoseconds - Before.CpuNanoseconds) / 1e6 / Seconds);
            WakeUps[Measured.Name].push_back(static_cast<double>(After.WakeUps - Before.WakeUps) /
                                             Seconds);
        }
    }
    for (const Program& Measured : Programs) {
        const Summary Spent = Summarise(Cost[Measured.Name]);
        const Summary Woken = Summarise(WakeUps[Measured.Name]);
        std::printf("%s cpu-ms-per-s %.4f %.4f %.4f wakeups-per-s %.1f %.1f %.1f\n",
                    Measured.Name.c_str(), Spent.Median, Spent.Minimum, Spent.Maximum, Woken.Median,
                    Woken.Minimum, Woken.Maximum);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string Figure = argc > 1 ? argv[1] : "";
    if (Figure == "first-frame" && argc > 3)
        return FirstFrame(std::atoi(argv[2]), ProgramsOf(argv + 3, argc - 3));
    if (Figure == "idle-cpu" && argc > 4) {
        const std::string Settling = "--settle=";
        const bool Given = std::string(argv[4]).rfind(Settling, 0) == 0;
        const int Settle = Given ? std::atoi(argv[4] + Settling.size()) : 1;
        const int First = Given ? 5 : 4;
        if (argc > First)
            return IdleCpu(std::atoi(argv[2]), std::atoi(argv[3]), Settle,
                           ProgramsOf(argv + First, argc - First));
    }
    std::fprintf(stderr,
                 "usage: %s first-frame RUNS NAME=PROGRAM... | idle-cpu ROUNDS SECONDS "
                 "[--settle=S] NAME=PROGRAM...\n",
                 argv[0]);
    return 2;
}
