// Whole-process figures, each program run beside its baselines in turn so that the machine's
// mood touches all alike.
//
//   bench_process first-frame RUNS NAME=PROGRAM...
//       start to first painted frame and peak resident memory over RUNS runs; prints
//       "NAME first-frame-ms MEDIAN LEAST MOST peak-rss-kb MEDIAN LEAST MOST" for each program
//   bench_process idle-cpu ROUNDS SECONDS NAME=PROGRAM...
//       CPU time of all the process's threads over SECONDS, after a second to settle, over
//       ROUNDS runs; prints "NAME cpu-ms-per-s MEDIAN LEAST MOST" for each program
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
        execl(Measured.Path.c_str(), Measured.Path.c_str(), static_cast<char*>(nullptr));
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

// CPU time of every thread of the process so far, in nanoseconds.
long long CpuNanoseconds(pid_t Process) {
    const std::string Tasks = "/proc/" + std::to_string(Process) + "/task";
    long long Total = 0;
    if (DIR* Folder = opendir(Tasks.c_str())) {
        while (const dirent* Task = readdir(Folder)) {
            if (Task->d_name[0] == '.') continue;
            std::ifstream Schedstat(Tasks + "/" + Task->d_name + "/schedstat");
            long long Running = 0;
            if (Schedstat >> Running) Total += Running;
        }
        closedir(Folder);
    }
    return Total;
}

int IdleCpu(int Rounds, int Seconds, const std::vector<Program>& Programs) {
    std::map<std::string, std::vector<double>> Cost;
    for (int Round = 0; Round < Rounds; ++Round) {
        for (const Program& Measured : Programs) {
            const pid_t Child = Start(Measured, nullptr);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long long Before = CpuNanoseconds(Child);
            std::this_thread::sleep_for(std::chrono::seconds(Seconds));
            const long long After = CpuNanoseconds(Child);
            kill(Child, SIGTERM);
            int Status = 0;
            waitpid(Child, &Status, 0);
            if (Before == 0) {
                std::fprintf(stderr, "%s was not running\n", Measured.Name.c_str());
                return 1;
            }
            Cost[Measured.Name].push_back(static_cast<double>(After - Before) / 1e6 / Seconds);
        }
    }
    for (const Program& Measured : Programs) {
        const Summary Spent = Summarise(Cost[Measured.Name]);
        std::printf("%s cpu-ms-per-s %.4f %.4f %.4f\n", Measured.Name.c_str(), Spent.Median,
                    Spent.Minimum, Spent.Maximum);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string Figure = argc > 1 ? argv[1] : "";
    if (Figure == "first-frame" && argc > 3)
        return FirstFrame(std::atoi(argv[2]), ProgramsOf(argv + 3, argc - 3));
    if (Figure == "idle-cpu" && argc > 4)
        return IdleCpu(std::atoi(argv[2]), std::atoi(argv[3]), ProgramsOf(argv + 4, argc - 4));
    std::fprintf(stderr,
                 "usage: %s first-frame RUNS NAME=PROGRAM... | idle-cpu ROUNDS SECONDS "
                 "NAME=PROGRAM...\n",
                 argv[0]);
    return 2;
}
