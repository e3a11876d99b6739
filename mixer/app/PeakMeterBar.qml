import QtQuick
import TarvelloMixer

// A strip's peak meter beside its fader, on a dBFS scale of its own from -60 to 0, marked at
// -40, -20 and -6: the peak shown, the peak held, and a clip mark at the top that stays lit
// until it is tapped. To assistive technology, a level indicator of the peak, to 0.1 dB.
LevelIndicator {
    id: meter

    required property real peak
    required property real held
    required property bool clipped
    required property string label
    signal clipTapped()

    // What assistive technology reads: the peak shown, in dBFS, to 0.1 dB.
    value: peak
    name: label + " level"
    // Marks it for Qt Quick's tree of accessible items, which the indicator's own speaks for.
    Accessible.role: Accessible.ProgressBar
    Accessible.name: name

    PeakMeterPicture {
        id: picture
        anchors.fill: parent
        peak: meter.peak
        held: meter.held
        clipped: meter.clipped
    }
    MouseArea {
        objectName: "clip"
        // Wider than the mark, for a finger.
        x: -8
        y: -8
        width: meter.width + 16
        height: picture.clipHeight + 16
        onClicked: meter.clipTapped()
    }
}
