#include "TTimer.h"

#include <QJsonValue>
#include <QTimer>
#include <chrono>
#include <utility>

#include "SettingValues.h"

namespace {

using Clock = std::chrono::steady_clock;
// How much shorter than Interval the time between two events may be.
constexpr auto Slack = std::chrono::milliseconds(2);

}  // namespace

struct TTimer::TImpl {
    QTimer Timer;
    Clock::time_point Last;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TImpl>()) {
    FImpl->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] {
        // Qt keeps a precise timer to its schedule: after a late event it sends the next one
        // early, to catch up.
        const auto Now = Clock::now();
        if (Now - FImpl->Last < std::chrono::milliseconds(FInterval) - Slack) return;
        FImpl->Last = Now;
        FOnTimer(this);
    });
}

TTimer::~TTimer() = default;

TSettings TTimer::Settings() {
    return {
        {"Interval",
         For<TTimer>([](TTimer& T, const QJsonValue& V, auto&) { T.SetInterval(IntegerOf(V)); })},
        {"Enabled",
         For<TTimer>([](TTimer& T, const QJsonValue& V, auto&) { T.SetEnabled(BooleanOf(V)); })},
        {"OnTimer", For<TTimer>([](TTimer& T, const QJsonValue& V, TReadingContext& C) {
             T.SetOnTimer(HandlerOf(V, C));
         })},
    };
}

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
        FImpl->Last = Clock::now();
        FImpl->Timer.start(FInterval);
    } else {
        FImpl->Timer.stop();
    }
}
