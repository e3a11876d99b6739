import QtQuick
import RateLimitedFader

// Eight channels of a touch panel's mixer, each a rate-limited fader in the panel's own skin:
// dark, the channel's name above, its level in dB below.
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
            model: ["Vocal", "Guitar", "Bass", "Keys", "Drums", "Choir", "FX", "Main"]
            delegate: Column {
                required property string modelData
                required property int index
                spacing: 8

                Text {
                    width: 50
                    text: modelData
                    color: "#d0d4dc"
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                }
                Fader {
                    id: fader
                    objectName: "channel" + index
                    width: 50
                    height: 300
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
