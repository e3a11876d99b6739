import QtQuick
import TarvelloMixer

// The mixer's window: a strip per channel, section by section; what the sound server or a
// network device says when it is not there. Strips beyond the edge are reached by a swipe
// anywhere but on a fader, by the bar under them, or by Tab.
Window {
    id: window
    title: "Tarvello mixer"
    // Its size is the program's to choose before it shows it, then the user's or the screen's:
    // never the strips', which come and go.
    color: "#1b1d22"

    // The strips, as the program made them from its settings and its backends.
    required property Strips mixer
    // A kiosk's window is closed by nobody but the system: a signal ends it.
    property bool kiosk: false

    // Wide enough for a finger at the screen's scale: about 15 mm.
    readonly property real stripWidth: Math.max(60, Screen.pixelDensity * 15)
    readonly property real scaleWidth: 30
    readonly property real stripSpacing: 12
    readonly property real meterWidth: 11
    readonly property real stripPitch: scaleWidth + stripWidth + meterWidth + stripSpacing
    // A finger's height: about 9 mm.
    readonly property real barHeight: Math.max(28, Math.round(Screen.pixelDensity * 9))

    onClosing: close => { if (window.kiosk) close.accepted = false; }

    // Tab on the last strip goes round to the first.
    function focusStrip(row) {
        if (strips.count === 0) return;
        const wrapped = (row + strips.count) % strips.count;
        strips.positionViewAtIndex(wrapped, ListView.Contain);
        const shown = strips.itemAtIndex(wrapped);
        if (shown) shown.takeFocus();
    }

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
        readonly property bool overflows: contentWidth > width + 1
        anchors {
            fill: parent
            margins: 12
            topMargin: status.visible ? status.height + 24 : 12
            bottomMargin: overflows ? window.barHeight + 18 : 12
        }
        orientation: ListView.Horizontal
        spacing: window.stripSpacing
        // A swipe on a name, a gap or a section's header moves the row; the faders keep
        // their presses, so a swipe never moves a level and a fader never scrolls.
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: window.mixer
        section.property: "section"
        // Past the most strips a panel shows, the devices left out are counted at the end.
        // The words keep their own width: the room around them follows it, not the reverse.
        footer: Item {
            width: more.visible ? more.implicitWidth + 24 : 0
            height: more.implicitHeight
            Text {
                id: more
                objectName: "more"
                visible: window.mixer.hiddenCount > 0
                x: 12
                topPadding: 24
                text: "and " + window.mixer.hiddenCount + " more"
                textFormat: Text.PlainText
                color: "#8a90a0"
                font.pixelSize: 13
            }
        }
        delegate: MixerStrip {
            mixer: window.mixer
            faderWidth: window.stripWidth
            ground: window.color
            scaleWidth: window.scaleWidth
            meterWidth: window.meterWidth
            stripHeight: strips.height
            onFocusWanted: row => window.focusStrip(row)
        }
    }

    // More strips lie beyond this edge.
    component Beyond: Rectangle {
        property bool shown
        property bool atRight
        width: 28
        visible: shown
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: atRight ? "#001b1d22" : "#ff1b1d22" }
            GradientStop { position: 1; color: atRight ? "#ff1b1d22" : "#001b1d22" }
        }
        Text {
            anchors.centerIn: parent
            text: parent.atRight ? "›" : "‹"
            color: "#d0d4dc"
            font.pixelSize: 28
        }
    }
    Beyond {
        objectName: "moreLeft"
        anchors { left: strips.left; top: strips.top; bottom: strips.bottom }
        shown: strips.overflows && !strips.atXBeginning
        atRight: false
    }
    Beyond {
        objectName: "moreRight"
        anchors { right: strips.right; top: strips.top; bottom: strips.bottom }
        shown: strips.overflows && !strips.atXEnd
        atRight: true
    }

    StripScrollBar {
        objectName: "scrollBar"
        anchors { left: strips.left; right: strips.right; top: strips.bottom; topMargin: 6 }
        height: window.barHeight
        visible: strips.overflows
        view: strips
    }
}
