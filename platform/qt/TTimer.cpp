#include "TTimer.h"

#include <QTimer>
#include <utility>

struct TTimer::TImpl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TImpl>()) {
    FImpl->Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this] {
        if (FOnTimer) FOnTimer(this);
    });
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

bool TTimer::Running() const { return FImpl->Timer.isActive(); }

void TTimer::Update() {
    if (FEnabled && FInterval > 0 && FOnTimer)
        FImpl->Timer.start(FInterval);
    else
        FImpl->Timer.stop();
}
