#include "TTimer.h"

#include <QTimer>
#include <chrono>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
// How late an event may be and still keep to the schedule.
constexpr auto Slack = std::chrono::milliseconds(2);

}  // namespace

struct TTimer::TImpl {
    QTimer Timer;
    Clock::time_point Due;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TImpl>()) {
    FImpl->Timer.setTimerType(Qt::PreciseTimer);
    FImpl->Timer.setSingleShot(true);
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] { Fire(); });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int Value) {
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value) {
    FEnabled = Value;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    Update();
}

bool TTimer::Running() const {
    return FImpl->Timer.isActive();
}

void TTimer::Update() {
    if (FEnabled && FInterval > 0 && FOnTimer) {
        FImpl->Due = Clock::now() + std::chrono::milliseconds(FInterval);
        FImpl->Timer.start(FInterval);
    } else {
        FImpl->Timer.stop();
    }
}

void TTimer::Fire() {
    const auto Interval = std::chrono::milliseconds(FInterval);
    const auto Now = Clock::now();
    FImpl->Due += Interval;
    if (FImpl->Due - Now < Interval - Slack) FImpl->Due = Now + Interval;
    FImpl->Timer.start(std::chrono::round<std::chrono::milliseconds>(FImpl->Due - Now));
    // The handler may stop the timer, or change it: it is asked last.
    FOnTimer(this);
}
