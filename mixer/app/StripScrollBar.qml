import QtQuick

// A bar under the strips to reach those beyond the edge: tall enough for a finger, its thumb
// the part of the row in view. A drag anywhere on it moves the row with the finger; a press
// beside the thumb brings that part into view.
Rectangle {
    id: bar

    required property Flickable view

    readonly property real thumbWidth: Math.max(height, view.visibleArea.widthRatio * width)
    readonly property real travel: width - thumbWidth

    color: "#24272e"
    radius: 4

    function moveTo(thumbLeft) {
        const room = view.contentWidth - view.width;
        const left = Math.max(0, Math.min(travel, thumbLeft));
        view.contentX = view.originX + (travel > 0 ? left / travel * room : 0);
    }

    Rectangle {
        id: thumb
        x: bar.travel > 0 ? (bar.view.contentX - bar.view.originX)
                            / (bar.view.contentWidth - bar.view.width) * bar.travel : 0
        width: bar.thumbWidth
        height: parent.height
        radius: 4
        color: area.pressed ? "#6a7080" : "#4a505c"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        property real grip: 0
        onPressed: mouse => {
            const onThumb = mouse.x >= thumb.x && mouse.x < thumb.x + thumb.width;
            grip = onThumb ? mouse.x - thumb.x : thumb.width / 2;
            if (!onThumb) bar.moveTo(mouse.x - grip);
        }
        onPositionChanged: mouse => bar.moveTo(mouse.x - grip)
    }
}
