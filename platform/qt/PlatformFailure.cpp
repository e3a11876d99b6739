/*
 * Turns the messages Qt gave during startup into the text of a one-line explanation.
 * PlatformFailure looks for known messages about plugins, lets CauseFor word a load failure from
 * the message before it, and falls back to the fatal message. NoScreen covers the case where a
 * plugin did start, and quotes what was said meanwhile.
 */
#include "PlatformFailure.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString Variable(const char* Name) {
    return QString::fromLocal8Bit(qgetenv(Name));
}

// Why one platform plugin did not start, from the message Qt gave just before it gave up.
QString CauseFor(const QString& Plugin, const QString& Reason) {
    // These tests depend on Qt's exact wording. If it differs, the last return still quotes the
    // reason as it came.
    if (Plugin == "xcb" && Reason.startsWith("could not connect to display")) {
        const QString Display = Variable("DISPLAY");
        return Display.isEmpty() ? "DISPLAY is not set"
                                 : "no X server answers at DISPLAY=" + Display;
    }
    if (Plugin.startsWith("wayland") && Reason.startsWith("Failed to create wl_display")) {
        const QString Display = Variable("WAYLAND_DISPLAY");
        return "no Wayland compositor answers at WAYLAND_DISPLAY=" +
               (Display.isEmpty() ? QStringLiteral("wayland-0") : Display);
    }
    return "the Qt platform plugin \"" + Plugin + "\" cannot load" +
           (Reason.isEmpty() ? QString() : ": " + Reason);
}

// Qt's own words, without the exclamation it sometimes ends them with.
QString QtSaid(QString Message) {
    Message = Message.trimmed();
    while (Message.endsWith('!') || Message.endsWith('.')) Message.chop(1);
    return Message;
}

}  // namespace

QString PlatformFailure(const std::vector<HeldMessage>& Held, const QString& Fatal,
                        const QString& Platform) {
    static const QRegularExpression Missing(
        R"re(^Could not find the Qt platform plugin "([^"]*)")re");
    static const QRegularExpression Unloadable(
        R"re(^Could not load the Qt platform plugin "([^"]*)")re");
    QStringList Causes;
    for (std::size_t Index = 0; Index < Held.size(); ++Index) {
        const QString& Message = Held[Index].Text;
        if (const auto Match = Missing.match(Message); Match.hasMatch()) {
            Causes << "no Qt platform plugin \"" + Match.captured(1) +
                          "\" is installed (QT_QPA_PLATFORM=" + Variable("QT_QPA_PLATFORM") + ")";
        } else if (const auto Found = Unloadable.match(Message); Found.hasMatch()) {
            // The order of Held matters, as the reason is taken from the message directly before.
            // With DISPLAY=:5, "could not connect to display :5" followed by "Could not load the
            // Qt platform plugin "xcb"" gives "no X server answers at DISPLAY=:5". With nothing
            // before it, the cause names just the plugin.
            const QString Reason = Index > 0 ? Held[Index - 1].Text : QString();
            Causes << CauseFor(Found.captured(1), Reason);
        }
    }
    if (!Causes.isEmpty()) return Causes.join("; ");
    // Tested after trimming, so a fatal message of mere punctuation counts as none and the general
    // text is used.
    if (!QtSaid(Fatal).isEmpty())
        return "the Qt platform plugin " + (Platform.isEmpty() ? "" : "\"" + Platform + "\" ") +
               "cannot start: " + QtSaid(Fatal);
    return QStringLiteral("no window system answers");
}

QString NoScreen(const QString& Platform, const std::vector<HeldMessage>& Held) {
    QStringList Said;
    // Debug and info messages are left out as noise. Warnings "A." and "B!" end the line as ": A;
    // B".
    for (const HeldMessage& Message : Held)
        if (Message.Type != QtDebugMsg && Message.Type != QtInfoMsg) Said << QtSaid(Message.Text);
    return "the Qt platform plugin \"" + Platform + "\" has no screen" +
           (Said.isEmpty() ? QString() : ": " + Said.join("; "));
}
