// A QML window with a fader, pressed once: exits 0 when `import RateLimitedFader` found the
// installed module and the press took the handle its first pixel toward the pressed point.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(FADER_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport RateLimitedFader\n"
        "Window { width: 49; height: 249; visible: true\n"
        "  Fader { objectName: \"fader\"; anchors.fill: parent } }\n",
        QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Pointer events reach a window's items once the window shows.
    QElapsedTimer waited;
    waited.start();
    while (!window->isExposed() && waited.elapsed() < 10'000) QGuiApplication::processEvents();
    QObject* fader = window->findChild<QObject*>("fader");
    const QPointF at(25, 200);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    const bool moved = fader && fader->property("handleTop").toInt() == 1 &&
                       fader->property("targetTop").toInt() == 193;
    delete window;
    return moved ? 0 : 1;
}
