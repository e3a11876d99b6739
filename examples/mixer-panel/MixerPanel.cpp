// A touch panel's mixer of eight rate-limited faders, as a program of its own would build one
// on the QML module RateLimitedFader; it opens its display through this project's display
// guard, as every program here does.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>

#include "DisplayGuard.h"

int main(int argc, char** argv) {
    // One line and status 1, not a crash, where no display answers or the display goes away.
    const auto application = OpenDisplay<QGuiApplication>(argc, argv, "mixer-panel");
    QQuickView view;
    // The module as this build laid it out; an installed one is found on Qt's own import path.
    view.engine()->addImportPath(QStringLiteral(FADER_QML_DIR));
    view.setTitle(QStringLiteral("Mixer panel"));
    view.setSource(QUrl(QStringLiteral("qrc:/mixer/Main.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.show();
    return QGuiApplication::exec();
}
