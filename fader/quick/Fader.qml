import QtQuick
import RateLimitedFader

// A volume fader for touch screens: a press anywhere on it sends the handle toward the
// pressed point at a limited rate, slowly upward (louder) and fast downward (quieter), after a
// short hold-off; releasing stops it. Set value from code at once; replace background or handle
// to skin it.
FaderBase {
    Accessible.role: Accessible.Slider
    Accessible.name: "Volume"
}
