import QtQuick
import RateLimitedFader

// A vertical volume fader for touch screens: a press anywhere on it sends the handle toward the
// pressed point at a limited rate, slowly upward (louder) and fast downward (quieter), after a
// short hold-off; releasing stops it. Replace background or handle to skin it.
FaderBase {
    id: control

    implicitWidth: 49
    implicitHeight: 249

    Accessible.role: Accessible.Slider
    Accessible.name: "Volume"

    background: FaderBackground {
        from: control.from
        to: control.to
    }
    handle: FaderHandle {
        x: 20
        width: control.width - 25
        height: 15
    }
}
