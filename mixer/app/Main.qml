import QtQuick
import RateLimitedFader
import TarvelloMixer

// The mixer's window: a strip per channel, each with its name, a fader that moves the real
// level at the profile's rates, the level in dB and the ceiling's mark; what the sound server
// or a network device says when it is not there, and "offline" on the strips of a device that
// does not answer.
Window {
    id: window
    title: "Tarvello mixer"
    // Its size is the program's to choose before it shows it, then the user's or the screen's:
    // never the strips', which come and go.
    color: "#1b1d22"

    // The strips, as the program made them from its settings and its backends.
    required property Strips mixer
    // The marks that isolate a name's direction from its neighbours': FIRST STRONG ISOLATE and
    // POP DIRECTIONAL ISOLATE.
    readonly property string isolate: String.fromCharCode(0x2068)
    readonly property string endIsolate: String.fromCharCode(0x2069)

    // Wide enough for a finger at the screen's scale: about 15 mm.
    readonly property real stripWidth: Math.max(60, Screen.pixelDensity * 15)

    Text {
        id: status
        objectName: "status"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        visible: !window.mixer.connected
        text: window.mixer.status
        // Words from the server and the network: never markup.
        textFormat: Text.PlainText
        color: "#ffb070"
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }

    ListView {
        id: strips
        objectName: "strips"
        anchors { fill: parent; margins: 12; topMargin: status.visible ? status.height + 24 : 12 }
        orientation: ListView.Horizontal
        spacing: 12
        // More strips than the window holds: a flick on the gaps between faders reaches them.
        boundsBehavior: Flickable.StopAtBounds
        model: window.mixer
        // Past the most strips a panel shows, the devices left out are counted at the end.
        footer: Text {
            objectName: "more"
            visible: window.mixer.hiddenCount > 0
            width: visible ? implicitWidth + 12 : 0
            leftPadding: 12
            text: "and " + window.mixer.hiddenCount + " more"
            textFormat: Text.PlainText
            color: "#8a90a0"
            font.pixelSize: 13
        }
        delegate: Column {
            id: strip
            required property int index
            required property string label
            required property double level
            required property bool available
            required property bool muted
            required property string absence
            required property string iconName
            required property double ceiling
            required property stripProfile profile
            width: window.stripWidth
            spacing: 6
            opacity: available ? 1 : 0.4

            // The name, after the device's or the application's icon where the server names
            // one that the desktop's theme has.
            Row {
                width: parent.width
                height: 17
                spacing: icon.visible ? 3 : 0
                Image {
                    id: icon
                    width: visible ? 17 : 0
                    height: 17
                    sourceSize: Qt.size(17, 17)
                    source: strip.iconName !== "" ? "image://icon/" + strip.iconName : ""
                    visible: status === Image.Ready && implicitWidth > 0
                }
                Text {
                    width: parent.width - icon.width - parent.spacing
                    // A name from a device, a stream or the network: plain text, kept to its
                    // strip, its direction isolated from the strips beside it.
                    text: window.isolate + strip.label + window.endIsolate
                    textFormat: Text.PlainText
                    clip: true
                    color: "#d0d4dc"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Fader {
                id: fader
                objectName: "fader" + strip.index
                width: parent.width
                // None, not less, while the window is laid out before it has its size.
                height: Math.max(0, strips.height - 60)
                law: Fader.MixingDesk
                value: strip.level
                ceiling: strip.ceiling
                profile.holdOff: strip.profile.holdOff
                profile.slowPhase: strip.profile.slowPhase
                profile.slowUpRate: strip.profile.slowUpRate
                profile.fastUpRate: strip.profile.fastUpRate
                profile.downRate: strip.profile.downRate
                enabled: strip.available
                Accessible.name: strip.label
                onPressedChanged: pressed ? window.mixer.touchBegan(strip.index)
                                          : window.mixer.touchEnded(strip.index)
                onMoved: window.mixer.moved(strip.index, value)
                background: Rectangle {
                    color: "#2a2d34"
                    radius: 6
                    // The keyboard's fader: Tab moves it, Up and Down held move its level.
                    border.width: fader.activeFocus ? 3 : 0
                    border.color: "#4da3ff"
                    // Drawn once and kept: a flood of levels repaints only where handles move.
                    layer.enabled: true
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 10
                        width: 4
                        height: parent.height - 20
                        radius: 2
                        color: "#111317"
                    }
                    // The ceiling: no touch goes above this line.
                    Rectangle {
                        x: 4
                        width: parent.width - 8
                        height: 2
                        y: (1 - fader.positionAt(strip.ceiling)) * (parent.height - 24) + 11
                        color: "#e04040"
                    }
                }
                handle: Rectangle {
                    x: 4
                    width: parent.width - 8
                    height: 24
                    radius: 4
                    color: strip.muted ? "#707070" : "#ff8c00"
                    border.color: "#ffd9a0"
                }
            }
            Text {
                objectName: "readout" + strip.index
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                textFormat: Text.PlainText
                // A state in words, never as a level: "-∞ dB" is silence and nothing else.
                text: strip.absence !== "" ? strip.absence
                    : (strip.muted ? "muted · " : "")
                      + (isFinite(strip.level) ? strip.level.toFixed(1) + " dB" : "-∞ dB")
                color: "#8a90a0"
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
