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

    readonly property real lowest: -60
    readonly property real clipHeight: 6
    readonly property real travel: height - clipHeight - 2
    function heightOf(dbfs) { return Math.max(0, Math.min(1, (dbfs - lowest) / -lowest)) * travel; }

    // What assistive technology reads: the peak shown, in dBFS, to 0.1 dB.
    value: peak
    name: label + " level"
    // Marks it for Qt Quick's tree of accessible items, which the indicator's own speaks for.
    Accessible.role: Accessible.ProgressBar
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#111317"
    }
    Repeater {
        model: [-40, -20, -6]
        Rectangle {
            required property real modelData
            x: 0
            y: meter.height - meter.heightOf(modelData) - 1
            width: meter.width
            height: 1
            color: "#3a3e48"
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: meter.heightOf(meter.peak)
        radius: 2
        color: meter.peak > -6 ? "#e0c040" : "#3cc060"
    }
    Rectangle {
        visible: meter.held > meter.lowest
        y: meter.height - meter.heightOf(meter.held) - 1
        width: parent.width
        height: 2
        color: "#d0d4dc"
    }
    Rectangle {
        objectName: "clip"
        width: parent.width
        height: meter.clipHeight
        radius: 2
        color: meter.clipped ? "#ff3030" : "#2a2d34"
        MouseArea {
            // Wider than the mark, for a finger.
            anchors { fill: parent; margins: -8 }
            onClicked: meter.clipTapped()
        }
    }
}
