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
//   bench_process storm ROUNDS SETTLE STORM NAME=PROGRAM...
//       each program started, given SETTLE seconds, then its CPU time over the run of the
//       program STORM (with its arguments, after spaces), which changes what the programs show
//       and prints "storm sets N ..."; its peak resident memory over its whole run, over ROUNDS
//       runs; prints "NAME cpu-ms-per-1000-sets MEDIAN LEAST MOST peak-rss-kb MEDIAN LEAST MOST"
//       for each program.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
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
        ExecCommand(Measured.Path);
    }
    if (Output) {
        close(Pipe[1]);
        *Output = Pipe[0];
    }
    return Child;
}

// What a child printed until it closed its output.
std::string ReadAll(int Output) {
    std::string Printed;
    char Buffer[256];
    for (ssize_t Read; (Read = read(Output, Buffer, sizeof Buffer)) > 0;)
        Printed.append(Buffer, static_cast<std::size_t>(Read));
    close(Output);
    return Printed;
}

using Samples = std::map<std::string, std::vector<double>>;

// A figure as printed: its name, then its median, least and most over the runs.
struct Figure {
    const char* Name;
    const Samples& Runs;
    int Decimals;
};

// A line a program: its name, then each figure.
void PrintFigures(const std::vector<Program>& Programs, std::initializer_list<Figure> Figures) {
    for (const Program& Measured : Programs) {
        std::printf("%s", Measured.Name.c_str());
        for (const Figure& Printed : Figures) {
            const auto Found = Printed.Runs.find(Measured.Name);
            const Summary Of = Found == Printed.Runs.end() ? Summary{} : Summarise(Found->second);
            std::printf(" %s %.*f %.*f %.*f", Printed.Name, Printed.Decimals, Of.Median,
                        Printed.Decimals, Of.Minimum, Printed.Decimals, Of.Maximum);
        }
        std::printf("\n");
    }
}

int FirstFrame(int Runs, const std::vector<Program>& Programs) {
    Samples Latency, Memory;
    for (int Run = 0; Run < Runs; ++Run) {
        for (const Program& Measured : Programs) {
            int Output = -1;
            const long long Started = MonotonicNanoseconds();
            const pid_t Child = Start(Measured, &Output);
            const std::string Printed = ReadAll(Output);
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
    PrintFigures(Programs, {{"first-frame-ms", Latency, 3}, {"peak-rss-kb", Memory, 0}});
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
    Samples Cost, WakeUps;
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
    PrintFigures(Programs, {{"cpu-ms-per-s", Cost, 4}, {"wakeups-per-s", WakeUps, 1}});
    return 0;
}

// The largest resident memory the process has had, in KiB.
long PeakResidentKib(pid_t Process) {
    std::ifstream Status("/proc/" + std::to_string(Process) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0) return std::stol(Line.substr(6));
    return 0;
}

int Storm(int Rounds, int Settle, const std::string& Load, const std::vector<Program>& Programs) {
    Samples Cost, Memory;
    for (int Round = 0; Round < Rounds; ++Round) {
        for (const Program& Measured : Programs) {
            const pid_t Child = Start(Measured, nullptr);
            std::this_thread::sleep_for(std::chrono::seconds(Settle));
            const TUse Before = UseOf(Child);
            int Output = -1;
            const pid_t Storming = Start({"storm", Load}, &Output);
            const std::string Printed = ReadAll(Output);
            waitpid(Storming, nullptr, 0);
            const TUse After = UseOf(Child);
            const long Peak = PeakResidentKib(Child);
            kill(Child, SIGTERM);
            waitpid(Child, nullptr, 0);
            long Sets = 0;
            if (Before.CpuNanoseconds == 0 ||
                std::sscanf(Printed.c_str(), "storm sets %ld", &Sets) != 1 || Sets <= 0) {
                std::fprintf(stderr, "%s: no storm measured: %s\n", Measured.Name.c_str(),
                             Printed.c_str());
                return 1;
            }
            Cost[Measured.Name].push_back(
                static_cast<double>(After.CpuNanoseconds - Before.CpuNanoseconds) / 1e6 * 1000 /
                static_cast<double>(Sets));
            Memory[Measured.Name].push_back(static_cast<double>(Peak));
        }
    }
    PrintFigures(Programs, {{"cpu-ms-per-1000-sets", Cost, 1}, {"peak-rss-kb", Memory, 0}});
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
    if (Figure == "storm" && argc > 5)
        return Storm(std::atoi(argv[2]), std::atoi(argv[3]), argv[4],
                     ProgramsOf(argv + 5, argc - 5));
    std::fprintf(stderr,
                 "usage: %s first-frame RUNS NAME=PROGRAM... | idle-cpu ROUNDS SECONDS "
                 "[--settle=S] NAME=PROGRAM... | storm ROUNDS SETTLE STORM NAME=PROGRAM...\n",
                 argv[0]);
    return 2;
}
