import QtQuick
import RateLimitedFader
import TarvelloMixer

// One channel's strip: its section's name over the first of a section, its own name whole in
// two lines, a fader with the law's scale on one side and its peak meter on the other that
// moves the real level at the profile's rates, the level or the state in words, and its mute.
Column {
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
    required property string section
    required property int streams

    required property Strips mixer
    // Its meter, told apart from the model's rows: see the model's meterPass.
    readonly property real peak: { mixer.meterPass; return mixer.peakOf(index); }
    readonly property real peakHeld: { mixer.meterPass; return mixer.peakHeldOf(index); }
    readonly property bool clipped: { mixer.meterPass; return mixer.clippedOf(index); }
    required property real faderWidth
    // The window's colour, on which the strip stands.
    required property color ground
    required property real scaleWidth
    required property real meterWidth
    // The room from the strip's top to its bottom.
    required property real stripHeight
    // Tab and Backtab: the strip after or before this one, brought into view.
    signal focusWanted(int row)

    readonly property bool firstOfSection: ListView.section !== ListView.previousSection
    readonly property bool lastOfSection: ListView.section !== ListView.nextSection
    readonly property real headerHeight: 20
    readonly property real labelHeight: 34
    readonly property real readoutHeight: 32
    // A finger's width and more: about 9 mm.
    readonly property real muteHeight: Math.max(28, Math.round(Screen.pixelDensity * 9))

    function takeFocus() { fader.forceActiveFocus(Qt.TabFocusReason); }

    // Its device's peaks are read while any of its strip is in the window, not while the list
    // only keeps it made beyond the edge.
    readonly property bool inView: !ListView.view
        || (x + width > ListView.view.contentX
            && x < ListView.view.contentX + ListView.view.width)
    onInViewChanged: mixer.setMeterShown(index, inView)
    Component.onCompleted: mixer.setMeterShown(index, inView)
    Component.onDestruction: mixer.setMeterShown(index, false)

    width: scaleWidth + faderWidth + meterWidth
    spacing: 4
    opacity: available ? 1 : 0.4

    // A section's name over its first strip, and a line under it across the section.
    Item {
        width: parent.width
        height: strip.headerHeight
        Text {
            visible: strip.firstOfSection
            // Over the next strip too when it is of the same section, else into the gap.
            width: strip.lastOfSection ? parent.width + 10 : 2 * parent.width + 12
            text: strip.section
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#a8b0c0"
            font.pixelSize: 12
            font.bold: true
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width + (strip.lastOfSection ? 0 : 12)
            height: 1
            color: "#3a3e48"
        }
    }
    // The name, after the device's or the application's icon where the server names one
    // that the desktop's theme has: whole in two lines, elided only beyond.
    Row {
        width: parent.width
        height: strip.labelHeight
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
            height: parent.height
            // A name from a device, a stream or the network: plain text, kept to its
            // strip, its direction isolated from the strips beside it.
            text: String.fromCharCode(0x2068) + strip.label + String.fromCharCode(0x2069)
            textFormat: Text.PlainText
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            clip: true
            color: "#d0d4dc"
            font.pixelSize: 13
            lineHeight: 0.95
            horizontalAlignment: Text.AlignHCenter
        }
    }
    Row {
        DbScale {
            width: strip.scaleWidth
            height: fader.height
            fader: fader
            ceiling: strip.ceiling
            handleHeight: 24
        }
        Fader {
            id: fader
            objectName: "fader" + strip.index
            width: strip.faderWidth
            // None, not less, while the window is laid out before it has its size.
            height: Math.max(0, strip.stripHeight - strip.headerHeight - strip.labelHeight
                                - strip.readoutHeight - strip.muteHeight - 4 * strip.spacing)
            law: Fader.MixingDesk
            value: strip.level
            ceiling: strip.ceiling
            profile.holdOff: strip.profile.holdOff
            profile.slowPhase: strip.profile.slowPhase
            profile.slowUpRate: strip.profile.slowUpRate
            profile.fastUpRate: strip.profile.fastUpRate
            profile.downRate: strip.profile.downRate
            // Steps fine enough to be heard as a rise, not as stairs, and on time: a quantum of
            // the sound server is about 5 ms. The timer runs only while the level travels.
            tickInterval: 5
            enabled: strip.available
            Accessible.name: strip.label
            Keys.onTabPressed: strip.focusWanted(strip.index + 1)
            Keys.onBacktabPressed: strip.focusWanted(strip.index - 1)
            onPressedChanged: pressed ? strip.mixer.touchBegan(strip.index)
                                      : strip.mixer.touchEnded(strip.index)
            onMoved: strip.mixer.moved(strip.index, value)
            background: StripGroove {
                surround: strip.ground
                // The keyboard's fader: Tab moves it, Up and Down held move its level.
                focused: fader.activeFocus
                // The ceiling: no touch goes above this line.
                ceilingY: (1 - fader.positionAt(strip.ceiling)) * (height - 24) + 11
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
        Item {
            width: strip.meterWidth
            height: fader.height
            PeakMeterBar {
                objectName: "meter" + strip.index
                anchors { fill: parent; leftMargin: 3; topMargin: 4; bottomMargin: 4 }
                peak: strip.peak
                held: strip.peakHeld
                clipped: strip.clipped
                label: strip.label
                onClipTapped: strip.mixer.clearClip(strip.index)
            }
        }
    }
    Text {
        objectName: "readout" + strip.index
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        width: parent.width
        height: strip.readoutHeight
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        // A state in words, never as a level: "-∞ dB" is silence and nothing else.
        text: (strip.absence !== "" ? strip.absence
              : (strip.muted ? "muted · " : "")
                + (isFinite(strip.level) ? strip.level.toFixed(1) + " dB" : "-∞ dB"))
              + (strip.streams > 0 ? "\n" + strip.streams + (strip.streams > 1 ? " streams"
                                                                                : " stream")
                                   : "")
        color: "#8a90a0"
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
    }
    // The mute: at once; lifted, the level rises back from silence.
    Rectangle {
        objectName: "mute" + strip.index
        anchors.right: parent.right
        width: strip.faderWidth
        height: strip.muteHeight
        radius: 6
        color: strip.muted ? "#c03030" : (muteArea.pressed ? "#3a3e48" : "#30343c")
        border.color: strip.muted ? "#ff8080" : "#4a505c"
        opacity: strip.available ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: "Mute " + strip.label
        Accessible.checkable: true
        Accessible.checked: strip.muted
        Accessible.onPressAction: strip.mixer.toggleMute(strip.index)
        Accessible.onToggleAction: strip.mixer.toggleMute(strip.index)
        Text {
            anchors.centerIn: parent
            text: "MUTE"
            textFormat: Text.PlainText
            color: strip.muted ? "#ffffff" : "#a8b0c0"
            font.pixelSize: 12
            font.bold: true
        }
        MouseArea {
            id: muteArea
            anchors.fill: parent
            enabled: strip.available
            onClicked: strip.mixer.toggleMute(strip.index)
        }
    }
}
