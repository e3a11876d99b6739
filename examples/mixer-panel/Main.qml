import QtQuick
import RateLimitedFader

// Eight channels of a touch panel's mixer, each a rate-limited fader in the panel's own skin:
// dark, the channel's name above, its level in dB below. Each opens at the level its channel
// has, as a panel opens at a device's real levels.
Rectangle {
    id: panel
    width: 8 * 90 + 20
    height: 400
    color: "#1b1d22"

    Row {
        x: 20
        y: 20
        spacing: 40
        Repeater {
            model: [
                { name: "Vocal", level: -24 }, { name: "Guitar", level: -48 },
                { name: "Bass", level: -72 }, { name: "Keys", level: -24 },
                { name: "Drums", level: -24 }, { name: "Choir", level: -48 },
                { name: "FX", level: -72 }, { name: "Main", level: 0 }
            ]
            delegate: Column {
                required property var modelData
                required property int index
                spacing: 8

                Text {
                    width: 50
                    text: modelData.name
                    color: "#d0d4dc"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                }
                Fader {
                    id: fader
                    objectName: "channel" + index
                    width: 50
                    height: 300
                    value: modelData.level
                    background: Rectangle {
                        color: "#2a2d34"
                        radius: 6
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 8
                            width: 4
                            height: parent.height - 16
                            radius: 2
                            color: "#111317"
                        }
                    }
                    handle: Rectangle {
                        x: 3
                        width: 44
                        height: 15
                        radius: 3
                        color: "#ff8c00"
                        border.color: "#ffd9a0"
                    }
                }
                Text {
                    objectName: "readout" + index
                    width: 50
                    text: fader.value.toFixed(1) + " dB"
                    color: fader.pressed ? "#ffd9a0" : "#8a90a0"
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
