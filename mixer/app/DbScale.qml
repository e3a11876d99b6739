import QtQuick
import TarvelloMixer

// The marks of a fader's law beside it, level with where its handle stands at each, and the
// ceiling's mark with its value, which no handle covers. Marks that would crowd the ceiling's
// or each other on a short fader are left out.
Item {
    id: dbScale

    // The fader it reads: its law, its height, and its handle's.
    required property Item fader
    required property real ceiling
    required property real handleHeight
    // Readable at arm's length: at least 3 mm high at the screen's density.
    property real textSize: Math.max(12, Math.ceil(Screen.pixelDensity * 3))

    readonly property var levels: [10, 5, 0, -5, -10, -20, -30, -40, -60, -Infinity]

    function centreOf(level) {
        return (1 - fader.positionAt(level)) * (fader.height - handleHeight) + handleHeight / 2;
    }
    function written(level) {
        if (!isFinite(level)) return "-∞";
        const rounded = Math.round(level * 10) / 10;
        return (rounded > 0 ? "+" : "") + (Number.isInteger(rounded) ? rounded
                                                                      : rounded.toFixed(1));
    }
    // The bottom's mark and the ceiling's first, then from the top each mark a line of text
    // clear of those kept.
    function shown(height) {
        if (height <= 0) return [];
        const room = textSize + 2;
        let kept = [centreOf(ceiling)];
        let marks = [];
        const keep = level => {
            const at = centreOf(level);
            if (kept.some(other => Math.abs(at - other) < room)) return;
            kept.push(at);
            marks.push({ at: at, text: written(level) });
        };
        keep(-Infinity);
        for (const level of levels) if (isFinite(level)) keep(level);
        return marks;
    }

    ScaleMarks {
        anchors.fill: parent
        marks: dbScale.shown(dbScale.fader.height)
        ceilingAt: dbScale.centreOf(dbScale.ceiling)
        ceilingText: dbScale.fader.height > 0 ? dbScale.written(dbScale.ceiling) : ""
        textSize: dbScale.textSize
    }
}
