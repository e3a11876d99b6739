// Drives the pointer routing of a window with three lightweight controls through real Qt mouse
// and touch events sent to the window's widget, which is where Qt delivers them all: moves
// anywhere (far outside the window and the int range too), presses and releases of every
// button, one while another is held, and three fingers coming down, moving and lifting among
// them, or cancelled. After every event it
// checks that exactly the control the rules name received it: the one a left press captured,
// the window's own surface included, or else the one under the pointer, or none.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "PointerRouter.h"
#include "RecordingControl.h"
#include "TPanel.h"

namespace {

struct Rig {
    Rig() {
        Window.SetBounds(0, 0, 300, 300);
        int Left = 10;
        for (RecordingControl*& Control : Controls) {
            Control = new RecordingControl(&Window);
            Control->SetParent(&Window);
            Control->SetBounds(Left, 10, 49, 249);
            Left += 90;
        }
        Window.Widget()->show();
        // The pointer finds the window only once the screen shows it.
        while (!Window.Widget()->windowHandle()->isExposed()) QApplication::processEvents();
    }

    TPanel Window{nullptr};
    std::array<RecordingControl*, 3> Controls{};
};

Rig* TheRig = nullptr;
QPointingDevice* TheScreen = nullptr;

[[noreturn]] void Broken(const char* What, double X, double Y) {
    std::fprintf(stderr, "routing rule broken: %s at %.1f, %.1f\n", What, X, Y);
    std::abort();
}

std::size_t Received(const Rig& R) {
    std::size_t All = 0;
    for (const RecordingControl* Control : R.Controls) All += Control->Received.size();
    return All;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    TheRig = new Rig;
    TheScreen = QTest::createTouchDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider In(Data, Size);
    Rig& R = *TheRig;
    QWidget* Widget = R.Window.Widget();
    const QPoint Origin = R.Window.Widget()->mapToGlobal(QPoint(0, 0));
    Qt::MouseButtons Held;
    TControl* Captured = nullptr;

    // The control under the pointer: one of the three, or else the window itself, which records
    // nothing of what it gets; none outside the window.
    const auto Under = [&R](QPointF At) -> TControl* {
        if (At.x() < 0 || At.y() < 0 || At.x() >= 300 || At.y() >= 300) return nullptr;
        TControl* Light = R.Window.ControlAtPos(static_cast<int>(At.x()), static_cast<int>(At.y()));
        return Light ? Light : &R.Window;
    };
    const auto Records = [&R](const TControl* Control) { return Control && Control != &R.Window; };
    const auto Send = [&](QPointF At, Qt::MouseButton Button, QEvent::Type Type,
                          TMouseEvent::TKind Kind) {
        TControl* Expected = Captured ? Captured : Under(At);
        const std::size_t Before = Received(R);
        QMouseEvent Event(Type, At, At + QPointF(Origin), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(Widget, &Event);
        const std::size_t Delivered = Received(R) - Before;
        if (Delivered != (Records(Expected) ? 1u : 0u))
            Broken("the wrong number of controls got it", At.x(), At.y());
        if (!Records(Expected)) return;
        const auto& Last = static_cast<RecordingControl*>(Expected)->Received;
        if (Last.size() == 0 || Last.back().Kind != Kind)
            Broken("another control got it", At.x(), At.y());
    };

    // Each finger down, and the control it came down on, if any.
    std::map<int, TControl*> Fingers;
    const auto SendTouch = [&](int Finger, QEventPoint::State State, QPointF At) {
        const bool Cancel = State == QEventPoint::Unknown;
        const QEvent::Type Type =
            Cancel                                                  ? QEvent::TouchCancel
            : State == QEventPoint::Pressed && Fingers.empty()      ? QEvent::TouchBegin
            : State == QEventPoint::Released && Fingers.size() == 1 ? QEvent::TouchEnd
                                                                    : QEvent::TouchUpdate;
        std::size_t Expected = 0;
        if (Cancel) {
            for (const auto& [Id, Touched] : Fingers) Expected += Records(Touched) ? 1 : 0;
            Fingers.clear();
        } else if (State == QEventPoint::Pressed) {
            Fingers[Finger] = Under(At);
            Expected = Records(Fingers[Finger]) ? 1 : 0;
        } else {
            Expected = Records(Fingers[Finger]) ? 1 : 0;
            if (State == QEventPoint::Released) Fingers.erase(Finger);
        }
        const std::size_t Before = Received(R);
        QList<QEventPoint> Points;
        if (!Cancel) Points.append(QEventPoint(Finger, State, At, At + QPointF(Origin)));
        QTouchEvent Event(Type, TheScreen, Qt::NoModifier, Points);
        QApplication::sendEvent(Widget, &Event);
        if (Received(R) - Before != Expected)
            Broken("a finger's event went astray", At.x(), At.y());
    };

    while (In.remaining_bytes() > 0) {
        if (In.ConsumeIntegralInRange<int>(0, 3) == 0) {
            const int Finger = In.ConsumeIntegralInRange<int>(0, 2);
            const QPointF At(In.ConsumeIntegralInRange(-40, 340) + 0.5,
                             In.ConsumeIntegralInRange(-40, 340) + 0.5);
            if (In.ConsumeIntegralInRange<int>(0, 15) == 0)
                SendTouch(Finger, QEventPoint::Unknown, At);
            else if (!Fingers.count(Finger))
                SendTouch(Finger, QEventPoint::Pressed, At);
            else
                SendTouch(Finger, In.ConsumeBool() ? QEventPoint::Updated : QEventPoint::Released,
                          At);
            continue;
        }
        // Anywhere: mostly on or near the window, sometimes very far away.
        const bool Far = In.ConsumeIntegralInRange<int>(0, 7) == 0;
        const QPointF At = Far ? QPointF(In.ConsumeFloatingPointInRange(-1e15, 1e15),
                                         In.ConsumeFloatingPointInRange(-1e15, 1e15))
                               : QPointF(In.ConsumeIntegralInRange(-40, 340) + 0.5,
                                         In.ConsumeIntegralInRange(-40, 340) + 0.5);
        Send(At, Qt::NoButton, QEvent::MouseMove, TMouseEvent::TKind::Move);
        const Qt::MouseButton Button =
            In.PickValueInArray({Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        if (!(Held & Button)) {
            Held |= Button;
            TControl* Target = Captured ? Captured : Under(At);
            Send(At, Button, QEvent::MouseButtonPress, TMouseEvent::TKind::Down);
            if (Button == Qt::LeftButton && !Captured) Captured = Target;
        } else {
            Held &= ~Button;
            Send(At, Button, QEvent::MouseButtonRelease, TMouseEvent::TKind::Up);
            if (Button == Qt::LeftButton) Captured = nullptr;
        }
        if (PointerRouter::Of(*Widget).Captured() != Captured)
            Broken("the capture is not the left press's", At.x(), At.y());
    }
    // Let go of everything, so that the next input starts with no button or finger held.
    if (!Fingers.empty()) SendTouch(0, QEventPoint::Unknown, QPointF(-50, -50));
    for (const Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (!(Held & Button)) continue;
        Held &= ~Button;
        QMouseEvent Event(QEvent::MouseButtonRelease, QPointF(-50, -50),
                          QPointF(Origin) + QPointF(-50, -50), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(Widget, &Event);
    }
    for (RecordingControl* Control : R.Controls) Control->Received.clear();
    return 0;
}
