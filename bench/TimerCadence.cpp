// The intervals between the motion timer's events in the running program.
// Usage: bench_timer_cadence COUNT; prints "cadence mean MS p99 MS min MS max MS count N".
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "FirstFrame.h"
#include "Statistics.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    const int Count = argc > 1 ? std::atoi(argv[1]) : 2000;
    Application->Initialize();
    Application->CreateForm(SliderExampleForm);
    if (!SliderExampleForm) return 1;
    std::vector<double> Intervals;
    long long Last = 0;
    const TNotifyEvent Step = SliderExampleForm->Timer1->OnTimer();
    SliderExampleForm->Timer1->SetOnTimer([&](TObject* Sender) {
        const long long Now = MonotonicNanoseconds();
        if (Last != 0) Intervals.push_back(static_cast<double>(Now - Last) / 1e6);
        Last = Now;
        Step(Sender);
        if (static_cast<int>(Intervals.size()) >= Count) SliderExampleForm->Close();
    });
    const int ExitCode = Application->Run();
    PrintCadence(Intervals);
    return ExitCode;
}
