// What one period of the motion timers costs a panel of 64 faders as more of them travel: each
// travelling fader's timer fires once; a resting fader has no timer running at all.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <QTimerEvent>
#include <memory>

#include "MotionDriver.h"
#include "fader/FaderProfile.h"

namespace {

void OnePeriodOf64Faders(benchmark::State& State) {
    const auto Travelling = static_cast<int>(State.range(0));
    QObject Panel;
    QList<fader::MotionDriver*> Faders;
    for (int Index = 0; Index < 64; ++Index) {
        Faders.push_back(new fader::MotionDriver(&Panel));
        Faders.back()->setGeometry(1'000'000, 15, Qt::Vertical, false);
        Faders.back()->profile()->setHoldOff(0);
    }
    const QList<QTimer*> Timers = Panel.findChildren<QTimer*>();
    bool Down = true;
    for (auto _ : State) {
        State.PauseTiming();
        // The travelling ones pressed far from their handles, the others at rest.
        for (int Index = 0; Index < Travelling; ++Index) {
            Faders[Index]->cancel();
            Faders[Index]->press(fader::MotionDriver::Input::Mouse, 0, Down ? 999'000 : 0);
        }
        Down = !Down;
        State.ResumeTiming();
        for (QTimer* Timer : Timers) {
            if (!Timer->isActive()) continue;
            QTimerEvent Event(Timer->timerId());
            QCoreApplication::sendEvent(Timer, &Event);
        }
    }
}
BENCHMARK(OnePeriodOf64Faders)->Arg(0)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
